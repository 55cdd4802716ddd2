// COSMethodSelector: a package definition's own choice among the definitions of a method name.
#pragma once

#include <tesk/COSIterator.h>
#include <tesk/Export.h>

struct vqArray_tag;

namespace tesk {

class COSMethodInfo;

/// Offered by a package definition (COSPackageInfo::getMethodSelector); when
/// one is offered it replaces the access and argument search of a call.
class TESK_API COSMethodSelector {
public:
    COSMethodSelector() = default;
    COSMethodSelector(const COSMethodSelector&) = delete;
    COSMethodSelector& operator=(const COSMethodSelector&) = delete;
    virtual ~COSMethodSelector() = default;
    /// The chosen definition among the candidates' meta objects, or null.
    /// inputs is null when there are none.
    virtual COSMethodInfo* selectMethod(
        COSIterator candidates, int outputCount, int inputCount, const vqArray_tag** inputs, bool isStatic)
        = 0;
};

} // namespace tesk
