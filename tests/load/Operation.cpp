/*
 * Turns operations and their parts into the short text used in failure reports and traces.
 * describe() picks the wording by kind and leaves class shapes, events and actions to the helpers.
 * valueText() and propertyName() are shared with the rest of the test, and the model builds its
 * predicted values with valueText(), so changing its texts changes what is compared and not just
 * what is printed.
 */
#include "tests/load/Operation.h"

#include <sstream>

namespace tesk::loadtest {

namespace {

const char* typeText(PropType type)
{
    switch (type) {
    case PropType::kDouble:
        return "double";
    case PropType::kInt32:
        return "int32";
    case PropType::kString:
        return "string";
    }
    return "?";
}

const char* eventText(Event event)
{
    // Indexed by the enumerator's number, so the names must keep the order of Event.
    static const char* const names[] = { "PreSet", "PostSet", "PreGet", "PostGet", "Ping", "BeingDestroyed" };
    return names[static_cast<int>(event)];
}

const char* actionText(Action action)
{
    // Follows the order of Action in the same way.
    static const char* const names[] = { "record", "set", "read", "destroy" };
    return names[static_cast<int>(action)];
}

// A handle class with one observable int32 reads "handle { P0:int32 setObservable default 2; }".
std::string shapeText(const ClassShape& shape)
{
    std::ostringstream out;
    out << (shape.handle ? "handle" : "value") << " {";
    for (std::size_t i = 0; i < shape.properties.size(); ++i) {
        const PropShape& p = shape.properties[i];
        out << " " << propertyName(static_cast<int>(i)) << ":" << typeText(p.type)
            << (p.setObservable ? " setObservable" : "") << (p.getObservable ? " getObservable" : "")
            << (p.abortSet ? " abortSet" : "") << (p.privateSet ? " privateSet" : "") << " default "
            << valueText(p.type, p.factoryDefault) << ";";
    }
    out << " }";
    return out.str();
}

} // namespace

const char* propertyName(int index)
{
    // The index is not checked and must be below kMaxProperties. Raising that constant without
    // adding names here would leave null entries.
    static const char* const names[kMaxProperties] = { "P0", "P1", "P2", "P3" };
    return names[index];
}

// Values are small indexes that each type shows in its own way: index 2 is "yyy" for a string and
// "2" for an int32 or a double. For strings the index must be below kValues.
std::string valueText(PropType type, int index)
{
    static const char* const texts[kValues] = { "w", "xx", "yyy", "zzzz" };
    return type == PropType::kString ? texts[index] : std::to_string(index);
}

std::string describe(const Operation& op)
{
    std::ostringstream out;
    // Built for every kind, though each case prints only the fields its kind uses.
    const std::string var = "v" + std::to_string(op.variable);
    const std::string other = "v" + std::to_string(op.other);
    const std::string listener = "L" + std::to_string(op.listener);
    switch (op.kind) {
    case OpKind::kDefineClass:
        out << "define class " << op.slot << " " << shapeText(op.shape);
        break;
    case OpKind::kRemoveClass:
        out << "remove class " << op.slot;
        break;
    case OpKind::kCreate:
        out << var << " = new class " << op.slot;
        break;
    case OpKind::kCopy:
        // The target is op.other and the source op.variable, so this reads "v2 = copy of v1".
        out << other << " = copy of " << var;
        break;
    case OpKind::kShare:
        out << other << " = " << var;
        break;
    case OpKind::kDrop:
        out << var << " = null";
        break;
    case OpKind::kDestroy:
        out << "destroy " << var;
        break;
    case OpKind::kSet:
        // Prints the value's index, not its text: "value 3" on a string property means "zzzz".
        out << "set " << var << "." << propertyName(op.property) << " to value " << op.value;
        break;
    case OpKind::kGet:
        out << "get " << var << "." << propertyName(op.property);
        break;
    case OpKind::kSend:
        out << "send Ping to " << var;
        break;
    case OpKind::kNewListener: {
        const ListenerShape& s = op.listenerShape;
        // The variable here is the one the action works on, not where the listener is attached:
        // "new listener L4: set v1.P2 to value 3, recursion limit 1".
        out << "new listener " << listener << ": " << actionText(s.action) << " v" << s.variable;
        if (s.action == Action::kSet || s.action == Action::kRead)
            out << "." << propertyName(s.property);
        if (s.action == Action::kSet)
            out << " to value " << s.value;
        out << ", recursion limit " << s.recursionLimit;
        break;
    }
    case OpKind::kDestroyListener:
        out << "destroy listener " << listener;
        break;
    case OpKind::kAttach:
    case OpKind::kDetach:
        out << (op.kind == OpKind::kAttach ? "attach " : "detach ") << listener << " to " << var;
        // The object's own events name no property, giving "attach L4 to v1 Ping" beside "attach
        // L4 to v1.P2 PreSet".
        if (isPropertyEvent(op.event))
            out << "." << propertyName(op.property);
        out << " " << eventText(op.event);
        break;
    }
    return out.str();
}

} // namespace tesk::loadtest
