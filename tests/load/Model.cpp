/*
 * Predicts, on integer IDs and plain containers, the log lines an operation must give. apply()
 * points log_ at a local log and carries the operation out through assign(), set(), get(), send()
 * or destroy(). A notification runs listeners, whose actions call set(), get() and destroy()
 * again, so these functions are mutually recursive and write to the same log. Listener actions can
 * destroy an object but not free it or change a variable, so references into objects_ stay valid
 * during a notification.
 */
#include "tests/load/Model.h"

#include <algorithm>

namespace tesk::loadtest {

Model::Model()
{
    // Zero is a valid class index and object ID, so empty has to be -1.
    slots_.fill(-1);
    variables_.fill(-1);
}

std::vector<int> Model::listenerIDs() const
{
    std::vector<int> ids;
    // Ascending by ID, and a copy, so the caller may destroy listeners while walking the result.
    for (const auto& [id, listener] : listeners_)
        ids.push_back(id);
    return ids;
}

int Model::propertyCount(int variable) const
{
    const int id = at(variables_, variable);
    if (id < 0)
        return 0;
    const Object& o = objects_.at(id);
    return o.life == Life::kDestroyed ? 0 : static_cast<int>(at(classes_, o.cls).shape.properties.size());
}

Model::Object* Model::objectIn(int variable)
{
    const int id = at(variables_, variable);
    return id < 0 ? nullptr : &objects_.at(id);
}

// The object starts with no references and no attachments. The caller has to assign() it to a
// variable, since only release() frees objects.
int Model::newObject(int cls, std::vector<int> values)
{
    const int id = nextObject_++;
    Object& object = objects_[id];
    object.cls = cls;
    object.values = std::move(values);
    ++at(classes_, cls).instances;
    return id;
}

// The new value is in the variable before the old one is let go, as with the real references.
void Model::assign(int variable, int object)
{
    const int old = at(variables_, variable);
    // Assigning what is already there moves no count and sends no event.
    if (old == object)
        return;
    at(variables_, variable) = object;
    if (object >= 0)
        ++objects_.at(object).references;
    if (old >= 0)
        release(old);
}

// The object is erased only after destroy(), because its BeingDestroyed listeners still look it
// up. One destroyed earlier, while variables held it, sends nothing here and is just erased.
void Model::release(int object)
{
    if (--objects_.at(object).references > 0)
        return;
    destroy(object);
    objects_.erase(object);
}

void Model::destroy(int object)
{
    Object& o = objects_.at(object);
    if (o.life != Life::kAlive)
        return;
    // Set before the event goes out, so a listener that destroys the same object again returns at
    // the check above instead of recursing. Sets and gets still work in this state.
    o.life = Life::kBeingDestroyed;
    send(object, { kSelf, Event::kBeingDestroyed });
    // Counted down after the listeners ran, but without waiting for the last reference: a
    // destroyed object that variables still hold does not keep its class from being removed.
    --at(classes_, o.cls).instances;
    o.life = Life::kDestroyed;
    o.chains.clear();
}

void Model::send(int object, Key key)
{
    const Object& o = objects_.at(object);
    if (o.life == Life::kDestroyed)
        return;
    const auto chain = o.chains.find(key);
    if (chain == o.chains.end())
        return;
    // A copy, because a listener may destroy the object, which clears its chains. The listeners
    // left in the snapshot still run then.
    const std::vector<int> snapshot = chain->second;
    for (int id : snapshot) {
        Listener& listener = listeners_.at(id);
        // With limit 0 a listener runs at depth 0 but is passed over when its own action triggers
        // it again; with limit 1 it may be inside itself once.
        if (listener.depth > listener.shape.recursionLimit)
            continue;
        ++listener.depth;
        runListener(id);
        --listener.depth;
    }
}

void Model::runListener(int id)
{
    const ListenerShape& shape = listeners_.at(id).shape;
    // Looked up at each run, so the listener acts on what its variable holds now, which need not
    // be the object that sent the event.
    const int object = at(variables_, shape.variable);
    // The run number is taken before the action starts, so a listener triggered by this action
    // gets a higher number than this one.
    writeListenerRun(*log_, id, shape, ++runs_, object >= 0, [&]() -> std::string {
        if (shape.action == Action::kSet)
            return set(object, shape.property, shape.value);
        if (shape.action == Action::kRead)
            return get(object, shape.property);
        destroy(object);
        return "done";
    });
}

// Checks come in a fixed order: missing property, private set, unchanged value, then the events. A
// private property answers "denied" even when the value would not change.
std::string Model::set(int object, int property, int value)
{
    Object& o = objects_.at(object);
    const ClassShape& shape = at(classes_, o.cls).shape;
    if (o.life == Life::kDestroyed || property >= static_cast<int>(shape.properties.size()))
        return "noprop";
    const PropShape& prop = at(shape.properties, property);
    if (prop.privateSet)
        return "denied";
    if (prop.abortSet && at(o.values, property) == value)
        return "ok";
    if (!prop.setObservable) {
        at(o.values, property) = value;
        return "ok";
    }
    send(object, { property, Event::kPreSet });
    // Destroyed by a listener of its PreSet: the set stores nothing and sends no PostSet; it
    // refuses the object, which has no class to store through any more.
    if (o.life == Life::kDestroyed)
        return "InvalidHandle";
    // Stored after the PreSet listeners, so this value overwrites one they set on the same
    // property. A PostSet listener that destroys the object no longer changes the "ok".
    at(o.values, property) = value;
    send(object, { property, Event::kPostSet });
    return "ok";
}

std::string Model::get(int object, int property)
{
    Object& o = objects_.at(object);
    const ClassShape& shape = at(classes_, o.cls).shape;
    if (o.life == Life::kDestroyed || property >= static_cast<int>(shape.properties.size()))
        return "noprop";
    const PropShape& prop = at(shape.properties, property);
    if (prop.getObservable)
        send(object, { property, Event::kPreGet });
    // As for a set: destroyed by a listener of its PreGet, the object has no value to give.
    if (o.life == Life::kDestroyed)
        return "InvalidHandle";
    // Taken between the two events: a set by a PreGet listener shows in the result, one by a
    // PostGet listener does not.
    const std::string text = "=" + valueText(prop.type, at(o.values, property));
    if (prop.getObservable)
        send(object, { property, Event::kPostGet });
    return text;
}

// Removes every attachment, duplicates included. An ID left in a chain would make the lookup in
// send() throw.
void Model::forget(int listener)
{
    for (auto& [id, object] : objects_)
        for (auto& [key, chain] : object.chains)
            std::erase(chain, listener);
    listeners_.erase(listener);
}

Log Model::apply(const Operation& op)
{
    Log log;
    log_ = &log;
    // Runs are numbered from 1 within each operation.
    runs_ = 0;
    Object* const o = op.kind == OpKind::kDefineClass || op.kind == OpKind::kRemoveClass
            || op.kind == OpKind::kNewListener || op.kind == OpKind::kDestroyListener
        ? nullptr
        : objectIn(op.variable);
    switch (op.kind) {
    case OpKind::kDefineClass:
        // Records are only appended, so the class index an object holds stays valid after its slot
        // is emptied or defined again.
        classes_.push_back(ClassRecord { op.slot, op.shape, 0 });
        at(slots_, op.slot) = static_cast<int>(classes_.size()) - 1;
        break;
    case OpKind::kRemoveClass: {
        int& cls = at(slots_, op.slot);
        // A class with undestroyed instances stays in its slot and gives "kept". An empty slot
        // gives "gone" as well.
        if (cls >= 0 && at(classes_, cls).instances == 0)
            cls = -1;
        log.push_back(cls < 0 ? "gone" : "kept");
        break;
    }
    case OpKind::kCreate: {
        const int cls = at(slots_, op.slot);
        if (cls < 0) {
            log.push_back("noclass");
            break;
        }
        std::vector<int> defaults;
        for (const PropShape& prop : at(classes_, cls).shape.properties)
            defaults.push_back(prop.factoryDefault);
        // Runs caused by the replaced object's destruction are logged before "created", whereas a
        // copy logs "copied" first.
        assign(op.variable, newObject(cls, std::move(defaults)));
        log.push_back("created");
        break;
    }
    case OpKind::kCopy:
        if (!o) {
            log.push_back("none");
        } else if (o->life == Life::kDestroyed) {
            log.push_back("null");
            assign(op.other, -1);
        } else {
            // The copy exists before the variable lets its old object go.
            const int copy = newObject(o->cls, o->values);
            log.push_back("copied");
            assign(op.other, copy);
        }
        break;
    case OpKind::kShare:
        assign(op.other, at(variables_, op.variable));
        break;
    case OpKind::kDrop:
        assign(op.variable, -1);
        break;
    case OpKind::kDestroy:
        log.push_back(o ? "destroy" : "none");
        if (o)
            destroy(at(variables_, op.variable));
        break;
    case OpKind::kSet:
        log.push_back("set");
        // The right side of += is evaluated first, so log[0] is looked up after the listeners have
        // grown the log.
        log[0] += " " + (o ? set(at(variables_, op.variable), op.property, op.value) : "none");
        break;
    case OpKind::kGet:
        log.push_back("get");
        log[0] += " " + (o ? get(at(variables_, op.variable), op.property) : "none");
        break;
    case OpKind::kSend:
        log.push_back(o ? "sent" : "none");
        if (o)
            send(at(variables_, op.variable), { kSelf, Event::kPing });
        break;
    case OpKind::kNewListener:
        listeners_[op.listener] = Listener { op.listenerShape, 0 };
        nextListener_ = std::max(nextListener_, op.listener + 1);
        break;
    case OpKind::kDestroyListener:
        forget(op.listener);
        break;
    case OpKind::kAttach:
    case OpKind::kDetach: {
        const bool attach = op.kind == OpKind::kAttach;
        if (!o) {
            log.push_back("none");
            break;
        }
        const bool destroyed = o->life == Life::kDestroyed;
        const bool onProperty = isPropertyEvent(op.event);
        // A property event on a destroyed object counts as a missing property. Only the object's
        // own events reach the check for destroyed below, where detaching still succeeds.
        if (onProperty
            && (destroyed || op.property >= static_cast<int>(at(classes_, o->cls).shape.properties.size()))) {
            log.push_back("noprop");
            break;
        }
        if (destroyed) {
            log.push_back(attach ? "InvalidHandle" : "detached");
            break;
        }
        std::vector<int>& chain = o->chains[Key { onProperty ? op.property : kSelf, op.event }];
        if (attach) {
            // The same listener may be attached more than once and then runs once per attachment.
            chain.insert(chain.begin(), op.listener);
        } else if (const auto oldest = std::find(chain.rbegin(), chain.rend(), op.listener);
                   oldest != chain.rend()) {
            // Only the oldest attachment goes, found from the back: detaching 5 from {5, 3, 5}
            // leaves {5, 3}. std::next() is needed because base() points one element past the one
            // found. Detaching a listener that is not attached still reports "detached".
            chain.erase(std::next(oldest).base());
        }
        log.push_back(attach ? "attached" : "detached");
        break;
    }
    }
    log_ = nullptr;
    return log;
}

std::vector<std::string> Model::state() const
{
    std::vector<std::string> lines;
    for (int id : variables_) {
        if (id < 0) {
            lines.push_back("empty");
            continue;
        }
        const Object& o = objects_.at(id);
        if (o.life == Life::kDestroyed) {
            lines.push_back("destroyed");
            continue;
        }
        const ClassRecord& cls = at(classes_, o.cls);
        // A value class in slot 0 with an int32 at 1 and a string at 1 gives "class 0 value 1 xx".
        std::string line = "class " + std::to_string(cls.slot) + (cls.shape.handle ? " handle" : " value");
        for (std::size_t i = 0; i < o.values.size(); ++i)
            line += " " + valueText(cls.shape.properties[i].type, o.values[i]);
        lines.push_back(line);
    }
    return lines;
}

} // namespace tesk::loadtest
