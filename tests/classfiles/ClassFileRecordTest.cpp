// Class files on the search path read into their records when their modules load: every
// construct in file order, the file's local functions, and what a file that cannot be read
// leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
#include "dispatcher/Mdispatcher.h"
#include "foundation/NamedPackages.h"
#include "rulo/rusim.h"
#include "tests/classfiles/ClassFileFixture.h"
#include "tests/support/ExpectError.h"
#include "vq/vq.h"

namespace fs = std::filesystem;

namespace tesk {
namespace {

using testsupport::expectError;

// The text packs in the awkward cases. Tags holds commas inside quotes and brackets that must not
// split the attribute list, Description calls a function defined after the class, "Tag =" has a
// default with no text, and external is a signature without a body.
constexpr const char* kRect
    = R"(classdef (Sealed, Tags = {'a, b', [1, 2]}, Description = label()) Rect < handle & geo.Shape

    properties (SetAccess = private, Hidden)
        Width : double = 1
        Tag =
        Height
    end
    methods
        function r = Rect(w, h)
            r.Width = w;
        end
        function [a, p] = measure(r)
        end
        function v = get.Height(r)
        end
        s = external(r, x)
    end
    methods (Static)
        function make
        end
    end
    events (ListenAccess = protected)
        Resized
    end
    enumeration
        Small (1, 2)
        Large
    end
end
function t = label
end
)";

// Gives an unset name a visible mark, so that a comparison can tell it from a missing word.
std::string text(const COSNameID& name)
{
    return name.getText() ? name.getText() : "<empty>";
}

// Keeps an empty text apart from none at all: the default of Tag shows as '' and that of Height,
// which has no "=", as <null>.
std::string text(const COSString& string)
{
    return string.getText() ? "'" + std::string(string.getText()) + "'" : "<null>";
}

// Joins with single spaces; an empty list gives an empty string, as for the inputs of make.
std::string names(const std::vector<COSNameID>& list)
{
    std::string result;
    for (const COSNameID& name : list)
        result += (result.empty() ? "" : " ") + text(name);
    return result;
}

// An attribute list as name=value pairs, values shown by class and, for texts and scalars, value.
std::string pairs(const AVPairList& list)
{
    std::string result;
    for (const AVPair& pair : list) {
        const vqArray_tag* v = pair.getValue();
        // The class name is the fallback for values that none of the branches below covers, such
        // as a numeric array or a logical with several elements.
        std::string shown = vqGetClassName(v);
        if (v->classID() == vqCharClass)
            shown = "'" + vqArrayToStdString(v) + "'";
        else if (v->classID() == vqLogicalClass && vqGetNumberOfElements(v) == 1)
            shown = vqGetLogicals(v)[0] ? "true" : "false";
        else if (v->classID() == vqCellClass)
            shown = "cell of " + std::to_string(vqGetNumberOfElements(v));
        result += (result.empty() ? "" : ", ") + std::string(pair.getName().getText()) + "=" + shown;
    }
    return result;
}

// Tests either find a class file through the path or load its module straight from the file; both
// ways end in the same reading of the file into a record.
class ClassFileRecordTest : public testsupport::ClassFileTest {
protected:
    ClassFileRecordTest()
        : ClassFileTest("classfile")
    {
    }
    void SetUp() override
    {
        ClassFileTest::SetUp();
        // The package geo is fetched before a test reads geo.Rect, the class that lives in it.
        getGlobalPackage("geo");
    }
    void TearDown() override
    {
        // Both names are removed after every test, whichever of them it built, so removeClass must
        // accept names that have no class.
        for (const char* name : { "geo.Rect", "Bad" })
            COSClassI::removeClass(COSNameID(name));
        ClassFileTest::TearDown();
    }
    // The file's module, loaded as the dispatcher loads it.
    Mlm_DOVRIK_fn* load(const fs::path& file)
    {
        // Works from the file's path alone, so the caller need not put root on the search path.
        // Making the handle does not read the class; try_load does, and errors in the file come
        // out of it.
        Mlm_DOVRIK_fn* module = scope.dispatcher().create_fh_DOVRIK_fn(file.c_str(), nullptr)->get_lm();
        module->try_load();
        return module;
    }
    // Gives null when there is no class of that name, so callers can assert on the result.
    static MDefinedClassInfo* recordOf(const char* name)
    {
        COSClassI* cls = COSClassI::igetClass(COSNameID(name), false);
        return cls ? omGetMDefinedClassInfo(cls) : nullptr;
    }
};

// Each list of the record is turned into text and compared as a whole, which checks content and
// order together. The class attributes end with Enumerable=true, which the file's own attribute
// list does not contain. geo.Shape is recorded by name without being defined here.
TEST_F(ClassFileRecordTest, AClassFileIsRecordedInFileOrder)
{
    const fs::path file = write("+geo/Rect.m", kRect);
    // Must be registered before the load, because reading the attribute list calls label() for the
    // value of Description.
    simclassfile::registerBody("geo.Rect/label",
        [](int, vqArray_tag** outs, int, vqArray_tag**) { outs[0] = vqCreateString("A rectangle"); });
    rusim::addpath(root);
    Mfh_DOVRIK_fn* classFunction = omLookupClassFunction("geo.Rect");
    ASSERT_NE(classFunction, nullptr);
    classFunction->get_lm()->try_load();
    MDefinedClassInfo* record = recordOf("geo.Rect");
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->isBeingDefined()) << "the definition was done";

    // The attribute texts were evaluated, the bare one as true, the last through a local function.
    EXPECT_EQ(pairs(record->getClassAttributes()),
        "Sealed=true, Tags=cell of 2, Description='A rectangle', Enumerable=true");
    EXPECT_EQ(names(record->getSuperclassNames()), "handle geo.Shape");

    // A flat copy of the record's details as text, so that the checks below can join and compare
    // plain strings.
    struct Property {
        std::string name, type, defaultText, getFunction, attributes;
        bool hasDefault;
    };
    std::vector<Property> properties;
    for (const PropDetails& p : record->getProperties())
        properties.push_back({ text(p.name), text(p.typeName), text(p.defaultText), text(p.getFunction),
            pairs(p.attributes), p.hasDefault });
    // Fatal on a mismatch, since the lines below index three elements.
    ASSERT_EQ(properties.size(), 3u);
    // The attributes stand once on the block, and each of its three properties must carry them.
    const char* const blockAttributes = "SetAccess='private', Hidden=true";
    EXPECT_EQ(
        properties[0].name + " " + properties[0].type + " " + properties[0].defaultText, "Width double '1'");
    EXPECT_EQ(
        properties[1].name + " " + properties[1].type + " " + properties[1].defaultText, "Tag <empty> ''");
    EXPECT_TRUE(properties[1].hasDefault) << "\"Name =\" gives an empty default";
    // The function get.Height from the methods block ends up here as the getter of Height, and the
    // list of methods below has no entry for it.
    EXPECT_EQ(properties[2].name + " " + properties[2].defaultText + " " + properties[2].getFunction,
        "Height <null> 'get.Height'");
    EXPECT_FALSE(properties[2].hasDefault);
    for (const Property& p : properties)
        EXPECT_EQ(p.attributes, blockAttributes) << p.name;

    // One line per method: name, function name, outputs, inputs, output types, a bar, input types,
    // then the external mark and the attributes. For the constructor the name becomes geo.Rect
    // while the function stays 'Rect'. Arguments without a declared type show as any, so two
    // inputs give "any any".
    std::vector<std::string> methods;
    for (const MethodDetails& m : record->getMethods())
        methods.push_back(text(m.name) + " " + text(m.functionName) + " (" + names(m.outNames) + ") = ("
            + names(m.inNames) + ") " + names(m.outTypes) + "|" + names(m.inTypes)
            + (m.isExternal ? " external" : "")
            + (pairs(m.attributes).empty() ? "" : " " + pairs(m.attributes)));
    EXPECT_EQ(methods,
        (std::vector<std::string> {
            "geo.Rect 'Rect' (r) = (w h) any|any any",
            "measure 'measure' (a p) = (r) any any|any",
            "external 'external' (s) = (r x) any|any any external",
            "make 'make' () = () | Static=true",
        }));

    ASSERT_EQ(record->getEvents().size(), 1u);
    EXPECT_EQ(text(record->getEvents()[0].name), "Resized");
    EXPECT_EQ(record->getEvents()[0].secondName, COSNameID());
    EXPECT_EQ(pairs(record->getEvents()[0].attributes), "ListenAccess='protected'");
    // The arguments of Small are written as (1, 2) and kept as the text {1, 2}, not as values;
    // Large has none and keeps no text.
    std::vector<std::string> enums;
    for (const EnumDetails& e : record->getEnums())
        enums.push_back(text(e.name) + " " + text(e.argumentText));
    EXPECT_EQ(enums, (std::vector<std::string> { "Small '{1, 2}'", "Large <null>" }));
}

// Loading turns the functions in the file into local functions of its module, including the getter
// and the helper after the class. Running one is a separate step that looks for a registered body,
// so a function without a body hurts nothing until it is called.
TEST_F(ClassFileRecordTest, EachFunctionIsALocalFunctionOfTheModuleRunningItsRegisteredBody)
{
    simclassfile::registerBody("geo.Rect/label",
        [](int, vqArray_tag** outs, int, vqArray_tag**) { outs[0] = vqCreateString("A rectangle"); });
    // Starts at -1 so that a body that never ran cannot pass for one called with some number of
    // inputs.
    int inputs = -1;
    simclassfile::registerBody("geo.Rect/measure", [&](int nout, vqArray_tag** outs, int nin, vqArray_tag**) {
        inputs = nin;
        for (int i = 0; i < nout; ++i)
            outs[i] = vqCreateString("m");
    });
    Mlm_DOVRIK_fn* module = load(write("+geo/Rect.m", kRect));
    ASSERT_EQ(module->get_state(), kModuleLoaded);
    Mdispatcher& d = scope.dispatcher();
    const int rectType = objectSystem.getTypeIdx("geo.Rect");
    EXPECT_GE(rectType, sim::RecordingObjectSystem::kFirstClassIndex);
    // label stands outside the classdef block and still gets the method type and the type index of
    // geo.Rect like the others.
    for (const char* name : { "Rect", "measure", "get.Height", "make", "label" }) {
        Mfh_DOVRIK_fn* local = module->find_local_function(d.set_hfuncname_to_funcidx(name));
        ASSERT_NE(local, nullptr) << name;
        EXPECT_EQ(local->get_FunctionType(), kClassMethodFunctionType) << name;
        EXPECT_EQ(local->get_dispatch_types(), (std::vector<int> { rectType })) << name;
        EXPECT_EQ(local->get_lm(), module) << name;
    }
    EXPECT_EQ(module->find_local_function(d.set_hfuncname_to_funcidx("external")), nullptr)
        << "a file of the class folder";

    // These arrays are handled without a temporary scope, so the test destroys the input and both
    // outputs itself. With two outputs asked for, the body's loop fills outs[0] and outs[1].
    vqArray_tag* outs[2] = {};
    vqArray_tag* in = vqCreateString("r");
    module->find_local_function(d.set_hfuncname_to_funcidx("measure"))->dispatch_fh(2, outs, 1, &in);
    EXPECT_EQ(inputs, 1);
    ASSERT_NE(outs[1], nullptr);
    for (vqArray_tag* a : { outs[0], outs[1], in })
        vqDestroyArray(a);
    // The module loaded without trouble although make has no body; the error comes from the call.
    expectError<vq::ArrayException>(simclassfile::kNoBody, "No body is registered for 'geo.Rect/make'.", [&] {
        module->find_local_function(d.set_hfuncname_to_funcidx("make"))->dispatch_fh(0, outs, 0, nullptr);
    });
}

// The rows fail at different stages: reading the lines, evaluating an attribute, and building the
// class from a complete record with two properties P. After each failure the class must be gone
// and the module back to not loaded with no local functions.
TEST_F(ClassFileRecordTest, AFileThatCannotBeReadLeavesNoClass)
{
    struct Row {
        const char* what;
        std::string content;
        const char* id;
        std::string message; // after the path
    };
    // Parse errors start with the file's path, so a row holds just the rest. In ":3: cannot read
    // '1x'." the 3 is the line in the file; a file that ends too early has no line number.
    const std::string bad = (root / "Bad.m").string();
    const Row rows[] = {
        { "a bad line", "classdef Bad\n  properties\n    1x\n  end\nend\n", simclassfile::kParseError,
            ":3: cannot read '1x'." },
        { "a bad block attribute", "classdef Bad\n  methods (Static = )\n  end\nend\n",
            simclassfile::kParseError, ":2: cannot read 'methods (Static = )'." },
        { "no end", "classdef Bad\n  events\n    E\n  end\n", simclassfile::kParseError,
            ": the file ends before its 'end'." },
        { "a body without end", "classdef Bad\nend\nfunction f\n", simclassfile::kParseError,
            ": the file ends before its 'end'." },
        { "text after the end", "classdef Bad\nend\nx = 1\n", simclassfile::kParseError,
            ":3: cannot read 'x = 1'." },
        { "an evaluation error", "classdef (Description = nowhere) Bad\nend\n", simclassfile::kUndefined,
            "" },
        { "a builder error", "classdef Bad\n  properties\n    P\n    P\n  end\nend\n",
            "DOVRIK:class:PropertyInUse", "" },
    };
    // All rows write to the same Bad.m, so each one relies on the failed load before it having
    // left nothing behind.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Mlm_DOVRIK_fn* module
            = scope.dispatcher().create_fh_DOVRIK_fn(write("Bad.m", row.content).c_str(), nullptr)->get_lm();
        try {
            module->try_load();
            // Reached if the load did not throw, which would otherwise let the row pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const fl::except::IUserException& error) {
            EXPECT_EQ(error.GetID(), row.id);
            // An empty message means that just the identifier is checked, as for the evaluation
            // and builder errors.
            if (!row.message.empty()) {
                EXPECT_EQ(error.GetMessageTxt(), bad + row.message);
            }
        }
        EXPECT_EQ(COSClassI::igetClass(COSNameID("Bad"), false), nullptr) << "the class is gone";
        EXPECT_EQ(module->get_state(), kModuleNotLoaded);
        EXPECT_EQ(module->local_function_count(), 0u);
    }
}

// A plain function file has no class to record, so loading it succeeds with nothing read. Its body
// is sought under the full path and not under "helper".
TEST_F(ClassFileRecordTest, AFileThatIsNoClassFileIsNotReadAndItsFunctionRunsItsPathsBody)
{
    const fs::path file = write("helper.m", "function y = helper(x)\nend\n");
    Mfh_DOVRIK_fn* function = scope.dispatcher().create_fh_DOVRIK_fn(file.c_str(), nullptr);
    vqArray_tag* out = nullptr;
    expectError<vq::ArrayException>(simclassfile::kNoBody,
        "No body is registered for '" + file.string() + "'.",
        [&] { function->dispatch_fh(1, &out, 0, nullptr); });
    EXPECT_EQ(function->get_lm()->get_state(), kModuleLoaded) << "nothing to read";
    // Registered after the module has loaded, and the next call finds it: the body is looked up
    // when the function is called, so no reload is needed.
    simclassfile::registerBody(
        file.string(), [](int, vqArray_tag** outs, int, vqArray_tag**) { outs[0] = vqCreateString("y"); });
    function->dispatch_fh(1, &out, 0, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(vqArrayToStdString(out), "y");
    vqDestroyArray(out);
}

} // namespace
} // namespace tesk
