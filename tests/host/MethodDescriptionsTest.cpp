// The method table of a class: one row of texts per listed method, for built-in and class-file
// classes, through the object-array interface and with the static-or-sealed filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericMethod.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "host/teskGetMethodDescriptionsImpl.h"
#include "tests/classfiles/ScratchClassFileTest.h"
#include "vq/vqContext.h"

namespace tesk {
namespace {

struct Arg {
    const char* type;
    const char* name;
};

struct Method {
    const char* name;
    std::vector<Arg> outputs = {};
    std::vector<Arg> inputs = {};
    bool isStatic = false;
    bool sealed = false;
    bool visible = true;
    bool variableOutputs = false;
};

struct Shape {
    std::vector<Method> methods;
    const char* superclass = nullptr;
};

std::map<std::string, Shape>& shapes()
{
    static std::map<std::string, Shape> all;
    return all;
}

void addMethods(COSGenericClass*, COSClass* cls, const COSClient*)
{
    const Shape& shape = shapes()[cls->getClassID().getText()];
    if (shape.superclass)
        cls->addSuperclass(COSNameID(shape.superclass), false, 0, true);
    for (const Method& m : shape.methods) {
        COSMethodSignature* signature = COSMethodSignature::createMethodSignature();
        for (const Arg& a : m.outputs)
            signature->addOutput(COSNameID(a.type), COSString(a.name));
        for (const Arg& a : m.inputs)
            signature->addInput(COSNameID(a.type), COSString(a.name));
        if (m.variableOutputs)
            signature->setVariableOutputs();
        COSGenericMethod* method
            = COSGenericMethod::createNewGenericMethod(COSString(m.name), signature, nullptr);
        method->setStatic(m.isStatic);
        method->setSealed(m.sealed);
        method->setVisible(m.visible);
        cls->addMethod(method);
    }
}

using Row = std::vector<std::string>;

/// The method table's order is its hash table's: rows are compared as sets.
std::vector<Row> sorted(std::vector<Row> rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

class MethodDescriptionsTest : public testsupport::ScratchClassFileTest {
protected:
    static void defineClass(const char* name, Shape shape)
    {
        shapes()[name] = std::move(shape);
        COSGenericClass::createNewGenericClass(COSString(name), &addMethods);
    }

    /// The rows through slot 29, or through the filtered entry; the cells' sixth column must be
    /// empty. "<null>" alone when no table came back.
    std::vector<Row> rowsOf(const char* className, bool staticOrSealedOnly = false)
    {
        vqArray_tag* classArray = omCreateClassArray(className);
        EXPECT_NE(classArray, nullptr) << className;
        if (!classArray)
            return {};
        return rowsOfArray(classArray, staticOrSealedOnly);
    }

    std::vector<Row> rowsOfArray(const vqArray_tag* array, bool staticOrSealedOnly)
    {
        vqArray_tag* cells = nullptr;
        if (staticOrSealedOnly) {
            cells = teskGetMethodDescriptionsImpl(array, true);
        } else {
            const vqOpaqueInterface* slots = vqOpaqueKindTable(vqGetSubclass(array));
            cells = slots->getMethodDescriptions(array);
        }
        if (!cells)
            return { { "<null>" } };
        EXPECT_EQ(vqGetN(cells), 6u);
        std::vector<Row> rows;
        for (std::size_t r = 0; r < vqGetM(cells); ++r) {
            Row row;
            for (std::size_t c = 0; c < 5; ++c)
                row.push_back(vqArrayToStdString(vqGetCell(cells, r + c * vqGetM(cells))));
            EXPECT_EQ(vqGetCell(cells, r + 5 * vqGetM(cells)), nullptr) << "row " << r;
            rows.push_back(row);
        }
        vqDestroyArray(cells);
        return rows;
    }

    vq::TemporaryScope temporaries;
};

TEST_F(MethodDescriptionsTest, ABuiltInClassWritesItsArgumentTypes)
{
    defineClass("C", { { { "m", { { "any", "r" } }, { { "any", "x" }, { "double scalar", "k" } }, true } } });
    EXPECT_EQ(rowsOf("C"), (std::vector<Row> { { "Static", "r", "m", "C.m", "(x, double scalar k)" } }));
}

TEST_F(MethodDescriptionsTest, AClassFileWritesNamesOnly)
{
    writeClass("F", R"(classdef F
    methods (Static)
        function r = m(x, k)
        end
    end
    methods
        function [a, b] = two(obj)
        end
    end
end
)");
    ASSERT_TRUE(load("F"));
    EXPECT_EQ(sorted(rowsOf("F")),
        sorted({ { "Static", "r", "m", "F.m", "(x, k)" }, { "", "[a, b]", "two", "F.two", "(obj)" } }));
}

TEST_F(MethodDescriptionsTest, OutputsAreJoinedAndBracketedByCount)
{
    struct Case {
        const char* what;
        Method method;
        const char* outputs;
        const char* inputs;
    };
    const Case cases[] = {
        { "two", { "m", { { "any", "a" }, { "any", "b" } } }, "[a, b]", "" },
        { "two, one typed", { "m", { { "double", "a" }, { "any", "b" } } }, "[double a, b]", "" },
        { "one", { "m", { { "any", "r" } } }, "r", "" },
        { "one typed", { "m", { { "logical scalar", "r" } } }, "logical scalar r", "" },
        { "none", { "m", {}, { { "any", "x" } } }, "", "(x)" },
        { "variable", { "m", { { "any", "r" } }, { { "any", "varargin" } }, false, false, true, true },
            "varargout", "(varargin)" },
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "Out" + std::to_string(n++);
        defineClass(name.c_str(), { { c.method } });
        EXPECT_EQ(rowsOf(name.c_str()), (std::vector<Row> { { "", c.outputs, "m", name + ".m", c.inputs } }))
            << c.what;
    }
}

TEST_F(MethodDescriptionsTest, WhatIsListed)
{
    defineClass("Hidden", { { { "h", {}, {}, false, false, false } } });
    EXPECT_TRUE(rowsOf("Hidden").empty());

    defineClass("Base",
        { { { "plain", {}, { { "any", "obj" } } }, { "locked", {}, { { "any", "obj" } }, false, true },
            { "make", { { "any", "o" } }, {}, true } } });
    defineClass("Derived", { {}, "Base" });
    // An inherited method is named after the class that defines it.
    EXPECT_EQ(sorted(rowsOf("Derived")),
        sorted({ { "", "", "plain", "Base.plain", "(obj)" }, { "", "", "locked", "Base.locked", "(obj)" },
            { "Static", "o", "make", "Base.make", "" } }));
    // The filter keeps static and sealed methods and drops ordinary ones.
    EXPECT_EQ(sorted(rowsOf("Base", true)),
        sorted({ { "", "", "locked", "Base.locked", "(obj)" }, { "Static", "o", "make", "Base.make", "" } }));
}

TEST_F(MethodDescriptionsTest, AnObjectArrayOfAClassThatIsNotThereGivesNoTable)
{
    vqArray_tag* objects = omCreateTESKEmpty(COSNameID("NoSuchClass"));
    EXPECT_EQ(rowsOfArray(objects, false), (std::vector<Row> { { "<null>" } }));
}

} // namespace
} // namespace tesk
