// What the execution accelerator asks of classes, properties, arrays and functions, answered
// for classes read from class files: K < J, B < A, C < A.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <rulo/ruDir.h>
#include <rulo/rusim.h>
#include <tesk/COSClient.h>
#include <tesk/COSCustomMetaClass.h>
#include <tesk/COSDictionary.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericMethod.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSJITInterface.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSPropInfo.h>
#include <tesk/omCallMethod.h>
#include <tesk/omInitOpaqueTESKInterface.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classfiles/MPackageFunctionInfo.h"
#include "classfiles/MScopedMethodInfo.h"
#include "dispatcher/LanguageFunction.h"
#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"
#include "sim/OpaqueMethodHandle.h"
#include "tests/classfiles/ScratchClassFileTest.h"
#include "tests/support/CountingAccelerator.h"

namespace tesk {
namespace {

// Each property shows one ground for granting or refusing direct access. D is a plain typed
// scalar, Got has a get method, Plain a set method, V is an array, Cs has a fixed size, Cn is
// constant, Ab compares before it sets, Dep stores nothing, and Half can be set only by the class.
// R is private here and declared again in K.
constexpr const char* kJ = R"(classdef J < handle
    properties
        D : double scalar
        Got : double scalar
        Plain
        V : double
        Cs : cell scalar
    end
    properties (Constant)
        Cn = 1
    end
    properties (AbortSet)
        Ab : double scalar
    end
    properties (Dependent)
        Dep : double scalar
    end
    properties (SetAccess = private)
        Half
    end
    properties (Access = private)
        R
    end
    methods
        function v = get.Got(obj)
        end
        function set.Plain(obj, v)
        end
        function v = get.Dep(obj)
        end
    end
end
)";

// P is private, to show which code may reach it. R has the name of J's private property but is a
// separate one. The attribute on the first line goes with extra.m, which lies in another @K folder
// and is meant to count as a function of this class.
constexpr const char* kK = R"(classdef (SupportClassFunctions = true) K < J
    properties (Access = private)
        P
    end
    properties
        R
    end
    methods
        function m(obj)
        end
    end
end
)";

// Only the name is set; the other facts keep their defaults.
MfunctionFacts named(const char* name)
{
    MfunctionFacts facts;
    facts.name = name;
    return facts;
}

/// Code of the environment's language, of the class whose type index it carries.
std::unique_ptr<mdsim::LanguageFunction> code(
    const char* name, int typeIndex, Mfh_DOVRIK_fn* parent = nullptr)
{
    // The body is empty because the tests only pass this function as the calling code and do not
    // run it.
    auto function = std::make_unique<mdsim::LanguageFunction>(named(name), mdsim::FunctionBody());
    // An index of 0 makes it code of no class.
    function->set_typeidx(typeIndex);
    // The parent is a plain pointer, so the caller keeps it alive for as long as the nested
    // function is in use.
    function->set_parent(parent);
    return function;
}

/// A new object of the class, allocated and initialised.
COSInterfacePtr newObject(COSClassI* cls)
{
    // The order matters: first the interface, then the class's data for it, and init last, once
    // the data is there.
    COSInterfacePtr object = cls->getInstanceInterface();
    cls->allocateInstance(object);
    object->init();
    return object;
}

/// The function a class-file method of the class has resolved to; null when none.
Mfh_DOVRIK_fn* functionOf(const char* cls, const char* method)
{
    // Looks the class up without loading it and uses the result directly, so the class must be
    // loaded already.
    COSMethodList* methods = COSClassI::igetClass(COSNameID(cls), false)->getAnyMethod(COSNameID(method));
    // Looks at the first method of the list alone. The cast gives null for a method that does not
    // come from a class file, and so does a name without methods.
    auto* described = methods
        ? dynamic_cast<MScopedMethodInfo*>(cosiToMethod(methods->getMethods().nextElement()))
        : nullptr;
    return described ? described->getFunction() : nullptr;
}

// Level has the same type as J's D, so a test that refuses direct access to it shows that the kind
// of class decides, not the type.
void addLevel(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addProperty(
        COSGenericProp::createNewGenericProp(COSString("Level"), COSNameID("double scalar"), COSNameID()));
}

// Gives the class a private method with the same name as K's public m, for the case where the
// caller's own method hides it.
void addPrivateM(COSGenericClass*, COSClass* cls, const COSClient*)
{
    // The access is set before the class takes the method, so the class never sees it as public.
    COSGenericMethod* m = COSGenericMethod::createNewGenericMethod(
        COSString("m"), COSMethodSignature::createMethodSignature(), nullptr);
    m->setMemberAccess(kPrivateAccess);
    cls->addMethod(m);
}

// Writes the class files and puts them on the path but loads none of them. A test that needs the
// classes calls loadAll first, and the first test relies on their absence.
class AcceleratorQueriesTest : public testsupport::ScratchClassFileTest {
protected:
    void SetUp() override
    {
        ScratchClassFileTest::SetUp();
        writeClass("A", "classdef A < handle\nend\n");
        writeClass("J", kJ);
        // B has its own D and a private m. Its code therefore cannot reach J's D, and it finds its
        // own m in place of K's.
        writeClass("B",
            "classdef B < A\n    properties\n        D\n    end\n    methods (Access = private)\n"
            "        function m(obj)\n        end\n    end\nend\n");
        writeClass("C", "classdef C < A\nend\n");
        // K is spread over two path folders: p1 holds the class definition and p2 adds the
        // function extra to it.
        write("p1/@K/K.m", kK);
        write("p2/@K/extra.m", "function extra(obj)\n");
        // K was written by path and not through writeClass, so its name is put on the list by
        // hand.
        classes.push_back("K");
        rusim::addpath(root / "p1");
        rusim::addpath(root / "p2");
        COSJITInterface::registerCOSJITInterface(&accelerator);
    }
    void TearDown() override
    {
        // Taken out before the base class tears down, so that nothing done there reaches the
        // accelerator, which is a member of this fixture.
        COSJITInterface::deregisterCOSJITInterface();
        ScratchClassFileTest::TearDown();
    }
    void loadAll()
    {
        // J and A are not named, because they come in as the superclasses of K and B.
        for (const char* name : { "K", "B", "C" })
            ASSERT_NE(load(name), nullptr) << name;
    }
    int typeIndexOf(const char* name) { return objectSystem.getTypeIdx(name); }

    testsupport::CountingAccelerator accelerator;
};

// The empty name, which the queries give back for "no such class or property".
const COSNameID kNone;

// Each question gets the answer for an unknown class, although K could be found on the path. The
// lookups at the end show that asking did not load it.
TEST_F(AcceleratorQueriesTest, AClassOnlyOnDiskIsNoClassAndStaysUnloaded)
{
    const COSNameID k("K");
    EXPECT_FALSE(COSJITInterface::isClassTESK(k));
    EXPECT_FALSE(COSJITInterface::isClassHandle(k));
    EXPECT_FALSE(COSJITInterface::isSubclass(k, COSNameID("J")));
    EXPECT_EQ(COSJITInterface::getClassID("K"), kNone);
    EXPECT_EQ(COSJITInterface::getDispatcherID(k), 0);
    EXPECT_EQ(COSJITInterface::getPropertyID(k, "P"), kNone);
    EXPECT_EQ(COSJITInterface::getPropertyInfo(k, COSNameID("D")).typeKind, 0);
    EXPECT_EQ(COSJITInterface::getClassOffset(k, COSNameID("J")), 0);
    EXPECT_EQ(COSJITInterface::findMostSpecificCommonAncestor(k, k), kNone);
    // Both start as true, so a false afterwards shows that the call wrote them.
    bool get = true, set = true;
    COSJITInterface::getPropertyAccess(k, COSNameID("R"), nullptr, get, set);
    EXPECT_FALSE(get || set);
    // The dispatcher may know the name before the class is loaded.
    EXPECT_EQ(COSJITInterface::getTeskID(objectSystem.setTypeIdx("K")), kNone);
    // The false argument asks for the class without loading it. J is checked too, since the
    // subclass questions above named it and could have brought it in.
    EXPECT_EQ(COSClassI::igetClass(k, false), nullptr);
    EXPECT_EQ(COSClassI::igetClass(COSNameID("J"), false), nullptr);
}

TEST_F(AcceleratorQueriesTest, ClassQuestionsOfLoadedClasses)
{
    loadAll();
    const COSNameID k("K"), j("J");
    EXPECT_TRUE(COSJITInterface::isClassTESK(k));
    EXPECT_TRUE(COSJITInterface::isClassHandle(k));
    EXPECT_FALSE(COSJITInterface::isClassScalarClass(k));
    EXPECT_FALSE(COSJITInterface::isClassHeterogeneous(k));
    EXPECT_TRUE(COSJITInterface::isSubclass(k, j));
    EXPECT_FALSE(COSJITInterface::isSubclass(j, k));
    EXPECT_STREQ(COSJITInterface::getNameFromClassID(k), "K");
    // The empty name gives a null text and not an empty one.
    EXPECT_EQ(COSJITInterface::getNameFromClassID(kNone), nullptr);
    EXPECT_EQ(COSJITInterface::getClassID("K"), k);
    EXPECT_EQ(COSJITInterface::getClassID(nullptr), kNone);

    // The accelerator's texts are not interned by asking.
    const char* never = "NeverInternedAcceleratorText";
    EXPECT_EQ(COSJITInterface::getClassID(never), kNone);
    EXPECT_EQ(COSJITInterface::getPropertyID(k, never), kNone);
    // queryNameID looks a text up without adding it. The text must not be turned into a COSNameID
    // anywhere in this test, because that would intern it and spoil the check.
    EXPECT_EQ(COSDictionary::queryNameID(never), kNone);

    // The index leads both ways: from K to the dispatcher's number and back to K. 0 means that
    // there is no index, so it leads to no class.
    const int index = COSJITInterface::getDispatcherID(k);
    EXPECT_GT(index, 0);
    EXPECT_EQ(index, typeIndexOf("K"));
    EXPECT_EQ(COSJITInterface::getTeskID(index), k);
    EXPECT_EQ(COSJITInterface::getTeskID(0), kNone);
    EXPECT_EQ(COSJITInterface::getPropertyID(k, "D"), COSNameID("D")) << "inherited";
    EXPECT_EQ(COSJITInterface::getPropertyID(k, "Nope"), kNone);

    // A null ancestor stands for the empty name.
    struct Row {
        const char* a;
        const char* b;
        const char* ancestor;
    };
    // A class is its own ancestor, and the order of the two makes no difference. B and C meet in
    // A, which is closer than handle, while K and B have nothing closer than handle. One unknown
    // class is enough for no answer.
    const Row rows[] = {
        { "K", "K", "K" },
        { "K", "J", "J" },
        { "J", "K", "J" },
        { "B", "C", "A" },
        { "K", "B", "handle" },
        { "K", "Unknown", nullptr },
        { "Unknown", "K", nullptr },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a) + ", " + row.b);
        EXPECT_EQ(COSJITInterface::findMostSpecificCommonAncestor(COSNameID(row.a), COSNameID(row.b)),
            row.ancestor ? COSNameID(row.ancestor) : kNone);
    }
    // Counted since SetUp, so loading the three classes gave no notice either.
    EXPECT_EQ(accelerator.notices, 0) << "asking changes no class";
}

/// A C++ class of array nature 1: its arrays hold one object each.
class Single : public COSClassInfo {
public:
    const char* getName() const override { return "Single"; }
    void initializeClass(COSClass*, const COSClient*) override { }
    // Each instance gets the same block, which belongs to this object; deallocateInstance
    // therefore has nothing to free.
    void* allocateInstance(COSInterface*) override { return &block_; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return false; }
    std::int32_t getArrayNature() const override { return 1; }

private:
    int block_ = 0;
};

TEST_F(AcceleratorQueriesTest, ScalarAndHeterogeneousClasses)
{
    COSClass::addGlobalClass(new Single);
    // The nature is read as the class is built.
    COSClassI* single = COSClassI::igetClass(COSNameID("Single"), false);
    ASSERT_NE(single, nullptr);
    // Builds the class, so that the array nature of 1 is known when the question is asked.
    single->checkClass(true);
    writeClass("H", "classdef H < dovrik.mixin.Heterogeneous & handle\nend\n");
    ASSERT_NE(load("H"), nullptr);
    // Each of the two classes answers yes to one question and no to the other, so neither query
    // can pass by giving a fixed answer.
    EXPECT_TRUE(COSJITInterface::isClassScalarClass(COSNameID("Single")));
    EXPECT_FALSE(COSJITInterface::isClassHeterogeneous(COSNameID("Single")));
    EXPECT_TRUE(COSJITInterface::isClassHeterogeneous(COSNameID("H")));
    EXPECT_FALSE(COSJITInterface::isClassScalarClass(COSNameID("H")));
}

/// Collects the names of the members a walk visits.
template <typename Member>
class Names : public COSVisitor<Member*> {
public:
    // Keeps copies of the names, so the list does not depend on the members after the walk.
    void visit(Member* member) override { names.emplace_back(member->getName()); }
    std::vector<std::string> names;
};

TEST_F(AcceleratorQueriesTest, VisitsTheMembersOfLoadedClassesOnly)
{
    // The same walk as below but before loading: it must visit nothing and must not load K.
    Names<COSPropInfo> before;
    COSJITInterface::visitProperties(COSNameID("K"), &before);
    EXPECT_TRUE(before.names.empty()) << "not loaded";
    loadAll();
    Names<COSPropInfo> properties;
    COSJITInterface::visitProperties(COSNameID("K"), &properties);
    // P is K's own, D and Half come from J, so the walk includes inherited properties, and private
    // ones as well.
    for (const char* name : { "D", "P", "R", "Half" })
        EXPECT_NE(std::find(properties.names.begin(), properties.names.end(), name), properties.names.end())
            << name;
    Names<COSMethodInfo> methods;
    COSJITInterface::visitMethods(COSNameID("K"), &methods);
    EXPECT_NE(std::find(methods.names.begin(), methods.names.end(), "m"), methods.names.end());
    Names<COSMethodInfo> none;
    COSJITInterface::visitMethods(COSNameID("Unknown"), &none);
    EXPECT_TRUE(none.names.empty());
}

// The two functions share out the names between them: one answers for a type followed by "
// scalar", the other for the bare type. "double scalar" gives 6 and 0, "double" gives 0 and 6.
TEST_F(AcceleratorQueriesTest, DataTypeClassIDs)
{
    struct Row {
        const char* name;
        std::int32_t scalar;
        std::int32_t array;
    };
    // The names that give 0 from both show that the match is exact: one space, the right case and
    // a type before it. A cell has an ID as an array but none as a scalar.
    const Row rows[] = {
        { "cell", 0, 1 },
        { "struct", 0, 2 },
        { "logical", 0, 3 },
        { "logical scalar", 3, 0 },
        { "char scalar", 4, 0 },
        { "double", 0, 6 },
        { "double scalar", 6, 0 },
        { "uint64 scalar", 15, 0 },
        { "int8", 0, 8 },
        { "cell scalar", 0, 0 },
        { " scalar", 0, 0 },
        { "doublescalar", 0, 0 },
        { "Double scalar", 0, 0 },
        { "", 0, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(getDataTypeClassID(row.name), row.scalar);
        EXPECT_EQ(getDataTypeArrayClassID(row.name), row.array);
    }
    // A null name is allowed and counts as unknown.
    EXPECT_EQ(getDataTypeClassID(nullptr), 0);
    EXPECT_EQ(getDataTypeArrayClassID(nullptr), 0);
}

// The kind is 1 for a scalar of a known type, 2 for a property without a declared type and 3 for
// other declared types. The class ID is that of the element type, and 0 when there is none.
TEST_F(AcceleratorQueriesTest, PropertyInfoOfClassFileProperties)
{
    loadAll();
    struct Row {
        const char* cls;
        const char* property;
        std::int32_t kind;
        std::int32_t classID;
        bool get;
        bool set;
        const char* definedBy;
        // Defaults to false, so just the row of the constant property has to spell it out.
        bool isStatic = false;
    };
    // Reading and writing are judged apart: Got's get method rules out the direct read but not the
    // direct write, and Plain's set method does the reverse. Ab needs its old value compared
    // before a write, and Dep has no stored value, so it gets neither. K's D reports J, the class
    // that declares it, and not the class asked.
    const Row rows[] = {
        { "J", "D", 1, 6, true, true, "J" },
        { "K", "D", 1, 6, true, true, "J" },
        { "J", "Got", 1, 6, false, true, "J" },
        { "J", "Plain", 2, 0, true, false, "J" }, // "any": an array type of no known element
        { "J", "Ab", 1, 6, true, false, "J" },
        { "J", "Dep", 1, 6, false, false, "J" },
        { "J", "V", 3, 6, true, true, "J" },
        // A fixed size is checked on every write; only "cell" itself has a class ID.
        { "J", "Cs", 3, 0, true, false, "J" },
        { "J", "Cn", 2, 0, true, true, "J", true },
        { "K", "P", 2, 0, true, true, "K" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.cls) + "." + row.property);
        const JITPropertyInfo info
            = COSJITInterface::getPropertyInfo(COSNameID(row.cls), COSNameID(row.property));
        EXPECT_EQ(info.typeKind, row.kind);
        EXPECT_EQ(info.classID, row.classID);
        EXPECT_EQ(info.directGet, row.get);
        EXPECT_EQ(info.directSet, row.set);
        EXPECT_EQ(info.definingClass, COSNameID(row.definedBy));
        EXPECT_EQ(info.isStatic, row.isStatic);
    }
    // The value slots of one class's properties are apart.
    EXPECT_NE(COSJITInterface::getPropertyInfo(COSNameID("J"), COSNameID("D")).valueSlot,
        COSJITInterface::getPropertyInfo(COSNameID("J"), COSNameID("Got")).valueSlot);
    // The slot goes with the declaring class: D has the same one whether asked through K or
    // through J.
    EXPECT_EQ(COSJITInterface::getPropertyInfo(COSNameID("K"), COSNameID("D")).valueSlot,
        COSJITInterface::getPropertyInfo(COSNameID("J"), COSNameID("D")).valueSlot);
}

// The result is all zero for a property described in C++, an unknown property, an unknown class
// and a null property name alike, so the caller can test any one field.
TEST_F(AcceleratorQueriesTest, PropertyInfoIsAllZeroWithoutAClassFileProperty)
{
    loadAll();
    COSGenericClass::createNewGenericClass(COSString("Tank"), &addLevel);
    COSClassI* tank = COSClassI::igetClass(COSNameID("Tank"), false);
    ASSERT_NE(tank, nullptr);
    // Has the class built, so that Level is really there when it is asked for and the zero result
    // does not come from an empty class.
    tank->checkClass(true);
    const std::pair<const char*, const char*> asked[]
        = { { "Tank", "Level" }, { "J", "Nope" }, { "Unknown", "D" }, { "J", nullptr } };
    for (const auto& [cls, property] : asked) {
        // Only the class goes into the trace, since the property of the last row is null.
        SCOPED_TRACE(cls);
        const JITPropertyInfo info = COSJITInterface::getPropertyInfo(COSNameID(cls), COSNameID(property));
        EXPECT_EQ(info.definingClass, kNone);
        EXPECT_EQ(info.classID, 0);
        EXPECT_EQ(info.valueSlot, 0);
        EXPECT_EQ(info.typeKind, 0);
        EXPECT_FALSE(info.directGet || info.directSet || info.isStatic);
    }
}

/// The meta class whose objects represent Served and its subclasses.
class ServedMeta : public COSCustomMetaClass {
public:
    const char* getName() const override { return "ServedMeta"; }
    void initializeClass(COSClass* cls, const COSClient*) override
    {
        // Makes this a meta class by deriving it from the schema's class for classes.
        cls->addSuperclass(getSchemaClassClassID(), false, 0, true);
    }
    void* allocateInstance(COSInterface*) override { return &block_; }
    void deallocateInstance(COSInterface*, void*) override { }

private:
    int block_ = 0;
};

/// A handle class represented by an object of its own meta class.
class Served : public COSClassInfo, public COSUseCustomMetaData {
public:
    const char* getName() const override { return "Served"; }
    // Names the meta class by ID and holds no pointer to it, so ServedMeta has to be registered as
    // a class of its own.
    COSNameID getMetaClassClassID() const override { return COSNameID("ServedMeta"); }
    void initializeClass(COSClass*, const COSClient*) override { }
    void* allocateInstance(COSInterface*) override { return &block_; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return true; }

private:
    int block_ = 0;
};

// X is declared just like J's D, which allows both kinds of direct access. The only thing that
// differs is the meta class S gets through Served, and that alone must refuse both.
TEST_F(AcceleratorQueriesTest, NoDirectAccessUnderACustomMetaClass)
{
    COSClass::addGlobalClass(new ServedMeta);
    COSClass::addGlobalClass(new Served);
    writeClass("S", "classdef S < Served\n    properties\n        X : double scalar\n    end\nend\n");
    ASSERT_NE(load("S"), nullptr);
    const JITPropertyInfo info = COSJITInterface::getPropertyInfo(COSNameID("S"), COSNameID("X"));
    // The type is still reported, so the refusal below does not come from a property that was not
    // found.
    EXPECT_EQ(info.typeKind, 1);
    EXPECT_FALSE(info.directGet);
    EXPECT_FALSE(info.directSet);
}

// These callers are built here and not taken from the class files, so the answers rest on what
// they carry: a type index, a name and a parent.
TEST_F(AcceleratorQueriesTest, PropertyAccessFollowsTheCallingCodesClass)
{
    loadAll();
    const auto extra = code("extra", typeIndexOf("K"));
    // Nested in extra, and must get the same access as extra through its parent. It is declared
    // after extra, so it goes first.
    const auto nested = code("inner", typeIndexOf("K"), extra.get());
    const auto method = code("m", typeIndexOf("K"));
    const auto ofB = code("f", typeIndexOf("B"));
    const auto ofC = code("f", typeIndexOf("C"));
    const auto plain = code("script", 0);
    // Has an index above none but no class behind it, and must be treated like code of no class.
    const auto unknown = code("f", objectSystem.setTypeIdx("NoClassOfThisName"));
    struct Row {
        const char* label;
        const char* cls;
        const char* property;
        Mfh_DOVRIK_fn* function;
        bool get;
        bool set;
    };
    // Half may be read by anyone but set only by its class. P opens to extra and to code nested in
    // it. R is refused to extra because K has its own R, so J's private one is not meant. In the
    // same way B, with its own D, is refused J's D, while C, which has none, gets the public
    // access.
    const Row rows[] = {
        { "no function, private set", "J", "Half", nullptr, true, false },
        { "no function, public", "J", "D", nullptr, true, true },
        { "function of no class", "J", "Half", plain.get(), true, false },
        { "function of an index naming no class", "J", "Half", unknown.get(), true, false },
        { "class function on its private property", "K", "P", extra.get(), true, true },
        { "nested in it", "K", "P", nested.get(), true, true },
        { "a method of the file is not a class function", "K", "P", method.get(), false, false },
        { "subclass redefining it", "J", "R", extra.get(), false, false },
        { "other class with its own of the name", "J", "D", ofB.get(), false, false },
        { "other class without one", "J", "D", ofC.get(), true, true },
        { "no such property", "J", "Nope", nullptr, false, false },
        { "no class", "Unknown", "D", nullptr, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Both start as the opposite of what is expected, so an output the call leaves unwritten
        // makes the row fail.
        bool get = !row.get;
        bool set = !row.set;
        COSJITInterface::getPropertyAccess(
            COSNameID(row.cls), COSNameID(row.property), row.function, get, set);
        EXPECT_EQ(get, row.get);
        EXPECT_EQ(set, row.set);
    }
}

// Adds one live K object to the loaded classes, held both by a handle and by a scalar array, for
// the questions about arrays and data blocks.
class AcceleratorLayoutTest : public AcceleratorQueriesTest {
protected:
    void SetUp() override
    {
        AcceleratorQueriesTest::SetUp();
        loadAll();
        object = newObject(COSClassI::igetClass(COSNameID("K"), false));
        ASSERT_TRUE(object);
        array = omCreateTESKScalar(object);
    }
    void TearDown() override
    {
        // The array and the handle both hold the object, so both let go of it before the base
        // class takes its classes down.
        vqDestroyArray(array);
        object = COSInterfacePtr();
        AcceleratorQueriesTest::TearDown();
    }

    COSInterfacePtr object;
    vqArray_tag* array = nullptr;
};

// Asks about an object in an array instead of a class by name. The properties belong to J while
// the object is a K, so the answers must also hold for inherited ones.
TEST_F(AcceleratorLayoutTest, DirectAccessOfAnElementsProperty)
{
    struct Row {
        const char* property;
        bool get;
        bool set;
    };
    const Row rows[]
        = { { "D", true, true }, { "Got", false, true }, { "Plain", true, false }, { "Nope", false, false } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.property);
        bool get = !row.get, set = !row.set;
        COSJITInterface::isDirectAccessAllowed(array, 0, COSNameID(row.property), get, set);
        EXPECT_EQ(get, row.get);
        EXPECT_EQ(set, row.set);
    }

    // Past the end, a null array, an empty element, a numeric array: nothing is read.
    vq::ArrayListScope temporaries;
    // An array of class K whose element has not been given an object.
    vqArray_tag* empty = omCreateTESKMatrix(1, 1, COSNameID("K"));
    vqArray_tag* numbers = vqCreateDoubleMatrix(1, 1, vqReal);
    // The array has one element, so 1 is the first index past it. ~0 is the largest index there
    // is: a bounds check that added one to it would get 0 and let it through.
    const std::pair<const vqArray_tag*, std::uint64_t> outside[]
        = { { array, 1 }, { array, ~std::uint64_t(0) }, { nullptr, 0 }, { empty, 0 }, { numbers, 0 } };
    for (const auto& [where, index] : outside) {
        bool get = true, set = true;
        COSJITInterface::isDirectAccessAllowed(where, index, COSNameID("D"), get, set);
        EXPECT_FALSE(get || set) << index;
        // The base pointer is refused in the same five cases, even with the class check turned
        // off.
        EXPECT_EQ(COSJITInterface::getObjectBasePointer(where, index, kNone, false), nullptr) << index;
    }

    COSGenericClass::createNewGenericClass(COSString("Tank"), &addLevel);
    COSClassI* tank = COSClassI::igetClass(COSNameID("Tank"), false);
    ASSERT_NE(tank, nullptr);
    tank->checkClass(true);
    // The array is the only holder of this object, so destroying it below lets the object go.
    vqArray_tag* tanks = omCreateTESKScalar(newObject(tank));
    bool get = true, set = true;
    COSJITInterface::isDirectAccessAllowed(tanks, 0, COSNameID("Level"), get, set);
    EXPECT_FALSE(get || set) << "a property of a class described in C++";
    vqDestroyArray(tanks);
}

// Compares the pointers and offsets handed to the accelerator with what the object itself reports
// for the same class.
TEST_F(AcceleratorLayoutTest, BasePointersAndOffsetsAreTheObjectsDataBlocks)
{
    const COSNameID k("K"), j("J"), a("A");
    // The empty name stands for the object's own class, here K.
    EXPECT_EQ(COSJITInterface::getObjectBasePointer(array, 0, kNone, false), object->getData(k));
    EXPECT_EQ(COSJITInterface::getObjectBasePointer(array, 0, j, true), object->getData(j));
    EXPECT_NE(object->getData(j), nullptr);
    // With the last argument true, a class that K does not derive from gives null. With false the
    // relation is not checked, and the answer is whatever getData gives for that class.
    EXPECT_EQ(COSJITInterface::getObjectBasePointer(array, 0, a, true), nullptr) << "unrelated, checked";
    EXPECT_EQ(COSJITInterface::getObjectBasePointer(array, 0, a, false), object->getData(a));

    // Worked out from the two classes alone, without an object, so it must fit any K object.
    const std::int64_t offset = COSJITInterface::getClassOffset(k, j);
    COSInterfaceI* instance = COSInterfaceI::from(object);
    // The offset counts bytes from the COSInterface part of the object to J's data block. The cast
    // to COSInterface* matters, because the address of another base of the same object could
    // differ.
    EXPECT_EQ(offset,
        reinterpret_cast<const char*>(instance->getDataAddress(j))
            - reinterpret_cast<const char*>(static_cast<COSInterface*>(object)));
    // 0 is the answer for an unrelated or unknown class, as the next two lines show, so a real
    // offset must differ from it.
    EXPECT_NE(offset, 0);
    EXPECT_EQ(COSJITInterface::getClassOffset(k, a), 0);
    EXPECT_EQ(COSJITInterface::getClassOffset(COSNameID("Unknown"), j), 0);
}

TEST_F(AcceleratorLayoutTest, ArrayQuestionsAndPropertyValueCopies)
{
    EXPECT_TRUE(COSJITInterface::isArrayTESK(array));
    EXPECT_TRUE(COSJITInterface::isArrayHandle(array));
    EXPECT_TRUE(COSJITInterface::isArrayHomogeneous(array, COSNameID("K")));
    // The class must match exactly; being a superclass of the element's class is not enough.
    EXPECT_FALSE(COSJITInterface::isArrayHomogeneous(array, COSNameID("J")));
    vq::ArrayListScope temporaries;
    vqArray_tag* numbers = vqCreateDoubleMatrix(1, 1, vqReal);
    // The casts give both entries one type, without which the braced list could not be looped
    // over.
    for (const vqArray_tag* other :
        { static_cast<const vqArray_tag*>(nullptr), static_cast<const vqArray_tag*>(numbers) }) {
        EXPECT_FALSE(COSJITInterface::isArrayTESK(other));
        EXPECT_FALSE(COSJITInterface::isArrayHandle(other));
        EXPECT_FALSE(COSJITInterface::isArrayHomogeneous(other, COSNameID("K")));
    }
    vqArray_tag* method = omGetMethodArray(COSNameID("K"), COSNameID("m"), false);
    ASSERT_NE(method, nullptr);
    EXPECT_FALSE(COSJITInterface::isArrayTESK(method)) << "a meta-data array";
    vqDestroyArray(method);
    // Null passes through both the copy and the destroy call.
    EXPECT_EQ(COSJITInterface::copyArrayForPropertyValue(nullptr), nullptr);
    COSJITInterface::destroyPropertyValueArray(nullptr);

    COSInterfaceI* instance = COSInterfaceI::from(object);
    // An object counts its holders in two ways. A property value holds it by the internal count
    // and ordinary handles by the external one, so a copy for a property may move the first but
    // must leave the second alone.
    const std::int32_t internal = instance->getInternalCount();
    const std::int32_t external = instance->getExternalCount();
    vqArray_tag* cell = vqCreateCellMatrix(1, 1);
    // The object sits one level down, inside a cell, so the copy has to look into nested arrays to
    // count it.
    vqSetCell(cell, 0, vqCreateSharedDataCopy(array));
    vqArray_tag* copy = COSJITInterface::copyArrayForPropertyValue(cell);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(instance->getInternalCount(), internal + 1) << "the copy holds it as a property value";
    COSJITInterface::destroyPropertyValueArray(copy);
    EXPECT_EQ(instance->getInternalCount(), internal);
    // The external count was taken before the cell got its shared copy, so sharing the array's
    // data added no holder either.
    EXPECT_EQ(instance->getExternalCount(), external);
    // The same round trip for object arrays themselves: one shares its data with the fixture's
    // array, the other is a new array around the same object.
    for (vqArray_tag* objects : { vqCreateSharedDataCopy(array), omCreateTESKScalar(object) }) {
        vqArray_tag* held = COSJITInterface::copyArrayForPropertyValue(objects);
        COSJITInterface::destroyPropertyValueArray(held);
        EXPECT_EQ(instance->getInternalCount(), internal);
        vqDestroyArray(objects);
    }
    // Checked after the loop, when the new scalar array has given back its own hold on the object.
    EXPECT_EQ(instance->getExternalCount(), external);
}

TEST_F(AcceleratorLayoutTest, FunctionsBehindOpaqueHandles)
{
    // The handle is made from the two names, and which code it stands for depends on who asks.
    const std::unique_ptr<Mfh_opaque_static> m = sim::makeOpaqueMethodHandle("K", "m");
    ASSERT_NE(m, nullptr);
    Mfh_DOVRIK_fn* found = COSJITInterface::getMFunctionFromOpaque(m.get(), nullptr);
    ASSERT_NE(found, nullptr);
    // Not just any function named m: it must be the one that K's class-file method has resolved
    // to.
    EXPECT_EQ(found, functionOf("K", "m"));

    // A private method of the caller's own class file is the one its code reaches.
    const auto ofB = code("f", typeIndexOf("B"));
    const auto ofC = code("f", typeIndexOf("C"));
    // The handle names K, but the caller belongs to B, whose private m comes first.
    Mfh_DOVRIK_fn* privateOne = COSJITInterface::getMFunctionFromOpaque(m.get(), ofB.get());
    ASSERT_NE(privateOne, nullptr);
    EXPECT_EQ(privateOne, functionOf("B", "m"));
    EXPECT_NE(privateOne, found);
    // C has no m of its own, so its code gets K's, the same as a caller without a class.
    EXPECT_EQ(COSJITInterface::getMFunctionFromOpaque(m.get(), ofC.get()), found);
    // A private method of a class described in C++ hides the class's, and is no code to hand over.
    COSGenericClass::createNewGenericClass(COSString("Warden"), &addPrivateM);
    COSClassI* warden = COSClassI::igetClass(COSNameID("Warden"), false);
    ASSERT_NE(warden, nullptr);
    warden->checkClass(true);
    const auto ofWarden = code("f", objectSystem.setTypeIdx("Warden"));
    // Must not fall back to K's m: the private one is found first and ends the search, and it has
    // no language function to give.
    EXPECT_EQ(COSJITInterface::getMFunctionFromOpaque(m.get(), ofWarden.get()), nullptr);

    // K's file has no isvalid; it comes from handle, so there is a method but no language function
    // behind it.
    const std::unique_ptr<Mfh_opaque_static> isvalid = sim::makeOpaqueMethodHandle("K", "isvalid");
    ASSERT_NE(isvalid, nullptr);
    EXPECT_EQ(COSJITInterface::getMFunctionFromOpaque(isvalid.get(), nullptr), nullptr) << "a C++ method";
    // An ordinary function is no opaque handle, so it gives null too.
    const auto plain = code("f", 0);
    EXPECT_EQ(COSJITInterface::getMFunctionFromOpaque(plain.get(), nullptr), nullptr);
    EXPECT_EQ(COSJITInterface::getMFunctionFromOpaque(nullptr, nullptr), nullptr);

    Mfh_opaque_constructor constructor(named("K"));
    EXPECT_TRUE(COSJITInterface::isConstructor(&constructor));
    EXPECT_FALSE(COSJITInterface::isConstructor(m.get()));
    EXPECT_FALSE(COSJITInterface::isConstructor(nullptr));

    // The + folder becomes the package prefix and the @ folder the class name, while the file name
    // plays no part: +pk and @K give pk.K.
    EXPECT_EQ(std::string(COSJITInterface::getClassNameFromPath("/x/+pk/@K/K.m").getText()), "pk.K");
    // A null path gives a string whose text is null.
    EXPECT_EQ(COSJITInterface::getClassNameFromPath(nullptr).getText(), nullptr);
}

TEST_F(AcceleratorQueriesTest, APackageFunctionsHandleGivesItsFunctionWhileThePackageIsThere)
{
    // The package comes from the path's folder events, as in a running environment.
    std::filesystem::create_directories(root / "cwd");
    // Moves to an empty folder, so that no package is found through the current folder.
    rusim::cd(root / "cwd");
    // Has to come before addpath below: the package is created from the event that the new folder
    // raises.
    omRegisterPathInterest(ruGetEnvironmentPath());
    write("p3/+pk/helper.m", "function helper\nend\n");
    rusim::addpath(root / "p3");
    // The last argument marks pk as a package and not a class.
    const std::unique_ptr<Mfh_opaque_static> helper = sim::makeOpaqueMethodHandle("pk", "helper", true);
    ASSERT_NE(helper, nullptr);
    Mfh_DOVRIK_fn* found = COSJITInterface::getMFunctionFromOpaque(helper.get(), nullptr);
    ASSERT_NE(found, nullptr);
    COSPackageI* pk = cosiToPackage(COSPackageI::igetPackageInterface(COSNameID("pk"), false));
    ASSERT_NE(pk, nullptr);
    // A package function is looked up as a list of methods, of which helper has one to look at
    // here.
    auto* described = dynamic_cast<MPackageFunctionInfo*>(
        cosiToMethod(pk->getFunction(COSNameID("helper"))->getMethods().nextElement()));
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(found, described->getFunction());

    // Takes the package away while the handle stays. Nothing obtained from the package, such as pk
    // or described, is used after this point.
    rusim::rmpath(root / "p3");
    ASSERT_EQ(COSPackageI::igetPackageInterface(COSNameID("pk"), false), nullptr);
    EXPECT_EQ(COSJITInterface::getMFunctionFromOpaque(helper.get(), nullptr), nullptr)
        << "a name of neither a class nor a package";
}

} // namespace
} // namespace tesk
