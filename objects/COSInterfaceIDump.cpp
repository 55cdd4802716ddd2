// Debug dumps of objects through the utilities library's printf.
#include <algorithm>
#include <string>

#include <ut/ut.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

namespace {

constexpr int kMaxIndent = 160;

const char* textOrEmpty(const char* text)
{
    return text ? text : "";
}

} // namespace

void COSInterfaceI::dumpTree(int indent)
{
    const int depth = std::clamp(indent, 0, kMaxIndent);
    std::string const blanks(static_cast<std::size_t>(depth), ' ');
    utPrintf("%s*%s\n", blanks.c_str(), textOrEmpty(class_ ? class_->getName() : nullptr));
    for (COSInterfacePtr child = getFirstDown(); child; child = child->getRight()) {
        if (child->getUp() != static_cast<COSInterface*>(this))
            utPrintf("%s  --> Inconsistent up-down pointers\n", blanks.c_str());
        if (auto* node = COSInterfaceI::from(child))
            node->dumpTree(depth + 2);
    }
}

void COSInterfaceI::dumpLifecycleState(const char* caption)
{
    const char* label = textOrEmpty(caption);
    auto stateLine = [&] {
        utPrintf("<%s::>COSInterfaceI: %p. fRoot %p. fUseCycleDet int ext rootcyc %d %d %d %d\n", label,
            static_cast<void*>(this), static_cast<void*>(fRoot), int(fUseCycleDet), int(internalCount_),
            int(externalCount_), int(rootcyc));
    };
    if (isDestroyed()) {
        utPrintf("COSI %p IS DESTROYED.\n", static_cast<void*>(this));
        stateLine();
        utPrintf("# End DESTROYED COSI %p.\n", static_cast<void*>(this));
        return;
    }
    utPrintf("COSI: %p. Classname: %s.\n", static_cast<void*>(this),
        textOrEmpty(class_ ? class_->getName() : nullptr));
    stateLine();
    dumpRootRecord(fRoot, label);
    utPrintf("# End COSI %p.\n", static_cast<void*>(this));
}

} // namespace tesk
