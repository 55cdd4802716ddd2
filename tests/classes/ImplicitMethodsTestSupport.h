// Classes of a given shape for the implicit-method tests, and calls of method
// descriptions with arrays.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSClass.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSGenericMethod.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/InheritedMethodInfo.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace implicittest {

using testsupport::expectError;

struct ClassShape {
    bool handle = false;
    bool enumeration = false;
    bool abstract = false;
    int arrayNature = 0;
    std::vector<std::string> superclasses = {};
    /// Ordinary methods the definition adds.
    std::vector<std::string> methods = {};
    /// Methods of the kind built-in types give, which enumerations do not inherit.
    std::vector<std::string> notForEnumeration = {};
    /// When set, the class gets a constructor that counts its calls here.
    int* constructorCalls = nullptr;
};

/// Counts the calls of a method.
class CountingImpl : public tesk::COSMethodImpl {
public:
    explicit CountingImpl(int* calls)
        : calls_(calls)
    {
    }
    void invoke(const tesk::COSClient*, int& nout, tesk::COSValue*, int, const tesk::COSValue*) override
    {
        ++*calls_;
        nout = 0;
    }

private:
    int* calls_;
};

/// A method of a built-in type that enumerations do not count as theirs.
class BuiltinTypeMethod : public tesk::COSMethodInfo, public tesk::NotForEnumeration {
public:
    explicit BuiltinTypeMethod(std::string name)
        : name_(std::move(name))
    {
    }
    const char* getName() const override { return name_.c_str(); }
    tesk::COSMethodSignature* getMethodSignature() const override { return nullptr; }
    void invoke(const tesk::COSClient*, int&, tesk::COSValue*, int, const tesk::COSValue*) const override { }

private:
    std::string name_;
};

class ShapedClassInfo : public tesk::COSClassInfo {
public:
    ShapedClassInfo(std::string name, ClassShape shape)
        : name_(std::move(name))
        , shape_(std::move(shape))
    {
    }

    const char* getName() const override { return name_.c_str(); }
    void initializeClass(tesk::COSClass* cls, const tesk::COSClient*) override
    {
        for (const std::string& superclass : shape_.superclasses)
            cls->addSuperclass(tesk::COSNameID(superclass.c_str()), false, 0, true);
        for (const std::string& method : shape_.methods) {
            tesk::COSMethodSignature* signature = tesk::COSMethodSignature::createMethodSignature();
            signature->addInput(tesk::COSNameID("any"));
            cls->addMethod(tesk::COSGenericMethod::createNewGenericMethod(
                tesk::COSString(method.c_str()), signature, nullptr));
        }
        if (shape_.constructorCalls)
            cls->addMethod(tesk::COSGenericMethod::createNewGenericMethod(tesk::COSString(name_.c_str()),
                tesk::COSMethodSignature::createMethodSignature(),
                new CountingImpl(shape_.constructorCalls)));
        for (const std::string& method : shape_.notForEnumeration)
            cls->addMethod(new BuiltinTypeMethod(method));
    }
    void* allocateInstance(tesk::COSInterface*) override { return new int(0); }
    void deallocateInstance(tesk::COSInterface*, void* data) override { delete static_cast<int*>(data); }
    bool isHandleClass() const override { return shape_.handle; }
    bool isEnumeration() const override { return shape_.enumeration; }
    bool isAbstract() const override { return shape_.abstract; }
    std::int32_t getArrayNature() const override { return shape_.arrayNature; }
    bool isLocked() const override { return false; }

private:
    std::string name_;
    ClassShape shape_;
};

class ImplicitMethodsTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        vqsim::clearWarnings();
    }

    /// Enters the class without building it.
    static tesk::COSClassI* enter(const std::string& name, const ClassShape& shape)
    {
        tesk::COSClass::addGlobalClass(new ShapedClassInfo(name, shape));
        return tesk::COSClassI::igetClass(tesk::COSNameID(name.c_str()), false);
    }

    /// Enters and builds the class.
    static tesk::COSClassI* define(const std::string& name, const ClassShape& shape)
    {
        tesk::COSClassI* cls = enter(name, shape);
        cls->checkClass(true);
        return cls;
    }

    /// The class's own definition of the name, or null.
    static tesk::COSMethodInfo* ownMethod(tesk::COSClassI* cls, const char* name)
    {
        auto* list = static_cast<tesk::COSMethodListI*>(cls->getMethod(tesk::COSNameID(name)));
        return list->size() ? tesk::cosiToMethod(list->at(0)) : nullptr;
    }

    /// Calls the description with the arrays; the outputs it gave, nout of them.
    static std::vector<vqArray_tag*> call(
        tesk::COSMethodInfo* method, std::vector<vqArray_tag*> inputs, int& nout)
    {
        std::vector<tesk::COSValue> in(inputs.begin(), inputs.end());
        std::vector<tesk::COSValue> out(static_cast<std::size_t>(std::max(nout, 1)) + 1);
        method->invoke(nullptr, nout, out.data(), static_cast<int>(in.size()), in.data());
        std::vector<vqArray_tag*> arrays;
        for (int i = 0; i < nout; ++i)
            arrays.push_back(tesk::pointerValue<vqArray_tag*>(out[static_cast<std::size_t>(i)]));
        return arrays;
    }

    static vqArray_tag* callOne(tesk::COSMethodInfo* method, std::vector<vqArray_tag*> inputs)
    {
        int nout = 1;
        std::vector<vqArray_tag*> outputs = call(method, std::move(inputs), nout);
        return outputs.empty() ? nullptr : outputs[0];
    }

    static std::vector<std::size_t> dimsOf(const vqArray_tag* array)
    {
        return std::vector<std::size_t>(vqGetDims(array), vqGetDims(array) + vqGetNumberOfDimensions(array));
    }
};

} // namespace implicittest
