#include "builtin/CopyVisitor.h"

#include <utility>

#include <tesk/COSPropInfo.h>

#include "foundation/COSGenericPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"

namespace tesk {

CopyVisitor::CopyVisitor(COSInterfacePtr source, COSInterfacePtr destination)
    : source_(std::move(source))
    , destination_(std::move(destination))
{
}

CopyVisitor::~CopyVisitor() = default;

void CopyVisitor::visit(COSInterface* property)
{
    COSPropInfo* description = cosiToProp(property);
    // A static value belongs to the class, not to either object: there is nothing to copy, and
    // a description that does not exclude it itself would write it onto itself.
    if (!description || description->isDependent() || !description->isCopyAllowed()
        || description->isStatic())
        return;
    if (auto* generic = dynamic_cast<COSGenericPropI*>(description)) {
        generic->setRawValue(destination_, generic->getRawValue(source_));
        return;
    }
    COSValue value = description->getValue(source_);
    const ScopeExit release([&] { description->releaseValue(source_, value); });
    description->setValue(destination_, value);
}

} // namespace tesk
