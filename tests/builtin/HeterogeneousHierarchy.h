// Two heterogeneous hierarchies and a plain class, for the tests of mixed arrays:
//   R < mixin, A < R, B < A, D < A, C < R;  Q < mixin, X < Q;  P outside every hierarchy.
// R and Q each have a static convertObject that logs its calls and runs the test's conversion.
// A dispatcher with the built-in functions and a recording object system are installed for the
// whole test.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSClient.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/OutOfMemory.h"
#include "sim/BuiltinFunctions.h"
#include "sim/RecordingObjectSystem.h"
#include "tests/classes/MethodCallSupport.h"
#include "tests/meta/MetaObjectTestSupport.h"

namespace hettest {

using namespace tesk;

/// What SetUp builds; a fixture deriving from HeterogeneousHierarchyTest answers its own from
/// options().
struct HierarchyOptions {
    /// Handle classes (their objects can be destroyed), else value classes.
    bool handles = true;
    /// R has its static convertObject; Q always has one.
    bool rootConverts = true;
    /// R has its own static getDefaultScalarElement, which answers what rootDefault makes.
    bool rootDefaults = false;
};

/// The conversion a convertObject runs: given its root's name, the class name it was called
/// with and the value, a new array (taken by the call) or null for no output.
using Conversion = std::function<vqArray_tag*(
    const std::string& root, const std::string& className, const vqArray_tag* value)>;

class HeterogeneousHierarchyTest : public metatest::MetaObjectTest {
protected:
    void SetUp() override
    {
        MetaObjectTest::SetUp();
        simbuiltins::registerBuiltinFunctions(dispatcher_.emplace().dispatcher());
        mdsim::setObjectSystem(&objectSystem);
        conversions.clear();
        convert = [](const std::string& root, const std::string&, const vqArray_tag*) {
            // A new object of the hierarchy's last class: C for R, X for Q.
            return omCreateTESKScalar(named(root == "R" ? "C" : "X")->createInstance());
        };
        const HierarchyOptions chosen = options();
        const char* const base = chosen.handles ? "handle" : nullptr;
        rootDefault = [] { return object("C"); };
        define("R", { base, "dovrik.mixin.Heterogeneous" }, chosen.rootConverts, chosen.rootDefaults);
        define("A", { "R" });
        define("B", { "A" });
        define("D", { "A" });
        define("C", { "R" });
        define("Q", { base, "dovrik.mixin.Heterogeneous" }, true);
        define("X", { "Q" });
        define("P", { base });
    }

    void TearDown() override
    {
        mdsim::setObjectSystem(nullptr);
        dispatcher_.reset();
        MetaObjectTest::TearDown();
    }

    virtual HierarchyOptions options() const { return {}; }

    static COSClassI* named(const char* name) { return COSClassI::igetClass(COSNameID(name), false); }

    /// A 1-by-1 array of a new object of the class, recorded as that class.
    static vqArray_tag* object(const char* className)
    {
        return omCreateTESKScalar(named(className)->createInstance());
    }

    /// An n-by-1 array of new objects of the named classes, its class not settled; "" leaves a
    /// slot empty and a name after "~" gives a destroyed object.
    static vqArray_tag* arrayOf(const std::vector<std::string>& elements)
    {
        vqArray_tag* array = omCreateTESKMatrix(elements.size(), 1, COSNameID());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const std::string& element = elements[i];
            if (element.empty())
                continue;
            const bool destroyed = element[0] == '~';
            COSInterfacePtr object = named(element.c_str() + (destroyed ? 1 : 0))->createInstance();
            if (destroyed)
                object->destroy(nullptr);
            omSetArrayElement(array, i, object);
        }
        return array;
    }

    /// The class names of the array's elements, in order; "" for an empty slot.
    static std::vector<std::string> elementClasses(const vqArray_tag* array)
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < vqGetNumberOfElements(array); ++i) {
            const COSInterfacePtr element = omGetArrayElement(array, i);
            names.emplace_back(element ? element->getClass()->getName() : "");
        }
        return names;
    }

    /// The name of the class the array is recorded as; "" for none.
    std::string recordedClass(const vqArray_tag* array) const
    {
        const char* name = objectSystem.getTypeName(vqGetCachedTypeIndex(array));
        return name ? name : "";
    }

    sim::RecordingObjectSystem objectSystem;
    /// One line per convertObject call: "R.convertObject(A,double 5)", the value given as its
    /// class name and, for a double scalar, its value.
    static inline std::vector<std::string> conversions;
    static inline Conversion convert;
    /// What R's own getDefaultScalarElement answers (taken by the call); null gives no output.
    static inline std::function<vqArray_tag*()> rootDefault;

private:
    static std::string describe(const vqArray_tag* value)
    {
        std::string text = value ? vqGetClassName(value) : "null";
        if (value && value->classID() == vqDoubleClass && vqGetNumberOfElements(value) == 1) {
            const double number = vqGetScalar(value);
            text += " "
                + (number == static_cast<long>(number) ? std::to_string(static_cast<long>(number))
                                                       : std::to_string(number));
        }
        return text;
    }

    static calltest::Shape converter(const std::string& root)
    {
        calltest::Shape shape { "convertObject" };
        shape.isStatic = true;
        shape.inputs = { "any", "any" };
        shape.body = [root](const COSClient*, int& outputCount, COSValue* outputs, int inputCount,
                         const COSValue* inputs) {
            const auto* className = inputCount > 0 ? pointerValue<const vqArray_tag*>(inputs[0]) : nullptr;
            const auto* value = inputCount > 1 ? pointerValue<const vqArray_tag*>(inputs[1]) : nullptr;
            // A failed allocation of the log leaves as the library's own error, as a method's should.
            const std::string name = translateOutOfMemory([&] {
                std::string text = className ? vqArrayToStdString(className) : "";
                conversions.push_back(root + ".convertObject(" + text + "," + describe(value) + ")");
                return text;
            });
            vqArray_tag* result = convert ? convert(root, name, value) : nullptr;
            if (!result) {
                outputCount = 0;
                return;
            }
            vqSetArrayScope(result, 0);
            outputs[0] = COSValue(result);
        };
        return shape;
    }

    static calltest::Shape defaulter()
    {
        calltest::Shape shape { "getDefaultScalarElement", kProtectedAccess, true };
        shape.inputs = {};
        shape.body = [](const COSClient*, int& outputCount, COSValue* outputs, int, const COSValue*) {
            vqArray_tag* result = rootDefault ? rootDefault() : nullptr;
            outputCount = result ? 1 : 0;
            if (result) {
                vqSetArrayScope(result, 0);
                outputs[0] = COSValue(result);
            }
        };
        return shape;
    }

    static void define(
        const char* name, std::vector<const char*> superclasses, bool converts = false, bool defaults = false)
    {
        metatest::defineClass(name, [name, superclasses, converts, defaults](COSClass* cls) {
            for (const char* superclass : superclasses)
                if (superclass)
                    cls->addSuperclass(COSNameID(superclass), true, 0, true);
            if (converts)
                cls->addMethod(calltest::makeMethod(converter(name)));
            if (defaults)
                cls->addMethod(calltest::makeMethod(defaulter()));
        });
    }

    std::optional<mdsim::DispatcherScope> dispatcher_;
};

} // namespace hettest
