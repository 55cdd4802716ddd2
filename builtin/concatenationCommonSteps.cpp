/*
 * Joins arrays whose classes may differ within one heterogeneous hierarchy, and holds the tests
 * that decide how. concatenationCommonSteps first asks whether the pieces already share one
 * recorded class; if so, the built-in gets them unchanged. Otherwise the dominant class fixes the
 * root, non-empty pieces from elsewhere are converted to that root, and shared copies are stamped
 * with one common class before the built-in sees them. The heterogeneous mark is worked out before
 * each stamp, because stamping overwrites the class it depends on.
 */
#include "builtin/concatenationCommonSteps.h"

#include <cstring>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSValue.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "builtin/callClassConvertMethod.h"
#include "builtin/omSetClassOfHeterogeneousArray.h"
#include "classes/COSClassI.h"
#include "classes/ImplicitMethods.h"
#include "foundation/OutOfMemory.h"
#include "foundation/OwnedArray.h"

namespace tesk {

namespace {

namespace keys = component_DOVRIK::catalog_class;

const vqArray_tag* arrayOf(const COSValue& cell)
{
    return pointerValue<const vqArray_tag*>(cell);
}

/// The class ID by which the dispatcher ranks an argument: objects and opaque values by their class.
int precedenceClassOf(const vqArray_tag* array)
{
    if (!array)
        return 0;
    const vqClassID id = array->classID();
    return id > vqFunctionClass ? array->_get_class_id_non_trivial() : id;
}

COSClassI* classNamed(const char* name)
{
    return name && *name ? COSClassI::igetClass(COSNameID(name), false) : nullptr;
}

/// A copy that leaves the caller's array untouched and belongs to this procedure.
OwnedArray sharedCopy(const vqArray_tag* array)
{
    if (!array)
        return nullptr;
    OwnedArray copy(vqCreateSharedCopyNotOnArrayList(array));
    vqSetArrayScope(copy.get(), 0);
    return copy;
}

COSClassI* dominantClassOf(int type)
{
    const Mobject_system* os = mdGetObjectSystem();
    // Without an object system, or for a type without a name, the class is null;
    // heterogeneousRootOf then gives null as well, so the case ends in the error below.
    COSClassI* dominant = classNamed(os ? os->getTypeName(type) : nullptr);
    // The mixin's methods run for a class of a hierarchy; without one there is nothing to convert to.
    if (!heterogeneousRootOf(dominant))
        vqErrMsgId(keys::key_InvalidHeterogeneousArray());
    return dominant;
}

/// The piece's class when it is already of the hierarchy of the root; null otherwise.
COSClassI* classInHierarchy(const vqArray_tag* piece, const COSNameID& rootID)
{
    if (!omIsTESK(piece))
        return nullptr;
    COSClassI* cls = classNamed(vqGetClassName(piece));
    const COSClassI* root = heterogeneousRootOf(cls);
    // Roots are compared by class ID, so an object of another hierarchy counts as foreign and goes
    // through convertObject just as a plain number does.
    return root && root->getClassID() == rootID ? cls : nullptr;
}

// Folds one more class into the running common class, which starts as null. With B and C both
// derived from A: null and B give B, B and C give A, and A with B stays A. Of two related classes
// the more general one is kept; the superclass search is for unrelated ones.
COSClassI* commonClassOf(COSClassI* common, COSClassI* cls)
{
    if (!common)
        return cls;
    if (cls->isDerivedFrom(common->classIDRef()))
        return common;
    if (common->isDerivedFrom(cls->classIDRef()))
        return cls;
    COSClassI* shared = common->determineMostSpecificCommonSuperclass(cls);
    // Pieces of one root share at least the root; a class of the shared chain that is gone does not.
    if (!shared)
        vqErrMsgId(keys::key_AmbiguousSuperclass());
    return shared;
}

vqArray_tag* callBuiltin(const char* name, std::vector<vqArray_tag*> arrays)
{
    return callBuiltinFunction(name, static_cast<int>(arrays.size()), arrays.data());
}

} // namespace

bool isArrayEmptyDouble(const vqArray_tag* array)
{
    return array && vqIsEmpty(array) && array->classID() == vqDoubleClass;
}

int findFirstNonEmptyArray(int count, const COSValue* args)
{
    // The 0 given here is still not below the count, so a caller testing index >= count reads it
    // as "none found".
    if (count < 1)
        return 0;
    int index = 0;
    while (index < count && isArrayEmptyDouble(arrayOf(args[index])))
        ++index;
    return index;
}

bool areArraysOfSameSpecificClass(int count, const COSValue* args)
{
    const int first = findFirstNonEmptyArray(count, args);
    if (first >= count)
        return true;
    if (!omIsTESK(arrayOf(args[first])))
        return false;
    const int type = vqGetCachedTypeIndex(arrayOf(args[first]));
    // Only leading empty doubles were skipped: for {[], b, []} the last piece is no object, so the
    // answer is false and the pieces take the converting road.
    for (int i = first + 1; i < count; ++i) {
        const vqArray_tag* piece = arrayOf(args[i]);
        if (!omIsTESK(piece) || vqGetCachedTypeIndex(piece) != type)
            return false;
    }
    return true;
}

bool doesRHSContainHeterogeneousArray(int count, const COSValue* args)
{
    for (int i = 0; i < count; ++i)
        if (vqIsHeterogeneousArray(arrayOf(args[i])))
            return true;
    return false;
}

int getDominantType(int count, const COSValue* args)
{
    return translateOutOfMemory([&] {
        if (count < 1)
            return 0;
        std::vector<int> types;
        for (int i = 0; i < count; ++i)
            types.push_back(precedenceClassOf(arrayOf(args[i])));
        const Mobject_system* os = mdGetObjectSystem();
        for (const int type : types) {
            bool dominant = true;
            // A type drops out as soon as a different type in the list outranks it. For {double,
            // b} with double inferior to b, double fails and b is returned. Among types that do
            // not give way the earliest piece decides, and without an object system the first type
            // is taken untested.
            for (auto other = types.begin(); other != types.end() && dominant && os; ++other)
                dominant = *other == type || !os->isInferiorTo(type, *other);
            if (dominant)
                return type;
        }
        // Every piece gave way to another, so there is an object system to report it.
        os->precedenceError();
    });
}

vqArray_tag* callBuiltinCatFcn(int count, const COSValue* args, const char* name)
{
    return translateOutOfMemory([&] {
        std::vector<vqArray_tag*> arrays;
        for (int i = 0; i < count; ++i)
            arrays.push_back(const_cast<vqArray_tag*>(arrayOf(args[i])));
        return callBuiltin(name, std::move(arrays));
    });
}

vqArray_tag* concatenationCommonSteps(int count, const COSValue* args, const char* name)
{
    return translateOutOfMemory([&] {
        const bool isCat = name && std::strcmp(name, "cat") == 0;
        const int first = isCat ? 1 : 0;
        // cat with a dimension and two arrays has count 3, first 1 and two pieces. A dimension
        // alone leaves no pieces, which the test below treats as one class, so the built-in
        // handles that call.
        const int pieceCount = count > first ? count - first : 0;
        const COSValue* pieces = args + first;

        if (areArraysOfSameSpecificClass(pieceCount, pieces)) {
            vqArray_tag* result = callBuiltinCatFcn(count, args, name);
            // One recorded class can still cover mixed elements, so a single piece marked
            // heterogeneous marks the result. The dimension goes to the built-in but takes no part
            // in this test.
            vqSetHeterogeneous(result, doesRHSContainHeterogeneousArray(pieceCount, pieces));
            return result;
        }

        COSClassI* dominant = dominantClassOf(getDominantType(pieceCount, pieces));
        const COSNameID rootID = heterogeneousRootOf(dominant)->getClassID();

        // One slot per argument, at the same index. The slots own their copies until the built-in
        // has returned, and the copies can be stamped without changing the class recorded on the
        // caller's arrays.
        std::vector<OwnedArray> converted(static_cast<std::size_t>(count));
        if (isCat)
            converted[0] = sharedCopy(arrayOf(args[0]));
        COSClassI* common = nullptr;
        for (int i = first; i < count; ++i) {
            const vqArray_tag* piece = arrayOf(args[i]);
            OwnedArray& cell = converted[static_cast<std::size_t>(i)];
            // Empty pieces are neither converted nor counted towards the common class: an empty C
            // beside a B leaves it at B.
            if (vqIsEmpty(piece)) {
                cell = sharedCopy(piece);
                continue;
            }
            COSClassI* cls = classInHierarchy(piece, rootID);
            if (cls) {
                cell = sharedCopy(piece);
            } else {
                const OwnedArray made(callClassConvertMethod(dominant, piece, rootID));
                cell = sharedCopy(made.get());
                // The class is read from the result, since convertObject is only held to the root
                // and may give a class other than the dominant one.
                cls = classNamed(vqGetClassName(made.get()));
            }
            if (cls)
                common = commonClassOf(common, cls);
        }

        // No common class was found when, for instance, all pieces are empty; the dominant class
        // then stands in.
        const int type = (common ? common : dominant)->getDispatcherClassID();
        bool heterogeneous = false;
        for (int i = first; i < count; ++i) {
            vqArray_tag* cell = converted[static_cast<std::size_t>(i)].get();
            // Only an opaque array has a recorded class; the others here are empty and join as they are.
            if (!cell || cell->classID() != vqOpaqueClass)
                continue;
            // Must come before the index is overwritten. B and C under A are stamped as A: both
            // differ from it, so the result is marked. An empty piece is stamped too but does not
            // mark the result.
            heterogeneous = heterogeneous
                || (!vqIsEmpty(cell) && (vqIsHeterogeneousArray(cell) || vqGetCachedTypeIndex(cell) != type));
            vqSetCachedTypeIndex(cell, type);
        }

        std::vector<vqArray_tag*> arrays;
        // These are bare pointers in argument order; ownership stays with converted.
        for (const OwnedArray& cell : converted)
            arrays.push_back(cell.get());
        vqArray_tag* result = callBuiltin(name, std::move(arrays));
        vqSetHeterogeneous(result, heterogeneous);
        return result;
    });
}

} // namespace tesk
