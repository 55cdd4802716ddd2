// What the tests of meta objects share: a generic class caught while it is being defined, the
// meta objects of its members, a meta.property object without data, and the attribute answers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSClient.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/MemberAccess.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "sim/TestDataType.h"
#include "sim/TestTreeNode.h"
#include "tests/support/AllocationSweep.h"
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

/// One property of a meta-class as its table gives it.
struct PropertyRow {
    const char* name;
    const char* type;
    tesk::MemberAccess get, set;
    std::uint32_t word;
};

/// Expects the properties of the class, in order, to be the rows: names, types, accesses and
/// attribute words. Answers the properties, for checks of their own.
inline std::vector<const tesk::COSPropInfo*> expectPropertyRows(
    tesk::COSClassI* cls, const std::vector<PropertyRow>& rows)
{
    std::vector<const tesk::COSPropInfo*> found;
    std::vector<std::string> names, expected;
    for (const PropertyRow& r : rows)
        expected.emplace_back(r.name);
    for (tesk::COSIterator members = cls->getProperties(); members.hasMoreElements();) {
        const tesk::COSPropInfo* p = tesk::cosiToProp(members.nextElement());
        EXPECT_NE(p, nullptr);
        if (!p)
            continue;
        found.push_back(p);
        names.emplace_back(p->getName());
        if (names.size() > rows.size())
            continue;
        const PropertyRow& r = rows[names.size() - 1];
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(p->getDataType().getID().getText(), r.type);
        EXPECT_EQ(p->getMemberGetAccess(), r.get);
        EXPECT_EQ(p->getMemberSetAccess(), r.set);
        EXPECT_EQ(attributeAnswers(*p), bitsOf(r.word));
    }
    EXPECT_EQ(names, expected);
    return found;
}

/// Expects the class's only constructor to be the private one named after it, taking and
/// giving nothing.
inline void expectPrivateConstructor(tesk::COSClassI* cls, const char* name)
{
    std::vector<const tesk::COSMethodInfo*> constructors;
    for (tesk::COSIterator methods = cls->getConstructor()->getMethods(); methods.hasMoreElements();)
        constructors.push_back(tesk::cosiToMethod(methods.nextElement()));
    ASSERT_EQ(constructors.size(), 1u);
    EXPECT_STREQ(constructors[0]->getName(), name);
    EXPECT_EQ(constructors[0]->getMemberAccess(), tesk::kPrivateAccess);
    EXPECT_EQ(constructors[0]->getMethodSignature()->getNumberOfInputs(), 0);
    EXPECT_EQ(constructors[0]->getMethodSignature()->getNumberOfOutputs(), 0);
}

/// Expects a meta-class under meta.MetaData to keep one data word that every superclass
/// shares: meta.MetaData's placeholder block is not one of a meta object's. A new instance's
/// word is empty until its maker sets it.
inline void expectOneSharedDataWord(tesk::COSClassI* cls)
{
    EXPECT_EQ(cls->getNumberOfDataClasses(), 1u);
    for (const char* superclass : { "meta.MetaData", "handle", "dovrik.mixin.Heterogeneous" }) {
        SCOPED_TRACE(superclass);
        EXPECT_EQ(cls->getSuperclassDataSpec(tesk::COSNameID(superclass)).blockIndex, 0);
        EXPECT_EQ(cls->getSuperclassDataSpec(tesk::COSNameID(superclass)).offset, 0);
    }
    tesk::COSInterfacePtr object = cls->getInstanceInterface();
    ASSERT_TRUE(object);
    cls->allocateInstance(object);
    EXPECT_EQ(object->getData(cls->getClassID()), nullptr);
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

// The attributes of a meta object, through the road, on behalf of a client: each is a
// property of the meta object's own class.
inline tesk::COSInterfacePtr attributeRow(tesk::COSInterface* meta, const char* attribute)
{
    return meta->getClass()->getProperty(tesk::COSNameID(attribute));
}

inline tesk::COSValue get(
    tesk::COSInterface* meta, const char* attribute, const tesk::COSClient* client = COSGetPublicClient())
{
    return meta->get(client, attributeRow(meta, attribute));
}

inline void release(tesk::COSInterface* meta, const char* attribute, tesk::COSValue value)
{
    meta->release(COSGetPublicClient(), attributeRow(meta, attribute), value);
}

inline void set(tesk::COSInterface* meta, const char* attribute, tesk::COSValue value,
    const tesk::COSClient* client = COSGetPublicClient())
{
    meta->set(client, attributeRow(meta, attribute), value);
}

inline bool readFlag(
    tesk::COSInterface* meta, const char* attribute, const tesk::COSClient* client = COSGetPublicClient())
{
    const tesk::COSValue value = get(meta, attribute, client);
    release(meta, attribute, value);
    return value.asBool();
}

/// The meta object of the member added last to the class's list of that list class (for
/// instance meta.MethodList), while the class is being defined.
inline tesk::COSInterfacePtr lastMemberMeta(tesk::COSClassI* cls, const tesk::COSNameID& listClass)
{
    tesk::COSInterfacePtr classMeta = cls->getPropertyList()->getUp();
    for (tesk::COSInterface* list = classMeta->getFirstDown(); list; list = list->getRight())
        if (list->getClass()->getClassID() == listClass)
            return list->getLastDown();
    return {};
}

/// The meta object of the first method of that name the class answers.
inline tesk::COSInterfacePtr methodMeta(tesk::COSClassI* cls, const char* name)
{
    tesk::COSMethodList* methods = cls->getAnyMethod(tesk::COSNameID(name));
    if (!methods)
        return {};
    tesk::COSIterator it = methods->getMethods();
    return it.hasMoreElements() ? tesk::COSInterfacePtr(it.nextElement()) : tesk::COSInterfacePtr();
}

/// The class that defines each method of that name the class answers, in table order.
inline std::vector<std::string> definersOf(tesk::COSClassI* cls, const char* name)
{
    std::vector<std::string> definers;
    tesk::COSMethodList* methods = cls->getAnyMethod(tesk::COSNameID(name));
    if (!methods)
        return definers;
    for (tesk::COSIterator it = methods->getMethods(); it.hasMoreElements();)
        definers.emplace_back(tesk::COSClassI::igetClassOfMember(it.nextElement())->getClassID().getText());
    return definers;
}

namespace detail {
template <class Definition>
void asMetaClass(tesk::COSGenericClass*, tesk::COSClass* cls, const tesk::COSClient* client)
{
    Definition().initializeClass(cls, client);
}
} // namespace detail

/// Fails each allocation in turn while a handle class of that name is built by the members of
/// a meta-class definition; a build that got through must be whole by isWhole and under
/// meta.MetaData.
template <class Definition>
void sweepMetaClassMembers(const char* className, const std::function<bool(tesk::COSClassI*)>& isWhole)
{
    const std::string name = className;
    testsupport::sweepAllocationFailures({ name + " members",
        [name] {
            tesk::COSGenericClass::createNewGenericClass(
                tesk::COSString(name.c_str()), &detail::asMetaClass<Definition>)
                ->setHandleClass(true);
        },
        [name] { tesk::COSClass::getClass(tesk::COSNameID(name.c_str()))->checkClass(true); },
        [name, isWhole](bool raised) -> std::string {
            tesk::COSClassI* cls = tesk::COSClassI::igetClass(tesk::COSNameID(name.c_str()), false);
            if (!raised
                && !(cls && isWhole(cls) && cls->getConstructor()
                    && cls->isDerivedFrom(tesk::COSNameID("meta.MetaData"))))
                return "a member is missing after a build that got through";
            return {};
        } });
}

/// A real object of the meta-class whose data word is null.
inline tesk::COSInterfacePtr metaObjectWithoutData(const tesk::COSNameID& metaClassID)
{
    tesk::COSClassI* metaClass = tesk::COSClassI::igetClass(metaClassID, false);
    tesk::COSInterfacePtr object = metaClass->getInstanceInterface();
    metaClass->allocateInstance(object);
    return object;
}

inline tesk::COSInterfacePtr metaPropertyWithoutData()
{
    return metaObjectWithoutData(tesk::getSchemaPropertyClassID());
}

inline tesk::COSInterfacePtr metaClassWithoutData()
{
    return metaObjectWithoutData(tesk::getSchemaClassClassID());
}

/// Expects customLoad of the meta-class's definition to make result the restored meta object for
/// a saved structure whose field "Name" holds the name, and to leave result as it was for a
/// name of nothing (unknown) and for anything that is no such structure; the converted copy of
/// the saved value is always given back.
inline void expectSavedReferenceRestoredByName(const tesk::COSNameID& metaClassID, const char* name,
    const char* unknown, const tesk::COSInterfacePtr& restored)
{
    const tesk::COSDataTypePtr any(tesk::COSNameID("any"));
    const char* fields[] = { "Name" };
    auto saved = [&fields](vqArray_tag* field) {
        vqArray_tag* record = vqCreateStructMatrix(1, 1, 1, fields);
        vqSetFieldByNumber_730(record, 0, 0, field);
        return record;
    };
    struct Case {
        const char* what;
        vqArray_tag* value;
        bool restored;
    };
    const Case cases[] = {
        { "the name", saved(vqCreateString(name)), true },
        { "a name of nothing", saved(vqCreateString(unknown)), false },
        { "a name that is no text", saved(vqCreateDoubleMatrix(1, 1, vqReal)), false },
        { "a structure without the field", vqCreateStructMatrix(1, 1, 0, nullptr), false },
        { "an empty structure", vqCreateStructMatrix(0, 0, 1, fields), false },
        { "no structure", vqCreateString(name), false },
    };
    tesk::COSClassI* metaClass = tesk::COSClassI::igetClass(metaClassID, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tesk::COSInterfacePtr result = metaObjectWithoutData(metaClassID);
        const tesk::COSInterfacePtr before = result;
        const long live = vqsim::liveArrays();
        metaClass->getInfo()->customLoad(result, tesk::COSValue(c.value), any);
        EXPECT_EQ(result, c.restored ? restored : before);
        EXPECT_EQ(vqsim::liveArrays(), live) << "the converted copy is gone";
        vqDestroyArray(c.value);
    }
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
