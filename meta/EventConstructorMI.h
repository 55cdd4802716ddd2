// The constructors of the event data classes: the public one of event.EventData and the
// private ones of its sealed subclasses.
#pragma once

#include <memory>

#include <tesk/COSClass.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSNameID.h>

namespace tesk {

class COSEventData;

/// What both constructors share: no inputs and one output, "obj", of the class's own type.
/// The signature is built when first asked for and owned; the class object is borrowed.
class EventDataConstructorBase : public COSMethodInfo {
public:
    ~EventDataConstructorBase() override;

    COSMethodSignature* getMethodSignature() const override;

protected:
    explicit EventDataConstructorBase(COSClass* cls);

    COSClass* getClassObject() const { return class_; }

private:
    COSClass* class_;
    mutable std::unique_ptr<COSMethodSignature> signature_;
};

/// Gives the object under construction (element 0 of output 0) the event data that make
/// builds, as its data for the class; the output count becomes 1. An object that is not
/// there raises InvalidHandleMsgException.
void attachNewEventData(COSClass* cls, int& outputCount, const COSValue* outputs, COSEventData* (*make)());

/// The public constructor: the new object holds a new T with no event name, no source and
/// no user data. The inputs are not read.
template <class T>
class EventConstructorMI final : public EventDataConstructorBase {
public:
    explicit EventConstructorMI(COSClass* cls)
        : EventDataConstructorBase(cls)
    {
    }

    const char* getName() const override { return getClassObject()->getName(); }
    void invoke(const COSClient*, int& outputCount, COSValue* outputs, int, const COSValue*) const override
    {
        attachNewEventData(getClassObject(), outputCount, outputs,
            [] { return static_cast<COSEventData*>(new T(COSNameID(), nullptr)); });
    }
};

/// The private constructor of a sealed subclass: only the system makes its objects. It
/// makes nothing; the name is borrowed from the class info.
class PrivateConstructorMI final : public EventDataConstructorBase {
public:
    PrivateConstructorMI(COSClass* cls, const char* name);

    const char* getName() const override { return name_; }
    MemberAccess getMemberAccess() const override { return kPrivateAccess; }
    /// Leaves the outputs and their count as they came.
    void invoke(const COSClient*, int&, COSValue*, int, const COSValue*) const override { }

private:
    const char* name_;
};

} // namespace tesk
