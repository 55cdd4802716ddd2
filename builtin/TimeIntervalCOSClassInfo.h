// TimeIntervalCOSClassInfo: the value class TimeInterval, a named interval of time.
#pragma once

#include <memory>

#include <tesk/COSClassInfo.h>
#include <tesk/COSMethodInfo.h>

namespace tesk {

/// TimeInterval: four properties and a scale method bound to the TimeInterval each instance
/// keeps, and a constructor taking a name and two times.
class TimeIntervalCOSClassInfo final : public COSClassInfo {
public:
    ~TimeIntervalCOSClassInfo() override;

    const char* getName() const override { return "TimeInterval"; }
    void initializeClass(COSClass* cls, const COSClient* client) override;
    void* allocateInstance(COSInterface* object) override;
    void deallocateInstance(COSInterface* object, void* data) override;
    bool isHandleClass() const override { return false; }
};

/// The constructor: no inputs, or a name and the start and stop times.
class TimeInterval_Constructor final : public COSMethodInfo {
public:
    // Out of line: the owned signature's type is complete only there.
    TimeInterval_Constructor();
    ~TimeInterval_Constructor() override;

    const char* getName() const override { return "TimeInterval"; }
    COSMethodSignature* getMethodSignature() const override;
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;

private:
    mutable std::unique_ptr<COSMethodSignature> signature_;
};

class TimeInterval;

/// scale: a new interval about the same middle, its length times the factor (input 0).
void scaleTimeInterval(
    TimeInterval* source, int outputCount, COSValue* outputs, int inputCount, const COSValue* inputs);

} // namespace tesk
