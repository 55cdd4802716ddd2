// Model: what the class system must do under the random test's operations, in plain containers.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "tests/load/Operation.h"

namespace tesk::loadtest {

/// Holds what each property of each object must hold and which listener attachments exist, and
/// predicts, for each operation, its outcome and the listener runs in their order: a notification
/// runs the listeners attached when it starts, newest first, each while it is alive and not
/// deeper in itself than its recursion limit. Values the system leaves open are written "?".
class Model {
public:
    Model();

    Log apply(const Operation& op);
    /// One line per variable: "empty", "destroyed", or the class slot and the property values.
    std::vector<std::string> state() const;

    // What the generator asks to choose sensible operations.
    bool hasClass(int slot) const { return at(slots_, slot) >= 0; }
    bool holdsObject(int variable) const { return at(variables_, variable) >= 0; }
    std::vector<int> listenerIDs() const;
    int nextListenerID() const { return nextListener_; }
    /// Objects some variable still holds, destroyed or not.
    int heldObjects() const { return static_cast<int>(objects_.size()); }
    /// The properties of the live object the variable holds; 0 for none or a destroyed one.
    int propertyCount(int variable) const;

private:
    enum class Life { kAlive, kBeingDestroyed, kDestroyed };
    static constexpr int kSelf = -1;

    struct Key {
        int source; // a property index, or kSelf for the object's own events
        Event event;
        auto operator<=>(const Key&) const = default;
    };
    struct Object {
        int cls;
        std::vector<int> values;
        Life life = Life::kAlive;
        int references = 0;
        std::map<Key, std::vector<int>> chains; // listener IDs, newest first
    };
    struct ClassRecord {
        int slot;
        ClassShape shape;
        int instances = 0; // not yet destroyed
    };

    Object* objectIn(int variable);
    int newObject(int cls, std::vector<int> values);
    void assign(int variable, int object);
    void release(int object);
    void destroy(int object);
    void send(int object, Key key);
    void runListener(int id);
    std::string set(int object, int property, int value);
    std::string get(int object, int property);
    void forget(int listener);

    std::vector<ClassRecord> classes_; // every class ever defined
    std::array<int, kClassSlots> slots_;
    std::array<int, kVariables> variables_;
    std::map<int, Object> objects_; // until freed
    struct Listener {
        ListenerShape shape;
        int depth = 0;
    };
    std::map<int, Listener> listeners_;
    int nextObject_ = 0;
    int nextListener_ = 0;
    Log* log_ = nullptr;
    int runs_ = 0;
};

} // namespace tesk::loadtest
