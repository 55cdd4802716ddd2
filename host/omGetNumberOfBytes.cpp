#include "host/omGetNumberOfBytes.h"

#include <tesk/COSClass.h>
#include <tesk/COSPropInfo.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/omObjectArrayI.h"
#include "display/ByteCountVisitor.h"

namespace tesk {
namespace {

constexpr std::size_t kObjectArrayBytes = 104;
constexpr std::size_t kMetaDataArrayBytes = 8;
constexpr std::size_t kHandleBytes = 8;

std::uint64_t elementBytes(const COSInterfacePtr& object)
{
    COSClass* cls = object ? object->getClass() : nullptr;
    if (!cls)
        return 0;
    if (cls->isHandleClass())
        return kHandleBytes;
    ByteCountVisitor visitor(object);
    cls->applyToAllProperties(&visitor);
    std::uint64_t total = visitor.getTotal();
    COSPropInfoPtrHelper helper;
    for (COSIterator dynamic = object->getDynamicProperties(); dynamic.hasMoreElements();) {
        COSPropInfo* property = helper.getObject(dynamic.nextElement());
        if (property && !property->isDependent())
            total += ByteCountVisitor::valueSize(property, object);
    }
    return total;
}

} // namespace

bool omGetNumberOfBytes(const vqArray_tag* array, std::size_t* bytes)
{
    if (!teskIsTESK(array))
        return vqGetNumberOfBytes(array, bytes);
    if (isMetaDataArray(array)) {
        *bytes = kMetaDataArrayBytes;
        return true;
    }
    std::uint64_t total = kObjectArrayBytes;
    std::size_t const n = vqGetNumberOfElements(array);
    const COSInterfacePtr* elements = asReference(static_cast<const vqOpaqueWord*>(vqGetData(array)));
    for (std::size_t i = 0; i < n; ++i)
        total += elementBytes(elements[i]);
    *bytes = static_cast<std::size_t>(total);
    return true;
}

} // namespace tesk
