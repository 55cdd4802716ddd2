// RecordingObjectSystem: an object system for tests that records what the library asks of it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <dispatcher/Mobject_system.h>

namespace tesk::sim {

/// Keeps a small real type registry, the opaque classes with their parents, and the
/// precedences, and records every call as one line, "operation(arg,arg)", in call order. The
/// registry starts with the environment's built-in types, 0 ":all:" to 17 "opaque" and 18
/// "object", matched by exact name only; classes take indices from 19 in order of registration,
/// matched exactly, else without case. An index may have no type yet (setTypeIdx), an opaque
/// class type, or another kind of type (the built-in ones, addOtherType): an opaque class cannot
/// take the name of another kind of type. ":all:" is never registered again. Install it with
/// mdsim::setObjectSystem; it leaves the dispatcher's slot when destroyed.
class RecordingObjectSystem : public Mobject_system {
public:
    /// The first index given to a class.
    static constexpr int kFirstClassIndex = 19;

    RecordingObjectSystem();

    int setTypeIdx(const char* name) override;
    const char* getTypeName(int index) const override;
    int getTypeIdx(const char* name) const override;
    void clearInferiorPrecedence(int a, int b) override;
    bool setSuperiorTo(int a, int b) override;
    /// A built-in type (an index up to 17) gives way to any class (an index from 19); otherwise a
    /// gives way to b when b was set superior to a. The relations are taken as recorded, without
    /// following chains, so classes may give way to each other in a cycle.
    bool isInferiorTo(int a, int b) const override;
    int addOpaqueClass(const char* name, bool simpleNameConstructible) override;
    void eraseOpaqueClass(const char* name) override;
    void addOpaqueParent(const char* child, const char* parent) override;
    /// Recorded with the name of the index, "clearStatic(C.m)".
    void clearStatic(int functionIndex) override;

    /// Every call so far, in order.
    const std::vector<std::string>& calls() const { return calls_; }
    /// The calls of one operation, in order.
    std::vector<std::string> callsOf(const std::string& operation) const;
    void clearCalls() { calls_.clear(); }

    /// Gives the name a type that is not an opaque class (as the built-in types have); not recorded.
    int addOtherType(const char* name);

    bool isOpaqueClass(const std::string& name) const { return opaque_.count(name) != 0; }
    /// Whether the class was registered as constructible by its name; false when unknown.
    bool isConstructible(const std::string& name) const;
    /// The parents recorded for a child, in order.
    std::vector<std::string> parentsOf(const std::string& child) const;
    /// 1 when a was set superior to b, -1 when b to a, else 0.
    int precedence(int a, int b) const;

private:
    // The index of the name, -1 when it has none.
    int lookUp(const char* name) const;
    // The index of the name, a new one at the end when it has none.
    int indexOf(const char* name);
    void record(std::string line) const;

    mutable std::vector<std::string> calls_;
    std::vector<std::string> names_;
    std::map<std::string, bool> opaque_;
    std::set<std::string> otherTypes_;
    std::map<std::string, std::vector<std::string>> parents_;
    std::set<std::pair<int, int>> superior_;
};

} // namespace tesk::sim
