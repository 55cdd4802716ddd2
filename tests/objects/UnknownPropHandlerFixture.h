// Classes for the name/value pair tests: the class that takes unknown property names, a class
// derived from it, and classes that take none, built from the member shapes of the property tests.
#pragma once

#include <tesk/COSGenericClass.h>

#include "foundation/COSPackageI.h"
#include "foundation/NamedPackageInfo.h"
#include "tests/classes/PropertyTestSupport.h"

namespace pvtest {

inline constexpr const char* kUnknownPropHandler = "internal.dovrik.class.UnknownPropHandler";

class UnknownPropHandlerFixture : public proptest::PropertyTestBase {
protected:
    void SetUp() override
    {
        PropertyTestBase::SetUp();
        // Under its full name. A class entered without a package under a dotted name is not
        // found by name as a superclass, so the test enters the package part as a package.
        tesk::COSPackageI::iaddPackage(new tesk::NamedPackageInfo("internal.dovrik.class"));
        defineHandle(kUnknownPropHandler, {});
    }

    /// A handle class of the shape.
    static void defineHandle(const char* name, proptest::ClassShape shape)
    {
        define(name, std::move(shape))->setHandleClass(true);
    }
};

} // namespace pvtest
