// The method table of a class: which definitions of each name a class sees,
// the overriding, sealed, access and ambiguity errors, and the method queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericMethod.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/InheritedMethodInfo.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/support/GlobalRegistrations.h"

namespace {

using namespace tesk;
namespace keys = component_DOVRIK::catalog_class;

constexpr MemberAccess kPub = kPublicAccess;
constexpr MemberAccess kProt = kProtectedAccess;
constexpr MemberAccess kPriv = kPrivateAccess;
constexpr MemberAccess kListed = kListedClassesAccess;

struct MethodShape {
    const char* name = nullptr;
    MemberAccess access = kPub;
    bool sealed = false;
    bool abstract = false;
    /// Listed-classes access admits these classes.
    std::vector<std::string> granted = {};
    /// An implicit default method, which yields to a real definition.
    bool implicit = false;
};

struct ClassShape {
    std::vector<std::string> superclasses = {};
    std::vector<MethodShape> methods = {};
};

std::map<std::string, ClassShape>& shapes()
{
    static std::map<std::string, ClassShape> all;
    return all;
}

COSMethodSignature* oneInput()
{
    COSMethodSignature* signature = COSMethodSignature::createMethodSignature();
    signature->addInput(COSNameID("any"));
    return signature;
}

class ImplicitMethod : public InheritedMethodInfo {
public:
    explicit ImplicitMethod(const char* name)
        : name_(name)
        , signature_(oneInput())
    {
    }
    ~ImplicitMethod() override { delete signature_; }
    const char* getName() const override { return name_.c_str(); }
    COSMethodSignature* getMethodSignature() const override { return signature_; }
    void invoke(const COSClient*, int&, COSValue*, int, const COSValue*) const override { }

private:
    std::string name_;
    COSMethodSignature* signature_;
};

COSMethodInfo* makeMethod(const MethodShape& shape)
{
    if (shape.implicit)
        return new ImplicitMethod(shape.name);
    COSGenericMethod* method
        = COSGenericMethod::createNewGenericMethod(COSString(shape.name), oneInput(), nullptr);
    ExtendedMemberAccess access(shape.access);
    for (const std::string& name : shape.granted)
        access.grantedClasses.insert(COSNameID(name.c_str()));
    method->setExtendedAccess(access);
    method->setMemberAccess(shape.access);
    method->setSealed(shape.sealed);
    method->setAbstract(shape.abstract);
    return method;
}

void addMembers(COSGenericClass* description, COSClass* cls, const COSClient*)
{
    const ClassShape& shape = shapes()[description->getName()];
    for (const std::string& name : shape.superclasses)
        cls->addSuperclass(COSNameID(name.c_str()), false, 0, true);
    for (const MethodShape& method : shape.methods)
        cls->addMethod(makeMethod(method));
}

using Definitions = std::vector<std::pair<const char*, ClassShape>>;

void defineAll(const Definitions& definitions)
{
    for (const auto& [name, shape] : definitions) {
        shapes()[name] = shape;
        COSGenericClass::createNewGenericClass(COSString(name), &addMembers);
    }
}

using classtest::buildError;
using classtest::classOf;

/// The defining classes of the entries of a list, in order.
std::vector<std::string> owners(COSMethodList* list)
{
    std::vector<std::string> names;
    EXPECT_NE(list, nullptr);
    if (!list)
        return names;
    for (COSIterator it = list->getMethods(); it.hasMoreElements();) {
        COSInterfacePtr method = it.nextElement();
        COSClassI* owner = cosiClassOfMember(method);
        names.push_back(owner ? owner->getName() : "?");
    }
    return names;
}

/// "owner.name" of every meta object an iterator yields.
/// The class object gives every class some methods of its own (newarray,
/// empty, transpose and the like); the walks below leave them out, so that
/// they see only what the definitions added.
bool isGivenByTheClass(COSMethodInfo* method)
{
    return (dynamic_cast<InheritedMethodInfo*>(method) && !dynamic_cast<ImplicitMethod*>(method))
        || dynamic_cast<StandardStaticMethod*>(method);
}

bool isGivenByTheClass(COSInterface* member)
{
    return isGivenByTheClass(cosiToMethod(member));
}

std::vector<std::string> qualified(COSIterator it)
{
    std::vector<std::string> names;
    while (it.hasMoreElements()) {
        COSInterfacePtr method = it.nextElement();
        if (isGivenByTheClass(method))
            continue;
        COSClassI* owner = cosiClassOfMember(method);
        names.push_back(std::string(owner ? owner->getName() : "?") + "." + cosiToMethod(method)->getName());
    }
    return names;
}

template <typename T>
class Collect : public COSVisitor<T> {
public:
    void visit(T member) override
    {
        if (!isGivenByTheClass(member))
            seen.push_back(member);
    }
    std::vector<T> seen;
};

class MethodTableTest : public testsupport::RegistryTest { };

struct FailureCase {
    const char* label;
    Definitions definitions;
    std::string expectedID;
    std::string expectedMessage;
};

class MethodTableFailureTest : public MethodTableTest, public ::testing::WithParamInterface<FailureCase> { };

std::vector<FailureCase> failures()
{
    return {
        { "OverridesSealed",
            { { "B", { {}, { { "foo", kPub, true } } } }, { "C", { { "B" }, { { "foo" } } } } },
            keys::key_methodOverrideSealed().getName(),
            "The method 'foo' in class 'C' overrides a sealed method of class 'B'." },
        { "NarrowsPublicToProtected",
            { { "B", { {}, { { "foo" } } } }, { "C", { { "B" }, { { "foo", kProt } } } } },
            keys::key_methodOverrideAccess().getName(),
            "The method 'foo' in class 'C' cannot change the access of the method it overrides in class "
            "'B'." },
        { "ListedClassesWithoutBeingOne",
            { { "D", {} }, { "B", { {}, { { "foo", kListed, false, false, { "D" } } } } },
                { "C", { { "B" }, { { "foo", kListed, false, false, { "D" } } } } } },
            keys::key_MethodOverrideWithoutAccess().getName(),
            "Class 'C' cannot override the method 'foo': class 'B' does not grant it access." },
        { "ListedClassesWithAnotherAccess",
            { { "D", {} }, { "B", { {}, { { "foo", kListed, false, false, { "D" } } } } },
                { "C", { { "B" }, { { "foo" } } } } },
            keys::key_methodOverrideAccess().getName(),
            "The method 'foo' in class 'C' cannot change the access of the method it overrides in class "
            "'B'." },
        { "UnrelatedConcreteSuperclasses",
            { { "A", { {}, { { "foo" } } } }, { "B", { {}, { { "foo" } } } }, { "C", { { "A", "B" }, {} } } },
            keys::key_methodAmbiguous().getName(),
            "The method 'foo' of class 'C' is defined by more than one superclass." },
    };
}

TEST_P(MethodTableFailureTest, BuildFailsWithTheRuleBroken)
{
    defineAll(GetParam().definitions);
    auto [id, message] = buildError("C");
    EXPECT_EQ(id, GetParam().expectedID);
    EXPECT_EQ(message, GetParam().expectedMessage);
}

INSTANTIATE_TEST_SUITE_P(Rules, MethodTableFailureTest, ::testing::ValuesIn(failures()),
    [](const auto& row) { return std::string(row.param.label); });

TEST_F(MethodTableTest, OverridingDefinitionHidesTheSuperclassOneFromEveryList)
{
    defineAll({ { "B", { {}, { { "foo" } } } }, { "C", { { "B" }, { { "foo" } } } } });
    COSClassI* c = classOf("C");
    ASSERT_EQ(buildError("C").first, "");
    const COSNameID foo("foo");
    using Names = std::vector<std::string>;
    EXPECT_EQ(owners(c->getMethod(foo)), Names { "C" });
    EXPECT_EQ(owners(c->getAnyPublicMethod(foo)), Names { "C" });
    EXPECT_EQ(owners(c->getAnyProtectedMethod(foo)), Names { "C" });
    EXPECT_EQ(owners(c->getAnyMethod(foo)), Names { "C" });

    // Every definition is visited, the overridden one included; the visible
    // walk sees only what the accessible lists hold.
    Collect<COSMethodInfo*> all;
    c->applyToAllMethods(&all);
    EXPECT_EQ(all.seen.size(), 2u);
    Collect<COSInterface*> visible;
    c->applyToAllVisibleMethods(&visible);
    ASSERT_EQ(visible.seen.size(), 1u);
    EXPECT_STREQ(cosiClassOfMember(visible.seen[0])->getName(), "C");
    Collect<COSMethodInfo*> visibleInfos;
    c->applyToAllVisibleMethods(&visibleInfos);
    ASSERT_EQ(visibleInfos.seen.size(), 1u);
    EXPECT_EQ(visibleInfos.seen[0], cosiToMethod(visible.seen[0]));
}

struct BuildCase {
    const char* label;
    Definitions definitions;
    /// The defining classes of C's accessible definitions of foo.
    std::vector<std::string> accessibleFoo;
};

class MethodTableBuildTest : public MethodTableTest, public ::testing::WithParamInterface<BuildCase> { };

std::vector<BuildCase> builds()
{
    return {
        { "PrivateSealedIsNoBarrier",
            { { "B", { {}, { { "foo", kPriv, true } } } }, { "C", { { "B" }, { { "foo" } } } } }, { "C" } },
        { "UnrelatedAbstractYieldsToConcrete",
            { { "A", { {}, { { "foo", kPub, false, true } } } }, { "B", { {}, { { "foo" } } } },
                { "C", { { "A", "B" }, {} } } },
            { "B" } },
        { "ImplicitVisitedLast",
            { { "A", { {}, { { "foo" } } } }, { "B", { {}, { { "foo", kPub, false, false, {}, true } } } },
                { "C", { { "A", "B" }, {} } } },
            { "A" } },
        { "ImplicitVisitedFirst",
            { { "A", { {}, { { "foo" } } } }, { "B", { {}, { { "foo", kPub, false, false, {}, true } } } },
                { "C", { { "B", "A" }, {} } } },
            { "A" } },
        { "ListedClassesOverriddenByAGrantedSubclass",
            { { "D", {} }, { "B", { {}, { { "foo", kListed, false, false, { "D" } } } } },
                { "C", { { "B", "D" }, { { "foo", kListed, false, false, { "D" } } } } } },
            { "C" } },
    };
}

TEST_P(MethodTableBuildTest, ClassBuildsWithTheRightDefinitionVisible)
{
    defineAll(GetParam().definitions);
    ASSERT_EQ(buildError("C"), (std::pair<std::string, std::string> {}));
    EXPECT_EQ(owners(classOf("C")->getAnyMethod(COSNameID("foo"))), GetParam().accessibleFoo);
}

INSTANTIATE_TEST_SUITE_P(Rules, MethodTableBuildTest, ::testing::ValuesIn(builds()),
    [](const auto& row) { return std::string(row.param.label); });

TEST_F(MethodTableTest, DeleteMethodsOfUnrelatedSuperclassesDoNotConflict)
{
    defineAll({ { "A", { {}, { { "delete" } } } }, { "B", { {}, { { "delete" } } } },
        { "C", { { "A", "B" }, {} } } });
    EXPECT_EQ(buildError("C").first, "");
}

TEST_F(MethodTableTest, SuperclassConstructorIsNotInherited)
{
    defineAll({ { "B", { {}, { { "B" }, { "run" } } } }, { "C", { { "B" }, {} } } });
    COSClassI* b = classOf("B");
    COSClassI* c = classOf("C");
    ASSERT_EQ(buildError("C").first, "");
    EXPECT_EQ(owners(b->getConstructor()), std::vector<std::string> { "B" });
    EXPECT_TRUE(owners(c->getAnyMethod(COSNameID("B"))).empty());
    EXPECT_TRUE(owners(c->getConstructor()).empty());
    EXPECT_EQ(owners(c->getAnyMethod(COSNameID("run"))), std::vector<std::string> { "B" });
}

TEST_F(MethodTableTest, LookupsOfUnknownAndInheritedNames)
{
    defineAll({ { "B", { {}, { { "foo" } } } }, { "C", { { "B" }, {} } } });
    COSClassI* c = classOf("C");
    ASSERT_EQ(buildError("C").first, "");
    // Unknown names answer the table's default record: empty, the same list
    // for every name, and untouched by the definitions added to other names.
    COSMethodList* nope = c->getAnyMethod(COSNameID("nope"));
    EXPECT_TRUE(owners(nope).empty());
    EXPECT_EQ(c->getAnyMethod(COSNameID("other")), nope);
    EXPECT_TRUE(owners(c->getAnyPublicMethod(COSNameID("nope"))).empty());
    EXPECT_TRUE(qualified(c->getAllMethods(false)) == std::vector<std::string> { "B.foo" });

    EXPECT_TRUE(owners(c->getMethod(COSNameID("foo"))).empty());
    EXPECT_EQ(owners(c->getAnyMethod(COSNameID("foo"))), std::vector<std::string> { "B" });
}

TEST_F(MethodTableTest, AllMethodsByVisibility)
{
    defineAll({ { "B", { {}, { { "pub" }, { "prot", kProt }, { "priv", kPriv }, { "over" } } } },
        { "C", { { "B" }, { { "mine", kPriv }, { "mineProt", kProt }, { "over" } } } } });
    ASSERT_EQ(buildError("C").first, "");
    auto sorted = [](std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    };
    COSClassI* c = classOf("C");
    EXPECT_EQ(sorted(qualified(c->getAllMethods(true))), (std::vector<std::string> { "B.pub", "C.over" }));
    EXPECT_EQ(sorted(qualified(c->getAllMethods(false))),
        (std::vector<std::string> { "B.prot", "B.pub", "C.mine", "C.mineProt", "C.over" }));
    // The own definitions hold every access level.
    EXPECT_EQ(owners(c->getMethod(COSNameID("mine"))), std::vector<std::string> { "C" });
    EXPECT_EQ(owners(c->getAnyProtectedMethod(COSNameID("mineProt"))), std::vector<std::string> { "C" });
    EXPECT_TRUE(owners(c->getAnyPublicMethod(COSNameID("mineProt"))).empty());
}

TEST_F(MethodTableTest, OnlyAVisibleAbstractMethodMakesTheClassAbstract)
{
    defineAll({ { "Open", { {}, { { "foo", kPub, false, true } } } },
        { "Hidden", { {}, { { "foo", kPriv, false, true } } } }, { "Done", { { "Open" }, { { "foo" } } } } });
    EXPECT_TRUE(classOf("Open")->isAbstract());
    EXPECT_FALSE(classOf("Hidden")->isAbstract());
    EXPECT_FALSE(classOf("Done")->isAbstract());
}

TEST_F(MethodTableTest, ProtectedMethodMatching)
{
    // A defines foo protected and bar public; B and C derive from A, E from B.
    defineAll({ { "A", { {}, { { "foo", kProt }, { "bar" } } } }, { "B", { { "A" }, {} } },
        { "C", { { "A" }, {} } }, { "E", { { "B" }, {} } }, { "X", {} } });
    COSClassI* b = classOf("B");
    std::unique_ptr<COSMethodInfo> candidate(makeMethod({ "foo", kProt }));
    std::unique_ptr<COSMethodInfo> other(makeMethod({ "bar" }));
    EXPECT_TRUE(b->hasMatchingProtectedMethod(COSNameID("foo"), classOf("C"), candidate.get()));
    EXPECT_TRUE(classOf("E")->hasMatchingProtectedMethod(COSNameID("foo"), classOf("C"), candidate.get()));
    EXPECT_FALSE(b->hasMatchingProtectedMethod(COSNameID("foo"), classOf("X"), candidate.get()));
    EXPECT_FALSE(b->hasMatchingProtectedMethod(COSNameID("bar"), classOf("C"), other.get()));
}

TEST_F(MethodTableTest, ProtectedMethodMatchingThroughASuperclassOfTheDefiningClass)
{
    // K sees P's foo, which overrides S's; T derives from S but not from P.
    defineAll({ { "S", { {}, { { "foo", kProt } } } }, { "P", { { "S" }, { { "foo", kProt } } } },
        { "K", { { "P" }, {} } }, { "T", { { "S" }, {} } } });
    std::unique_ptr<COSMethodInfo> candidate(makeMethod({ "foo", kProt }));
    EXPECT_EQ(owners(classOf("K")->getAnyMethod(COSNameID("foo"))), std::vector<std::string> { "P" });
    EXPECT_TRUE(classOf("K")->hasMatchingProtectedMethod(COSNameID("foo"), classOf("T"), candidate.get()));
}

TEST(MethodListTest, CopiesShareOneStorage)
{
    COSMethodListI three(3);
    std::vector<COSInterfacePtr> entries;
    for (COSIterator it = three.getMethods(); it.hasMoreElements();)
        entries.push_back(it.nextElement());
    ASSERT_EQ(entries.size(), 3u);
    for (const COSInterfacePtr& entry : entries)
        EXPECT_EQ(static_cast<COSInterface*>(entry), nullptr);

    COSMethodListI list;
    COSMethodListI copy(list);
    COSMethodListI assigned(2);
    assigned = list;
    list.append(nullptr);
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_EQ(assigned.size(), 1u);
    EXPECT_TRUE(assigned.sharesStorageWith(copy));
    EXPECT_FALSE(COSMethodListI().sharesStorageWith(list));
}

} // namespace
