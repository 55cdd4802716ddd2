/*
 * Works out which class an array of mixed objects should be recorded as, and lists the classes
 * found in it. Null and destroyed elements are passed over throughout. The first valid element
 * supplies both the starting class and the root that later ones must share, and the array is
 * stamped only after the whole scan has succeeded.
 */
#include "builtin/omSetClassOfHeterogeneousArray.h"

#include <algorithm>

#include <resource/BaseMsgID.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/omObjectArrayI.h"
#include "foundation/OutOfMemory.h"

namespace {

using tesk::COSClassI;
using tesk::COSInterfacePtr;

namespace keys = component_DOVRIK::catalog_class;

// The words are read in place: counting each element up and down is not needed.
const COSInterfacePtr* elementsOf(const vqArray_tag* array)
{
    return tesk::asReference(static_cast<const vqOpaqueWord*>(vqGetData(tesk::needObjectArray(array))));
}

bool isValid(const COSInterfacePtr& element)
{
    // The handle is tested first, as a null one cannot be asked whether its object is destroyed.
    return element && !element->isDestroyed();
}

COSClassI* classOf(const COSInterfacePtr& element)
{
    return COSClassI::from(element->getClass());
}

} // namespace

COSClassI* tesk::heterogeneousRootOf(const COSClassI* cls)
{
    // Null is accepted, so callers can pass on the result of a failed class lookup unchecked.
    if (!cls || cls->getHeterogeneousSuperclasses().empty())
        return nullptr;
    return COSClassI::igetClass(cls->getHeterogeneousSuperclasses().front(), false);
}

// Gives the element count when no element is valid, which includes an empty array.
std::size_t findIndexOfFirstValidElement(const vqArray_tag* array)
{
    const std::size_t count = vqGetNumberOfElements(array);
    const COSInterfacePtr* elements = elementsOf(array);
    std::size_t index = 0;
    while (index < count && !isValid(elements[index]))
        ++index;
    return index;
}

void teskSetClassOfHeterogeneousArray(vqArray_tag* array, bool)
{
    const std::size_t count = vqGetNumberOfElements(array);
    const std::size_t first = findIndexOfFirstValidElement(array);
    // With nothing valid to go by, only the mark is cleared; the recorded class stays as it was.
    if (first == count) {
        vqSetHeterogeneous(array, false);
        return;
    }
    const COSInterfacePtr* elements = elementsOf(array);
    // An element without a class of this system is in no hierarchy either.
    COSClassI* common = classOf(elements[first]);
    COSClassI* const root = tesk::heterogeneousRootOf(common);
    if (!root)
        vqErrMsgId(keys::key_InvalidHeterogeneousArray());

    bool heterogeneous = false;
    // For elements B, C, B under root A: common starts as B, C moves it to A and sets the mark,
    // and the last B derives from A, so A stays.
    for (std::size_t i = first + 1; i < count; ++i) {
        if (!isValid(elements[i]))
            continue;
        COSClassI* cls = classOf(elements[i]);
        if (cls == common)
            continue;
        if (tesk::heterogeneousRootOf(cls) != root)
            vqErrMsgId(keys::key_AmbiguousSuperclass());
        // Any second class sets the mark, even when the common class does not change, as for A
        // followed by B.
        heterogeneous = true;
        if (cls->isDerivedFrom(common->classIDRef()))
            continue;
        if (common->isDerivedFrom(cls->classIDRef()))
            common = cls;
        else
            common = common->determineMostSpecificCommonSuperclass(cls);
        // A class of the shared chain that is no longer loaded leaves no class to record.
        if (!common)
            vqErrMsgId(keys::key_AmbiguousSuperclass());
    }
    // Reached only when no error was raised, so a rejected array keeps its former class and mark.
    vqSetCachedTypeIndex(array, common->getDispatcherClassID());
    vqSetHeterogeneous(array, heterogeneous);
}

void omSetClassOfHeterogeneousArray(vqArray_tag* array)
{
    teskSetClassOfHeterogeneousArray(array, true);
}

std::vector<tesk::COSNameID> teskGetConstituentClassList(const vqArray_tag* array)
{
    std::vector<tesk::COSNameID> classes;
    const std::size_t count = vqGetNumberOfElements(array);
    const COSInterfacePtr* elements = elementsOf(array);
    for (std::size_t i = 0; i < count; ++i) {
        if (!isValid(elements[i]))
            continue;
        const COSClassI* cls = classOf(elements[i]);
        if (!cls)
            continue;
        const tesk::COSNameID& id = cls->classIDRef();
        // Each class is listed once, in order of first appearance: B, C, B gives B, C.
        if (std::find(classes.begin(), classes.end(), id) == classes.end())
            tesk::translateOutOfMemory([&] { classes.push_back(id); });
    }
    return classes;
}
