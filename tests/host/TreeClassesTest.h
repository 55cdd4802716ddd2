// The object-tree classes switched on through "TreeConnect", with tree classes of the tests:
//   N < TreeNode, M < TreeNode;  H < TreeNode, mixin (a heterogeneous root), H1 < H, H2 < H.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <dispatcher/Mdispatcher.h>
#include <services/Feature.h>
#include <tesk/COSClient.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/omInitOpaqueTESKInterface.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "sim/BuiltinFunctions.h"
#include "sim/RecordingObjectSystem.h"
#include "tests/classes/MethodCallSupport.h"
#include "tests/support/GlobalRegistrations.h"

namespace treetest {

using namespace tesk;

class TreeClassesTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        omInitOpaqueTESKInterface();
        simbuiltins::registerBuiltinFunctions(dispatcher_.emplace().dispatcher());
        mdsim::setObjectSystem(&objectSystem_);
        vqsim::clearWarnings();
        ASSERT_TRUE(svsim::setFeature("TreeConnect", 1));
    }

    void TearDown() override
    {
        for (vqArray_tag* array : arrays_)
            vqDestroyArray(array);
        arrays_.clear();
        objects_.clear();
        vqsim::clearWarnings();
        svsim::setFeature("TreeConnect", 0);
        // Whatever the test made is gone: the classes go with it.
        EXPECT_TRUE(vqsim::warnings().empty());
        mdsim::setObjectSystem(nullptr);
        dispatcher_.reset();
        RegistryTest::TearDown();
    }

    /// The name of the class the array is recorded as; "" for none.
    std::string recordedClass(const vqArray_tag* result) const
    {
        const char* name = objectSystem_.getTypeName(vqGetCachedTypeIndex(result));
        return name ? name : "";
    }

    static COSClassI* named(const char* name) { return COSClassI::igetClass(COSNameID(name), false); }

    /// A handle class with tree links below the superclasses.
    static COSClassI* defineNode(const char* name, std::vector<std::string> superclasses)
    {
        calltest::shapes()[name] = { std::move(superclasses) };
        COSGenericClass* description
            = COSGenericClass::createNewGenericClass(COSString(name), &calltest::addMembers);
        description->setHandleClass(true);
        description->setConnectivity(kTreeConnectivity);
        COSClassI* cls = named(name);
        cls->checkClass(true);
        return cls;
    }

    /// A new object of the class, kept until the test ends.
    COSInterfacePtr object(const char* className)
    {
        COSInterfacePtr made = named(className)->createInstance();
        objects_.push_back(made);
        return made;
    }

    /// An n-by-1 array of the objects, kept until the test ends.
    vqArray_tag* array(const std::vector<COSInterfacePtr>& objects, const char* className = "N")
    {
        vqArray_tag* made = keep(omCreateTESKMatrix(objects.size(), 1, COSNameID(className)));
        for (std::size_t i = 0; i < objects.size(); ++i)
            omSetArrayElement(made, i, objects[i]);
        return made;
    }

    vqArray_tag* keep(vqArray_tag* made)
    {
        arrays_.push_back(made);
        return made;
    }

    /// The definition of the method in the class.
    static COSMethodInfo* method(const char* className, const char* name)
    {
        COSMethodList* list = named(className)->getMethod(COSNameID(name));
        if (!list)
            return nullptr;
        COSIterator it = list->getMethods();
        return it.hasMoreElements() ? cosiToMethod(it.nextElement()) : nullptr;
    }

    /// Calls TreeNode's method with the arrays (null for an absent input); its one output or null.
    vqArray_tag* call(
        const char* name, std::vector<const vqArray_tag*> inputs, const char* className = "TreeNode")
    {
        COSMethodInfo* definition = method(className, name);
        EXPECT_NE(definition, nullptr) << name;
        std::vector<COSValue> values;
        for (const vqArray_tag* input : inputs)
            values.emplace_back(input);
        COSValue output;
        int outputCount = 1;
        definition->invoke(
            COSGetPublicClient(), outputCount, &output, static_cast<int>(values.size()), values.data());
        return outputCount > 0 ? keep(pointerValue<vqArray_tag*>(output)) : nullptr;
    }

    /// The objects of an array, in order.
    static std::vector<COSInterfacePtr> elementsOf(const vqArray_tag* result)
    {
        std::vector<COSInterfacePtr> found;
        for (std::size_t i = 0; i < vqGetNumberOfElements(result); ++i)
            found.push_back(omGetArrayElement(result, i));
        return found;
    }

    /// The children of the object, followed along its links.
    static std::vector<COSInterfacePtr> childrenOf(const COSInterfacePtr& parent)
    {
        std::vector<COSInterfacePtr> found;
        for (COSInterfacePtr child = parent->getFirstDown(); child; child = child->getRight())
            found.push_back(child);
        return found;
    }

private:
    sim::RecordingObjectSystem objectSystem_;
    std::optional<mdsim::DispatcherScope> dispatcher_;
    std::vector<vqArray_tag*> arrays_;
    std::vector<COSInterfacePtr> objects_;
};

} // namespace treetest
