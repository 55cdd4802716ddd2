// Classes and helpers shared by the tests of dot-indexing reads and writes on object arrays.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <rulo/rusim.h>
#include <tesk/COSClass.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "host/OpaqueInterfaceCallbacks.h"
#include "tests/classfiles/ClassFileFixture.h"

namespace testsupport {

/// A class with a private property, whose method "readP" a test gives a body that reads P of its
/// input; a subclass declaring its own public P; a class with a Constant, an instance property, a
/// private property and a plain stored "any" property; an enumeration whose members' values are
/// read through the class.
constexpr const char* kIndexingSuperclass = R"(classdef A < handle
    properties (Access = private)
        P
    end
    methods
        function v = readP(obj)
        end
    end
end
)";

constexpr const char* kIndexingSubclass = R"(classdef B < A
    properties
        P
    end
end
)";

constexpr const char* kIndexingPlainClass = R"(classdef C < handle
    properties (Constant)
        K = 7
    end
    properties
        X
    end
    properties (Access = private)
        S
    end
end
)";

struct DestroyArray {
    void operator()(vqArray_tag* array) const { vqDestroyArray(array); }
};
using ArrayPtr = std::unique_ptr<vqArray_tag, DestroyArray>;

/// The scalar held by a numeric array; NaN for anything else.
inline double scalarOf(const vqArray_tag* array)
{
    return array && array->isNumeric() && vqGetNumberOfElements(array) == 1 ? vqGetScalar(array)
                                                                            : std::nan("");
}

/// The indexing classes in a scratch folder on the search path, loaded and built by name.
class IndexingTest : public ClassFileTest {
protected:
    IndexingTest()
        : ClassFileTest("indexing")
    {
    }
    void SetUp() override
    {
        ClassFileTest::SetUp();
        write("A.m", kIndexingSuperclass);
        write("B.m", kIndexingSubclass);
        write("C.m", kIndexingPlainClass);
        rusim::addpath(root);
    }
    void TearDown() override
    {
        for (const char* name : { "B", "A", "C" })
            tesk::COSClassI::removeClass(tesk::COSNameID(name));
        ClassFileTest::TearDown();
    }

    /// The class of the name, its file read and the class built.
    static tesk::COSClassI* load(const char* name)
    {
        EXPECT_TRUE(omIsTESKClass(name, true)) << name;
        tesk::COSClassI* cls = tesk::COSClassI::igetClass(tesk::COSNameID(name), false);
        if (cls)
            omInitClass(cls, true);
        return cls;
    }
    /// A 1-by-1 object array of a new instance of the class.
    static ArrayPtr scalarOfNew(const char* className)
    {
        tesk::COSClassI* cls = load(className);
        if (!cls)
            return nullptr;
        ArrayPtr array(omCreateTESKScalar(cls->createInstance()));
        vqSetArrayScope(array.get(), 0);
        return array;
    }
    /// Element k's property through the object-array interface's by-name read, for the caller.
    static ArrayPtr readByName(const vqArray_tag* array, unsigned long k, const char* name)
    {
        ArrayPtr value(tesk::omGetPropertyByName(array, k, name));
        if (value)
            vqSetArrayScope(value.get(), 0);
        return value;
    }
};

} // namespace testsupport
