#include "tests/load/Generator.h"

#include <vector>

namespace tesk::loadtest {

namespace {

struct Weight {
    OpKind kind;
    int weight;
};

// Reads and writes dominate, as in a program; classes come and go now and then.
constexpr Weight kWeights[] = {
    { OpKind::kDefineClass, 2 },
    { OpKind::kRemoveClass, 2 },
    { OpKind::kCreate, 8 },
    { OpKind::kCopy, 4 },
    { OpKind::kShare, 4 },
    { OpKind::kDrop, 4 },
    { OpKind::kDestroy, 3 },
    { OpKind::kSet, 20 },
    { OpKind::kGet, 14 },
    { OpKind::kSend, 6 },
    { OpKind::kNewListener, 3 },
    { OpKind::kDestroyListener, 1 },
    { OpKind::kAttach, 20 },
    { OpKind::kDetach, 4 },
};

} // namespace

// SplitMix64.
std::uint64_t Generator::nextWord()
{
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int Generator::below(int bound)
{
    return static_cast<int>(nextWord() % static_cast<std::uint64_t>(bound));
}

// Mostly a variable that holds an object: operations on empty ones teach little.
int Generator::pickVariable(const Model& model)
{
    std::vector<int> held;
    for (int v = 0; v < kVariables; ++v)
        if (model.holdsObject(v))
            held.push_back(v);
    if (held.empty() || chance(10))
        return below(kVariables);
    return at(held, below(static_cast<int>(held.size())));
}

// Sets are the most frequent steps and start the longest chains, so most attachments are to
// their events.
Event Generator::pickEvent()
{
    const int roll = below(100);
    return roll < 30 ? Event::kPreSet
        : roll < 60  ? Event::kPostSet
        : roll < 72  ? Event::kPreGet
        : roll < 84  ? Event::kPostGet
        : roll < 92  ? Event::kPing
                     : Event::kBeingDestroyed;
}

ClassShape Generator::pickShape()
{
    ClassShape shape;
    shape.handle = chance(50);
    const int count = 2 + below(kMaxProperties - 1);
    for (int i = 0; i < count; ++i) {
        PropShape prop;
        prop.type = static_cast<PropType>(below(3));
        prop.setObservable = chance(60);
        prop.getObservable = chance(30);
        prop.abortSet = chance(30);
        prop.privateSet = chance(10);
        prop.factoryDefault = below(kValues);
        shape.properties.push_back(prop);
    }
    return shape;
}

ListenerShape Generator::pickListener(const Model& model)
{
    ListenerShape shape;
    const int roll = below(100);
    shape.action = roll < 25 ? Action::kRecord
        : roll < 60          ? Action::kSet
        : roll < 85          ? Action::kRead
                             : Action::kDestroy;
    shape.variable = pickVariable(model);
    shape.property = below(kMaxProperties);
    shape.value = below(kValues);
    // Mostly none, as most listeners have; deeper ones let notifications nest several levels.
    const int depth = below(100);
    shape.recursionLimit = depth < 55 ? 0 : depth < 75 ? 1 : depth < 90 ? 2 : 3 + below(2);
    return shape;
}

Operation Generator::next(const Model& model)
{
    int total = 0;
    for (const Weight& w : kWeights)
        total += w.weight;
    int roll = below(total);
    Operation op;
    for (const Weight& w : kWeights) {
        if (roll < w.weight) {
            op.kind = w.kind;
            break;
        }
        roll -= w.weight;
    }
    op.slot = below(kClassSlots);
    op.variable = pickVariable(model);
    op.other = below(kVariables);
    // Mostly a property the object has, so that sets and attachments reach listeners; now and
    // then any, for the refusals.
    const int properties = model.propertyCount(op.variable);
    op.property = properties > 0 && !chance(15) ? below(properties) : below(kMaxProperties);
    op.value = below(kValues);
    op.event = pickEvent();

    const std::vector<int> listeners = model.listenerIDs();
    const bool listenerOp
        = op.kind == OpKind::kDestroyListener || op.kind == OpKind::kAttach || op.kind == OpKind::kDetach;
    if ((listenerOp && listeners.empty())
        || (op.kind == OpKind::kNewListener && static_cast<int>(listeners.size()) < kMaxListeners))
        op.kind = OpKind::kNewListener;
    else if (op.kind == OpKind::kNewListener)
        op.kind = OpKind::kAttach;
    if (op.kind == OpKind::kCreate && !model.hasClass(op.slot))
        op.kind = OpKind::kDefineClass;

    switch (op.kind) {
    case OpKind::kDefineClass:
        op.shape = pickShape();
        break;
    case OpKind::kNewListener:
        op.listener = model.nextListenerID();
        op.listenerShape = pickListener(model);
        break;
    case OpKind::kDestroyListener:
    case OpKind::kAttach:
    case OpKind::kDetach:
        op.listener = at(listeners, below(static_cast<int>(listeners.size())));
        break;
    default:
        break;
    }
    return op;
}

} // namespace tesk::loadtest
