// The operations of the random model test, with the shapes of the classes and listeners they make.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tesk::loadtest {

constexpr int kClassSlots = 4;
constexpr int kVariables = 8;
constexpr int kMaxProperties = 4;
constexpr int kValues = 4;
constexpr int kMaxListeners = 16;
// Listeners that set properties start notifications of their own, so one operation could fan out
// without bound: past this many listener runs in one operation a listener only says it ran.
constexpr int kRunBudget = 192;

enum class PropType { kDouble, kInt32, kString };

struct PropShape {
    PropType type = PropType::kDouble;
    bool setObservable = false;
    bool getObservable = false;
    bool abortSet = false;
    bool privateSet = false;
    int factoryDefault = 0;
};

struct ClassShape {
    bool handle = false;
    std::vector<PropShape> properties;
};

enum class Action { kRecord, kSet, kRead, kDestroy };

/// What a listener does when it runs: on the object a variable holds at that moment.
struct ListenerShape {
    Action action = Action::kRecord;
    int variable = 0;
    int property = 0;
    int value = 0;
    int recursionLimit = 0;
};

enum class Event { kPreSet, kPostSet, kPreGet, kPostGet, kPing, kBeingDestroyed };

inline bool isPropertyEvent(Event event)
{
    return event <= Event::kPostGet;
}

enum class OpKind {
    kDefineClass,
    kRemoveClass,
    kCreate,
    kCopy,
    kShare,
    kDrop,
    kDestroy,
    kSet,
    kGet,
    kSend,
    kNewListener,
    kDestroyListener,
    kAttach,
    kDetach,
};

/// One step; each kind reads only the fields it needs.
struct Operation {
    OpKind kind = OpKind::kCreate;
    int slot = 0;
    int variable = 0;
    int other = 0;
    int property = 0;
    int value = 0;
    int listener = 0;
    Event event = Event::kPing;
    ClassShape shape;
    ListenerShape listenerShape;
};

/// What an operation reported: its own outcome and one line per listener run, in order.
using Log = std::vector<std::string>;

/// Element i of a container, for the int fields of the operations.
template <class Container>
decltype(auto) at(Container& container, int i)
{
    return container[static_cast<std::size_t>(i)];
}

/// Writes the line of one listener run, "L<id> <action> <outcome>", where the run began: the
/// runs its action sets off come after it. act does the action and gives its outcome; it is not
/// called over the budget, for a listener that only records, or when the variable is empty.
template <class Act>
void writeListenerRun(
    Log& log, int id, const ListenerShape& shape, int runsThisOperation, bool hasObject, Act act)
{
    static const char* const verbs[] = { "ran", "set", "read", "destroy" };
    const std::string name = "L" + std::to_string(id);
    if (runsThisOperation > kRunBudget) {
        log.push_back(name + " idle");
        return;
    }
    const std::size_t line = log.size();
    log.push_back(name + " " + verbs[static_cast<int>(shape.action)]);
    if (shape.action == Action::kRecord)
        return;
    const std::string outcome = hasObject ? act() : "none";
    log[line] += " " + outcome;
}

const char* propertyName(int index);
/// The text of value number index as a property of the type holds it.
std::string valueText(PropType type, int index);
/// One line for failure reports.
std::string describe(const Operation& op);

} // namespace tesk::loadtest
