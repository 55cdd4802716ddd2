// Classes deriving from "krsetget" for the tests of set and get: generic classes with chosen
// properties and C++ methods, object arrays of them, the methods called by name as a caller would,
// and recording "disp" and "display" functions on a dispatcher of the test's own.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSPropInfo.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/classes/MethodCallSupport.h"
#include "tests/host/IndexingFixture.h"
#include "tests/objects/UnknownPropHandlerFixture.h"

namespace setgettest {

using namespace tesk;

using testsupport::ArrayPtr;

struct Prop {
    const char* name;
    MemberAccess get = kPublicAccess;
    MemberAccess set = kPublicAccess;
    bool hidden = false;
    bool abstract = false;
    /// PreGet and PostGet are sent for it.
    bool observable = false;
    const char* type = "any";
};

struct Shape {
    std::vector<std::string> superclasses = { "krsetget" };
    std::vector<Prop> properties = {};
    std::vector<calltest::Shape> methods = {};
    bool truncation = false;
    bool abstract = false;
};

inline std::map<std::string, Shape>& shapes()
{
    static std::map<std::string, Shape> all;
    return all;
}

inline void addMembers(COSGenericClass*, COSClass* cls, const COSClient*)
{
    const Shape& shape = shapes()[cls->getClassID().getText()];
    for (const std::string& name : shape.superclasses)
        cls->addSuperclass(COSNameID(name.c_str()), false, 0, true);
    for (const Prop& p : shape.properties) {
        COSGenericProp* prop
            = COSGenericProp::createNewGenericProp(COSString(p.name), COSNameID(p.type), COSNameID());
        prop->setMemberGetAccess(p.get);
        prop->setMemberSetAccess(p.set);
        prop->setVisible(!p.hidden);
        prop->setAbstract(p.abstract);
        prop->setListenerGetAllowed(p.observable);
        cls->addProperty(prop);
    }
    for (const calltest::Shape& method : shape.methods)
        cls->addMethod(calltest::makeMethod(method));
}

/// What a recording function was called with: a private copy of each input.
struct Shown {
    std::string function;
    ArrayPtr input;
};

class SetGetTest : public pvtest::UnknownPropHandlerFixture {
protected:
    void SetUp() override
    {
        UnknownPropHandlerFixture::SetUp();
        calltest::calls().clear();
        dispatcher_ = std::make_unique<mdsim::DispatcherScope>();
        for (const char* name : { "disp", "display" }) {
            mdsim::registerBuiltin(dispatcher_->dispatcher(), name,
                [this, name](int, vqArray_tag**, int nrhs, vqArray_tag** prhs) {
                    shown_.push_back(
                        { name, ArrayPtr(nrhs > 0 ? vqCreateSharedCopyNotOnArrayList(prhs[0]) : nullptr) });
                });
        }
    }
    void TearDown() override
    {
        shown_.clear();
        dispatcher_.reset();
        UnknownPropHandlerFixture::TearDown();
    }

    /// A handle class of the shape, built.
    static COSClassI* defineSetGet(const char* name, Shape shape)
    {
        const bool truncation = shape.truncation;
        const bool abstract = shape.abstract;
        shapes()[name] = std::move(shape);
        auto* description = new COSGenericClassI(COSString(name), &addMembers);
        description->setHandleClass(true);
        description->setPropertyTruncationAllowed(truncation);
        description->setAbstract(abstract);
        COSGenericClassI::registerClass(description);
        COSClassI* cls = COSClassI::igetClass(COSNameID(name), false);
        cls->checkClass(true);
        return cls;
    }

    /// A 1-by-n object array of new instances of the class, out of automatic clean-up.
    static ArrayPtr objects(COSClassI* cls, unsigned long n)
    {
        ArrayPtr array(omCreateTESKMatrix(1, n, cls->getClassID()));
        vqSetArrayScope(array.get(), 0);
        for (unsigned long i = 0; i < n; ++i)
            omSetArrayElement(array.get(), i, cls->createInstance());
        return array;
    }

    static COSInterfacePtr element(const vqArray_tag* array, unsigned long i)
    {
        return omGetArrayElement(array, i);
    }

    /// Stores the number as the property's value on the object.
    static void store(COSClassI* cls, const COSInterfacePtr& object, const char* name, double value)
    {
        cosiToProp(cls->getProperty(COSNameID(name)))->setValue(object, COSValue(vqsim::dbl(value)));
    }

    /// Calls the method of the objects' class (or of the class named) by name as the client (the
    /// current one for null); its output, out of automatic clean-up, or null when it gave none.
    static ArrayPtr call(const char* method, int nout, const std::vector<const vqArray_tag*>& inputs,
        const COSClient* client = nullptr, const char* className = nullptr)
    {
        vq::TemporaryScope temporaries;
        vqArray_tag* outputs[2] = {};
        const COSNameID classID(className ? className : vqGetClassName(inputs[0]));
        omCallMethod(classID, COSNameID(method), client, nout, outputs, static_cast<int>(inputs.size()),
            const_cast<const vqArray_tag**>(inputs.data()), false);
        if (outputs[0])
            vqSetArrayScope(outputs[0], 0);
        return ArrayPtr(outputs[0]);
    }

    /// Runs the method description itself, as the calling road does once it has chosen it: for
    /// counts and arrays the road would not pass on. Its output, out of automatic clean-up.
    static ArrayPtr invokeDirect(
        const COSMethodInfo& method, int nout, std::vector<const vqArray_tag*> inputs)
    {
        vq::TemporaryScope temporaries;
        std::vector<COSValue> values;
        for (const vqArray_tag* input : inputs)
            values.emplace_back(const_cast<vqArray_tag*>(input));
        COSValue outputs[2];
        method.invoke(nullptr, nout, outputs, static_cast<int>(values.size()), values.data());
        auto* output = nout > 0 ? pointerValue<vqArray_tag*>(outputs[0]) : nullptr;
        if (output)
            vqSetArrayScope(output, 0);
        return ArrayPtr(output);
    }

    std::unique_ptr<mdsim::DispatcherScope> dispatcher_;
    /// The calls of "disp" and "display", in order.
    std::vector<Shown> shown_;
};

/// A 1-by-n cell array of texts, out of automatic clean-up.
inline ArrayPtr texts(std::vector<const char*> items)
{
    ArrayPtr cell(vqCreateCellMatrix(1, items.size()));
    vqSetArrayScope(cell.get(), 0);
    for (std::size_t i = 0; i < items.size(); ++i)
        vqSetCell(cell.get(), i, vqCreateString(items[i]));
    return cell;
}

/// A text array, out of automatic clean-up.
inline ArrayPtr text(const char* value)
{
    ArrayPtr array(vqCreateString(value));
    vqSetArrayScope(array.get(), 0);
    return array;
}

} // namespace setgettest
