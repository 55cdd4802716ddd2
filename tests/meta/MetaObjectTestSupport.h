// What the tests of meta objects share: a generic class caught while it is being defined, the
// meta objects of its members, a meta.property object without data, and the attribute answers.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSTypeRepository.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "sim/TestDataType.h"
#include "sim/TestTreeNode.h"
#include "tests/support/GlobalRegistrations.h"

namespace metatest {

/// The fourteen attribute answers in the order of the flag bits.
inline std::vector<bool> attributeAnswers(const tesk::COSPropInfo& p)
{
    return { p.isAbstract(), p.isInitAllowed(), p.isDefaultAllowed(), p.isResetAllowed(), p.isSealed(),
        p.isTransient(), p.isCopyAllowed(), p.isListenerGetAllowed(), p.isListenerSetAllowed(),
        p.isInspectAllowed(), p.isAbortSet(), p.isVisible(), p.isStatic(), p.isDependent() };
}

/// The low fourteen bits of an attribute word, in the order of attributeAnswers.
inline std::vector<bool> bitsOf(std::uint32_t word)
{
    std::vector<bool> bits;
    for (int bit = 0; bit < 14; ++bit)
        bits.push_back((word >> bit) & 1u);
    return bits;
}

/// The name of the type the fixture registers for generic properties.
inline constexpr const char* kWordType = "w";

/// A generic property of that name and type, added to the class; the class owns it.
inline tesk::COSGenericProp* addGenericProperty(
    tesk::COSClass* cls, const char* name, const char* type = kWordType)
{
    tesk::COSGenericProp* prop = tesk::COSGenericProp::createNewGenericProp(
        tesk::COSString(name), tesk::COSNameID(type), tesk::COSNameID());
    cls->addProperty(prop);
    return prop;
}

using AddMembers = std::function<void(tesk::COSClass*)>;
using WhileDefining = std::function<void(tesk::COSClassI*)>;

namespace detail {
struct Definition {
    AddMembers addMembers;
    WhileDefining whileDefining;
};
inline Definition& definition()
{
    static Definition current;
    return current;
}
inline void initialize(tesk::COSGenericClass*, tesk::COSClass* cls, const tesk::COSClient*)
{
    // Taken out first: a step may define another class.
    Definition steps = std::move(definition());
    definition() = {};
    if (steps.addMembers)
        steps.addMembers(cls);
    if (steps.whileDefining)
        steps.whileDefining(static_cast<tesk::COSClassI*>(cls));
}
} // namespace detail

/// A package-less generic class of that name (its info a COSGenericClassI): addMembers adds its
/// members, then whileDefining runs while the class is still incomplete, so that its members'
/// attributes may still be set. Builds it and returns it complete; an error of a step leaves
/// checkClass, and the class is gone.
inline tesk::COSClassI* defineClass(const char* name, AddMembers addMembers, WhileDefining whileDefining = {})
{
    detail::definition() = { std::move(addMembers), std::move(whileDefining) };
    tesk::COSGenericClass::createNewGenericClass(tesk::COSString(name), &detail::initialize);
    tesk::COSClassI* cls = tesk::COSClassI::igetClass(tesk::COSNameID(name), false);
    EXPECT_TRUE(cls) << name << " is not registered";
    if (cls)
        cls->checkClass(true);
    return cls;
}

/// The meta object of the property added last; usable while the class is being defined, when
/// the class's tables are not built yet.
inline tesk::COSInterfacePtr lastPropertyMeta(tesk::COSClassI* cls)
{
    tesk::COSInterface* list = cls->getPropertyList();
    return list ? list->getLastDown() : tesk::COSInterfacePtr();
}

/// The meta object of a property of a complete class.
inline tesk::COSInterfacePtr propertyMeta(tesk::COSClassI* cls, const char* name)
{
    return cls->getProperty(tesk::COSNameID(name));
}

/// A real meta.property object whose data word is null.
inline tesk::COSInterfacePtr metaPropertyWithoutData()
{
    tesk::COSClassI* propertyClass = tesk::COSClassI::igetClass(tesk::getSchemaPropertyClassID(), false);
    tesk::COSInterfacePtr object = propertyClass->getInstanceInterface();
    propertyClass->allocateInstance(object);
    return object;
}

/// A bare object whose data block the test sets, counting how often it is asked for.
class DataNode : public tesk::sim::TestTreeNode {
public:
    void* getData(tesk::COSNameID) override
    {
        ++dataQueries;
        return data;
    }
    void* data = nullptr;
    int dataQueries = 0;
};

/// Starts the context and registers the word type the generic properties use.
class MetaObjectTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        tesk::COSTypeRepository::addGlobalType(new tesk::sim::TestDataType(kWordType));
    }
};

} // namespace metatest
