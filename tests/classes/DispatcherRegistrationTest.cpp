// Classes entered with the dispatcher's object systems: opaque class types, parents,
// precedences, refreshed method names, and what is undone when either side goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericMethod.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSPackage.h>
#include <vq/vqError.h>

#include "classes/COSClassI.h"
#include "classes/NoConstructClassInfo.h"
#include "classes/NoDispatcherClassInfo.h"
#include "foundation/COSPackageI.h"
#include "sim/RecordingObjectSystem.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::expectError;

using classtest::ClassRecord;
using classtest::TestClassInfo;
using Calls = std::vector<std::string>;

struct MethodShape {
    const char* name;
    bool isStatic;
};

struct ClassShape {
    std::vector<std::string> superclasses = {};
    std::vector<MethodShape> methods = {};
    bool abstract = false;
};

std::map<std::string, ClassShape>& shapes()
{
    static std::map<std::string, ClassShape> all;
    return all;
}

void addMembers(COSGenericClass*, COSClass* cls, const COSClient*)
{
    const ClassShape& shape = shapes()[cls->getClassID().getText()];
    for (const std::string& name : shape.superclasses)
        cls->addSuperclass(COSNameID(name.c_str()), false, 0, true);
    for (const MethodShape& method : shape.methods) {
        COSGenericMethod* made = COSGenericMethod::createNewGenericMethod(
            COSString(method.name), COSMethodSignature::createMethodSignature(), nullptr);
        made->setStatic(method.isStatic);
        cls->addMethod(made);
    }
}

class NamedPackageInfo : public COSPackageInfo {
public:
    explicit NamedPackageInfo(const char* name)
        : name_(name)
    {
    }
    const char* getName() override { return name_.c_str(); }
    void initializePackage(COSPackage*) override { }

private:
    std::string name_;
};

class HiddenClassInfo : public TestClassInfo, public NoDispatcherClassInfo {
public:
    using TestClassInfo::TestClassInfo;
};

class UnconstructibleClassInfo : public TestClassInfo, public NoConstructClassInfo {
public:
    using TestClassInfo::TestClassInfo;
};

/// The calls whose operation starts with one of the prefixes, in order.
Calls callsStartingWith(const sim::RecordingObjectSystem& os, const std::vector<std::string>& prefixes)
{
    Calls found;
    for (const std::string& call : os.calls())
        for (const std::string& prefix : prefixes)
            if (call.rfind(prefix, 0) == 0) {
                found.push_back(call);
                break;
            }
    return found;
}

class DispatcherRegistrationTest : public classtest::ClassTestBase {
protected:
    void TearDown() override
    {
        ClassTestBase::TearDown();
        mdsim::setObjectSystem(nullptr);
    }

    /// A class defined by calls (dotted names go into their package), not built yet.
    static COSClassI* define(const char* name, ClassShape shape = {})
    {
        shapes()[name] = std::move(shape);
        COSGenericClass* description = COSGenericClass::createNewGenericClass(COSString(name), &addMembers);
        description->setAbstract(shapes()[name].abstract);
        return COSClassI::igetClass(COSNameID(name), false);
    }
    static COSClassI* build(const char* name, ClassShape shape = {})
    {
        COSClassI* cls = define(name, std::move(shape));
        cls->checkClass(true);
        return cls;
    }
    sim::RecordingObjectSystem os;
};

TEST_F(DispatcherRegistrationTest, OnlyHandleIsNotConstructibleByName)
{
    mdsim::setObjectSystem(&os);
    COSClassI* handle = COSClassI::igetClass(COSNameID("handle"), false);
    ASSERT_NE(nullptr, handle);
    // Built before there was an object system: it registers when first asked.
    const int handleIndex = handle->getDispatcherClassID();
    build("Plain");
    build("Unfinished", { .abstract = true });

    EXPECT_EQ(
        (Calls { "addOpaqueClass(handle,0)", "addOpaqueClass(Plain,1)", "addOpaqueClass(Unfinished,1)" }),
        os.callsOf("addOpaqueClass"));
    EXPECT_FALSE(os.isConstructible("handle"));
    EXPECT_TRUE(os.isConstructible("Plain"));
    EXPECT_TRUE(os.isConstructible("Unfinished"));
    EXPECT_EQ(os.getTypeIdx("handle"), handleIndex);
    EXPECT_NE(0, handleIndex);
    EXPECT_EQ((std::vector<Mobject_system*> { &os }), handle->getDispatcherInfo().getObjectSystems());
}

TEST_F(DispatcherRegistrationTest, StaticMethodsRefreshTheNameTheirClassQualifies)
{
    mdsim::DispatcherScope scope;
    Mdispatcher& dispatcher = scope.dispatcher();
    mdsim::setObjectSystem(&os);
    COSPackageI::iaddPackage(new NamedPackageInfo("p"));

    auto refreshedBy = [&](const char* name, ClassShape shape) {
        std::size_t const before = mdsim::clearedFuncidxTuples(dispatcher).size();
        build(name, std::move(shape));
        std::vector<int> const& cleared = mdsim::clearedFuncidxTuples(dispatcher);
        Calls names;
        for (std::size_t i = before; i < cleared.size(); ++i)
            names.push_back(dispatcher.get_hfuncname(cleared[i]));
        return names;
    };
    auto contains = [](const Calls& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };

    const Calls ofStatic = refreshedBy("p.C", { .methods = { { "m", true } } });
    EXPECT_TRUE(contains(ofStatic, "p.C.m"));
    EXPECT_FALSE(contains(ofStatic, "m"));
    const Calls ofOrdinary = refreshedBy("p.D", { .methods = { { "m", false } } });
    EXPECT_TRUE(contains(ofOrdinary, "m"));
    EXPECT_FALSE(contains(ofOrdinary, "p.D.m"));
    // An inherited static method is named by the class that defines it.
    const Calls ofSubclass = refreshedBy("p.E", { .superclasses = { "p.C" } });
    EXPECT_TRUE(contains(ofSubclass, "p.C.m"));
    EXPECT_FALSE(contains(ofSubclass, "p.E.m"));
}

TEST_F(DispatcherRegistrationTest, ObjectSystemThatWentIsNotTouchedByTheClass)
{
    auto first = std::make_unique<sim::RecordingObjectSystem>();
    auto second = std::make_unique<sim::RecordingObjectSystem>();
    mdsim::setObjectSystem(first.get());
    COSClassI* cls = build("Outliving");
    mdsim::setObjectSystem(second.get());
    cls->getDispatcherClassID();
    cls->getDispatcherClassID(); // once per object system
    EXPECT_EQ((Calls { "addOpaqueClass(Outliving,1)" }), second->callsOf("addOpaqueClass"));
    ASSERT_EQ((std::vector<Mobject_system*> { first.get(), second.get() }),
        cls->getDispatcherInfo().getObjectSystems());

    // A registration made twice with one object system forgets it whole.
    auto twice = std::make_unique<DispatcherClassInfo>();
    twice->setClass(cls);
    twice->registerWithDispatcher(first.get());
    twice->registerWithDispatcher(first.get());

    first.reset();
    EXPECT_EQ((std::vector<Mobject_system*> { second.get() }), cls->getDispatcherInfo().getObjectSystems());
    EXPECT_TRUE(twice->getObjectSystems().empty());
    twice.reset();

    // The class leaves the object system that is still there; the freed one is not reached.
    COSClassI::removeClass(COSNameID("Outliving"));
    EXPECT_EQ((Calls { "eraseOpaqueClass(Outliving)" }), second->callsOf("eraseOpaqueClass"));
    EXPECT_FALSE(second->isOpaqueClass("Outliving"));
    // Nor does the object system reach the class it no longer lists.
    second.reset();
}

TEST_F(DispatcherRegistrationTest, ClassMarkedForNoDispatcherIsNeverRegistered)
{
    ClassRecord record;
    COSClassI* cls = addGlobal(new HiddenClassInfo("Hidden", &record));
    EXPECT_EQ(DispatcherClassInfo::kOpaqueTypeIdx, cls->getDispatcherClassID());

    mdsim::setObjectSystem(&os);
    EXPECT_EQ(0, cls->getDispatcherClassID()); // before the build
    cls->checkClass(true);
    const int index = os.addOtherType("Hidden");
    EXPECT_EQ(index, cls->getDispatcherClassID());

    DispatcherClassInfo registration;
    registration.setClass(cls);
    registration.registerWithDispatcher(&os);
    EXPECT_TRUE(registration.getObjectSystems().empty());
    EXPECT_TRUE(cls->getDispatcherInfo().getObjectSystems().empty());
    EXPECT_TRUE(callsStartingWith(os, { "addOpaque", "setSuperiorTo" }).empty());
    EXPECT_TRUE(os.callsOf("eraseOpaqueClass").empty());
}

TEST_F(DispatcherRegistrationTest, ClassNotBuiltYetEntersItsNameOnly)
{
    mdsim::setObjectSystem(&os);
    ClassRecord early, fixed;
    COSClassI* cls = addGlobal(new TestClassInfo("Early", &early));
    COSClassI* unconstructible = addGlobal(new UnconstructibleClassInfo("Fixed", &fixed));
    ASSERT_FALSE(cls->isInitialized());

    const int index = cls->getDispatcherClassID();
    unconstructible->getDispatcherClassID();
    EXPECT_EQ(os.getTypeIdx("Early"), index);
    EXPECT_NE(0, index);
    EXPECT_EQ((Calls { "addOpaqueClass(Early,1)", "addOpaqueClass(Fixed,0)" }), os.callsOf("addOpaqueClass"));
    EXPECT_TRUE(cls->getDispatcherInfo().getObjectSystems().empty());

    // The build registers in full, once.
    cls->checkClass(true);
    cls->getDispatcherClassID();
    EXPECT_EQ(index, cls->getDispatcherClassID());
    EXPECT_EQ((Calls { "addOpaqueClass(Early,1)", "addOpaqueClass(Fixed,0)", "addOpaqueClass(Early,1)" }),
        os.callsOf("addOpaqueClass"));
    EXPECT_EQ((std::vector<Mobject_system*> { &os }), cls->getDispatcherInfo().getObjectSystems());
}

TEST_F(DispatcherRegistrationTest, ParentsRegisterFirstAndARefusedOneEndsTheParents)
{
    struct Row {
        const char* label;
        const char* refused; // a name the object system holds for another kind of type
        Calls calls;
    };
    const Row rows[] = {
        { "none", nullptr,
            { "addOpaqueClass(C0,1)", "addOpaqueClass(A0,1)", "addOpaqueParent(C0,A0)",
                "addOpaqueClass(B0,1)", "addOpaqueParent(C0,B0)" } },
        { "first", "A1", { "addOpaqueClass(C1,1)", "addOpaqueClass(A1,1)" } },
        { "second", "B2",
            { "addOpaqueClass(C2,1)", "addOpaqueClass(A2,1)", "addOpaqueParent(C2,A2)",
                "addOpaqueClass(B2,1)" } },
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        std::string const n = std::to_string(i);
        std::string const a = "A" + n, b = "B" + n, c = "C" + n, low = "Low" + n;
        // The superclasses were built while there was no object system; the
        // precedences are set whatever became of them.
        build(a.c_str());
        build(b.c_str());
        sim::RecordingObjectSystem local;
        mdsim::setObjectSystem(&local);
        if (row.refused)
            local.addOtherType(row.refused);
        COSClassI* cls = define(c.c_str(), { .superclasses = { a, b } });
        cls->setInferiorClasses({ COSNameID(low.c_str()) });
        cls->checkClass(true);

        EXPECT_EQ(row.calls, callsStartingWith(local, { "addOpaque" })) << row.label;
        EXPECT_EQ(1, local.precedence(local.getTypeIdx(c.c_str()), local.getTypeIdx(low.c_str())))
            << row.label;
        // A superclass the object system refused is not counted as registered there.
        if (row.refused) {
            EXPECT_TRUE(COSClassI::igetClass(COSNameID(row.refused), false)
                            ->getDispatcherInfo()
                            .getObjectSystems()
                            .empty())
                << row.label;
        }
        mdsim::setObjectSystem(nullptr);
        COSClassI::removeClass(COSNameID(c.c_str()));
        COSClassI::removeClass(COSNameID(a.c_str()));
        COSClassI::removeClass(COSNameID(b.c_str()));
    }
}

TEST_F(DispatcherRegistrationTest, DestroyedClassClearsItsPrecedencesAndLeaves)
{
    mdsim::setObjectSystem(&os);
    COSClassI* cls = define("Top");
    cls->setInferiorClasses({ COSNameID("Low"), COSNameID("Lower") });
    cls->checkClass(true);
    const int top = os.getTypeIdx("Top"), low = os.getTypeIdx("Low"), lower = os.getTypeIdx("Lower");
    ASSERT_EQ(1, os.precedence(top, low));
    ASSERT_EQ(1, os.precedence(top, lower));
    os.clearCalls();

    COSClassI::removeClass(COSNameID("Top"));
    const Calls expected { "clearInferiorPrecedence(" + std::to_string(low) + "," + std::to_string(top) + ")",
        "clearInferiorPrecedence(" + std::to_string(lower) + "," + std::to_string(top) + ")",
        "eraseOpaqueClass(Top)" };
    EXPECT_EQ(expected, callsStartingWith(os, { "clear", "erase" }));
    EXPECT_EQ(0, os.precedence(top, low));
    EXPECT_EQ(0, os.precedence(top, lower));
}

TEST_F(DispatcherRegistrationTest, NameTheObjectSystemHoldsForAnotherTypeFailsTheBuild)
{
    mdsim::setObjectSystem(&os);
    os.addOtherType("Taken");
    COSClassI* cls = define("Taken");
    expectError<vq::ArrayException>(DOVRIK::dispatcher::InvalidObjtagReuse().getName(),
        "The type 'Taken' is already in use by another kind of class.", [&] { cls->checkClass(true); });
    // The failed class is removed by its own class ID, which goes with it; the
    // object system still hears the name.
    EXPECT_EQ(nullptr, COSClassI::igetClass(COSNameID("Taken"), false));
    EXPECT_EQ((Calls { "eraseOpaqueClass(Taken)" }), os.callsOf("eraseOpaqueClass"));
}

} // namespace
} // namespace tesk
