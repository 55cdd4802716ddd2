// A dispatcher and an expression hook that notes each text it is given, for the tests of the
// class builder.
#pragma once

#include <string>
#include <vector>

#include <tesk/teskHostHooks.h>
#include <tesk/teskMAPI.h>
#include <vq/vq.h>

#include "classfiles/MDefinedClassInfo.h"
#include "dispatcher/Mdispatcher.h"
#include "tests/support/GlobalRegistrations.h"

namespace testsupport {

class BuilderTest : public RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        evaluated().clear();
        teskSetExprToArrayFcn(&evaluate);
    }
    void TearDown() override
    {
        teskSetExprToArrayFcn(nullptr);
        RegistryTest::TearDown();
    }

    /// The texts the hook was asked to evaluate, in order.
    static std::vector<std::string>& evaluated()
    {
        static std::vector<std::string> texts;
        return texts;
    }
    /// Each text evaluates to itself, as a char array.
    static vqArray_tag* evaluate(const char* text, Mfh_DOVRIK_fn*)
    {
        evaluated().emplace_back(text);
        return vqCreateString(text);
    }

    static tesk::MDefinedClassInfo* record(const char* name)
    {
        return tesk::MDefinedClassInfo::getInfoForClassID(tesk::COSNameID(name));
    }
    static tesk::COSNameID property(const tesk::COSNameID& cls, const char* name)
    {
        return tesk::teskMAPI_NewProperty(cls, name, nullptr, nullptr, false, nullptr, nullptr);
    }
    static tesk::COSNameID method(const tesk::COSNameID& cls, const char* name)
    {
        return tesk::teskMAPI_NewMethod(
            cls, name, name, false, 0, nullptr, 0, nullptr, nullptr, nullptr, false);
    }

    mdsim::DispatcherScope scope;
};

} // namespace testsupport
