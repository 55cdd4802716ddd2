// The dispatcher's object system: it answers questions about the classes of values.
#pragma once

#include "dispatcher/DeletionNotifier.h"
#include "dispatcher/Mfunction_handle.h"

// The type registry and the opaque-class operations the class library calls. Every operation
// is virtual; this base answers as an object system that keeps no types (index 0, no name, no
// precedence), so a bare object system is still something the library can register with.
class Mobject_system : public Brennick::DeletionNotifier {
public:
    ~Mobject_system() override = default;

    // The type index of a name, making a new one when it has none.
    virtual int setTypeIdx(const char* /*name*/) { return 0; }
    // The name of a registered type index.
    virtual const char* getTypeName(int /*index*/) const { return nullptr; }
    // The type index of a name (exact, else case-insensitive match); 0 when it has none.
    virtual int getTypeIdx(const char* /*name*/) const { return 0; }
    // Drops the "inferior" relation recorded between two types.
    virtual void clearInferiorPrecedence(int /*a*/, int /*b*/) { }
    // Records that type a takes precedence over type b; false when the opposite is in force.
    virtual bool setSuperiorTo(int /*a*/, int /*b*/) { return false; }
    // Whether type a gives way to type b when both meet in one call.
    virtual bool isInferiorTo(int /*a*/, int /*b*/) const { return false; }
    // The error of a call whose arguments all give way to another one: no class can decide it.
    [[noreturn]] void precedenceError() const;
    // Makes sure the name is an opaque class type; returns its type index.
    virtual int addOpaqueClass(const char* /*name*/, bool /*simpleNameConstructible*/) { return 0; }
    // Takes the opaque class of that name out of the object system.
    virtual void eraseOpaqueClass(const char* /*name*/) { }
    // Records parent among the parents of child, and child among the children of parent.
    virtual void addOpaqueParent(const char* /*child*/, const char* /*parent*/) { }
    // Drops what the object system cached for the static method of a function index.
    virtual void clearStatic(int /*functionIndex*/) { }
    // The built-in function of a type for a function index and attribute bits; null when
    // the type has none.
    virtual Mfunction_handle* lookupBuiltin(int /*typeIndex*/, int /*functionIndex*/, int /*attributes*/)
    {
        return nullptr;
    }
};
