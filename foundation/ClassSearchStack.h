// ClassSearchStack: the class names whose class files are being searched or loaded right now.
#pragma once

#include <string>

namespace tesk {

/// One name on the stack; the entry that pushed it owns it.
struct ClassSearchNode {
    ClassSearchNode* next = nullptr;
    std::string name;
};

/// Kept by the context's interface data, so that a class file whose loading asks for its own
/// class again gets "no class" in place of an endless descent.
class ClassSearchStack {
public:
    /// The name is being searched now (compared as written); false for null and without context data.
    static bool contains(const char* name);
};

/// Pushes a name for its lifetime unless it is on the stack already; the stack as it was comes
/// back when it ends, also when an error passes.
class ClassSearchEntry {
public:
    explicit ClassSearchEntry(const char* name);
    ~ClassSearchEntry();
    ClassSearchEntry(const ClassSearchEntry&) = delete;
    ClassSearchEntry& operator=(const ClassSearchEntry&) = delete;

    /// False when the name was there already, or there is no stack to push on.
    bool isPushed() const { return pushed_; }

private:
    ClassSearchNode node_;
    ClassSearchNode* previous_ = nullptr;
    bool pushed_ = false;
};

} // namespace tesk
