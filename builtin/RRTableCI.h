// RRTableCI: a hidden handle class whose static methods print internal state for diagnosis.
#pragma once

#include <memory>

#include <tesk/COSClassInfo.h>
#include <tesk/COSMethodInfo.h>

namespace tesk {

/// RRTable: keeps no instance data; its two methods are called on the class.
class RRTableCI final : public COSClassInfo {
public:
    ~RRTableCI() override;

    const char* getName() const override { return "RRTable"; }
    const char* getDescription() const override { return nullptr; }
    const char* getDetailedDescription() const override { return nullptr; }
    void initializeClass(COSClass* cls, const COSClient* client) override;
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHidden() const override { return true; }
    bool isHandleClass() const override { return true; }
    COSConnectivity getConnectivity() const override { return kTreeConnectivity; }
};

/// A method of RRTable: a name, no description, and a signature it owns.
class RRTableMI : public COSMethodInfo {
public:
    // Out of line: the owned signature's type is complete only there.
    RRTableMI(const char* name, COSMethodSignature* signature);
    ~RRTableMI() override;

    const char* getName() const override { return name_; }
    const char* getDescription() const override { return description_; }
    COSMethodSignature* getMethodSignature() const override { return signature_.get(); }
    bool isStatic() const override { return true; }

private:
    const char* name_;
    const char* description_ = nullptr;
    std::unique_ptr<COSMethodSignature> signature_;
};

/// dump: whether objects of function_handle_object live beyond those the class holds itself.
class RRDumpMI final : public RRTableMI {
public:
    RRDumpMI();
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

/// objgraphdump: the array library's dump of the first input.
class RRObjGraphDumperMI final : public RRTableMI {
public:
    RRObjGraphDumperMI();
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

} // namespace tesk
