// Class-file classes brought up to date with their files: what keeps a class and its subclasses,
// what the updater finds, the warnings it gives, and the class it hands out.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <tesk/COSJITInterface.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/omDestroyClassTree.h"
#include "tests/classfiles/ScratchClassFileTest.h"

namespace tesk {
namespace {

class CountingAccelerator : public COSJITInterface {
public:
    void classDefinitionsChanged() override { ++notices; }
    int notices = 0;
};

constexpr const char* kClassA = "classdef A\n    properties\n        p\n    end\nend\n";
constexpr const char* kClassB = "classdef B < A\nend\n";

class ClassUpdateTest : public testsupport::ScratchClassFileTest {
protected:
    void TearDown() override
    {
        COSJITInterface::deregisterCOSJITInterface();
        ScratchClassFileTest::TearDown();
    }
    static COSClassI* find(const char* name) { return COSClassI::igetClass(COSNameID(name), false); }
};

TEST_F(ClassUpdateTest, AClassGoesWithItsSubclassesUnlessSomethingKeepsOne)
{
    enum class Hold { Nothing, ObjectOfClass, ObjectOfSubclass, LockOnClass, LockOnSubclass };
    struct Row {
        const char* what;
        Hold hold;
        bool destroyed;
    };
    const Row rows[] = {
        { "nothing", Hold::Nothing, true },
        { "an object of the class", Hold::ObjectOfClass, false },
        { "an object of the subclass", Hold::ObjectOfSubclass, false },
        { "a lock on the class", Hold::LockOnClass, false },
        { "a lock on the subclass", Hold::LockOnSubclass, false },
    };
    writeClass("A", kClassA);
    writeClass("B", kClassB);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        COSClassI* const a = load("A");
        COSClassI* const b = load("B");
        ASSERT_TRUE(a && b);
        COSInterfacePtr object;
        std::optional<ClassLocalLock> lock;
        if (row.hold == Hold::ObjectOfClass)
            object = a->createInstance();
        if (row.hold == Hold::ObjectOfSubclass)
            object = b->createInstance();
        if (row.hold == Hold::LockOnClass)
            lock.emplace(a);
        if (row.hold == Hold::LockOnSubclass)
            lock.emplace(b);
        CountingAccelerator accelerator;
        COSJITInterface::registerCOSJITInterface(&accelerator);

        EXPECT_EQ(omDestroyClassTree(a), row.destroyed);
        EXPECT_EQ(find("A") == nullptr, row.destroyed);
        EXPECT_EQ(find("B") == nullptr, row.destroyed) << "the subclass goes with the class, or neither";
        EXPECT_EQ(accelerator.notices > 0, row.destroyed);
        COSJITInterface::deregisterCOSJITInterface();
        lock.reset();
        object = nullptr;
        COSClassI::removeClass(COSNameID("B"));
        COSClassI::removeClass(COSNameID("A"));
    }
    EXPECT_FALSE(omDestroyClassTree(nullptr));
}

} // namespace
} // namespace tesk
