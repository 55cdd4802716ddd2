// A class-file class when the dispatcher unloads its file's module: it goes at once unless an
// object keeps it, and a class that stays calls its methods' code as the file now has it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <tesk/COSMethodInfo.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
#include "platform/sim/ExpressionEvaluator.h"
#include "tests/classfiles/ScratchClassFileTest.h"

namespace fs = std::filesystem;

namespace tesk {
namespace {

constexpr const char* kClassC = "classdef C\n    properties\n        p\n    end\nend\n";
constexpr const char* kClassCWithQ = "classdef C\n    properties\n        p\n        q\n    end\nend\n";

class ClassUnloadTest : public testsupport::ScratchClassFileTest {
protected:
    static COSClassI* find(const char* name) { return COSClassI::igetClass(COSNameID(name), false); }
    static Mlm_DOVRIK_fn* moduleOf(COSClassI* cls)
    {
        return omGetMDefinedClassInfo(cls)->getLookupEnv().getLoadModule();
    }
    static bool hasProperty(COSClassI* cls, const char* name)
    {
        if (cls)
            omInitClass(cls, true);
        return cls && cls->getProperty(COSNameID(name)) != nullptr;
    }
};

TEST_F(ClassUnloadTest, TheClassGoesAtOnceUnlessAnObjectKeepsItMarked)
{
    for (const bool objectAlive : { false, true }) {
        SCOPED_TRACE(objectAlive ? "object alive" : "no object");
        writeClass("C", kClassC);
        COSClassI* const c = load("C");
        ASSERT_NE(c, nullptr);
        Mlm_DOVRIK_fn* const module = moduleOf(c);
        ASSERT_NE(module, nullptr);
        COSInterfacePtr object = objectAlive ? c->createInstance() : nullptr;

        module->unload();
        EXPECT_EQ(module->get_state(), kModuleNotLoaded);
        EXPECT_EQ(find("C") != nullptr, objectAlive);
        if (objectAlive) {
            EXPECT_TRUE(ClassUpdater(COSNameID("C")).needToUpdate()) << "kept, and marked for a check";
            EXPECT_FALSE(module->has_client(omGetMDefinedClassInfo(c))) << "left the module's set";
        }
        object = nullptr;

        // The file is read afresh, also once the object let the class go.
        write("C.m", kClassCWithQ);
        fs::last_write_time(root / "C.m", fs::last_write_time(root / "C.m") + std::chrono::seconds(1));
        EXPECT_TRUE(omIsTESKClass("C", true));
        COSClassI* const rebuilt = load("C");
        EXPECT_TRUE(hasProperty(rebuilt, "q"));
        EXPECT_TRUE(hasProperty(rebuilt, "p"));
        EXPECT_EQ(moduleOf(rebuilt), module) << "one module per file, also across an unload";
        COSClassI::removeClass(COSNameID("C"));
    }
}

// Guards against a kept class calling a local function of the module's old reading: the
// module drops its local functions when it unloads.
TEST_F(ClassUnloadTest, AKeptClassCallsTheLocalFunctionOfTheFileReadAgain)
{
    int calls = 0;
    simclassfile::registerBody("C/m", [&](int, vqArray_tag** outs, int, vqArray_tag**) {
        ++calls;
        outs[0] = number(calls);
    });
    writeClass("C", "classdef C\n    methods\n        function r = m(a)\n        end\n    end\nend\n");
    COSClassI* const c = load("C");
    ASSERT_NE(c, nullptr);
    COSMethodInfo* m = nullptr;
    for (COSIterator methods = c->getMethods(); methods.hasMoreElements();) {
        COSMethodInfo* info = cosiToMethod(methods.nextElement());
        if (info && std::string(info->getName()) == "m")
            m = info;
    }
    ASSERT_NE(m, nullptr);
    const COSInterfacePtr object = c->createInstance();
    const auto call = [&] {
        vq::TemporaryScope temporaries;
        COSValue in(number(1));
        COSValue out[1];
        int outputCount = 1;
        m->invoke(nullptr, outputCount, out, 1, &in);
    };
    call();
    moduleOf(c)->unload();
    ASSERT_EQ(find("C"), c);
    call();
    EXPECT_EQ(calls, 2);
}

} // namespace
} // namespace tesk
