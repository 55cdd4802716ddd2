#include "foundation/ClassSearchStack.h"

#include "foundation/COSContextI.h"
#include "foundation/DovrikInterfaceDataI.h"

namespace tesk {

namespace {

DovrikInterfaceDataI* contextData()
{
    return COSContextI::igetThreadContext()->getContextData();
}

} // namespace

bool ClassSearchStack::contains(const char* name)
{
    const DovrikInterfaceDataI* data = name ? contextData() : nullptr;
    for (const ClassSearchNode* node = data ? data->getClassSearchStack() : nullptr; node; node = node->next)
        if (node->name == name)
            return true;
    return false;
}

ClassSearchEntry::ClassSearchEntry(const char* name)
{
    DovrikInterfaceDataI* data = contextData();
    if (!name || !data || ClassSearchStack::contains(name))
        return;
    node_.name = name;
    previous_ = data->getClassSearchStack();
    node_.next = previous_;
    data->setClassSearchStack(&node_);
    pushed_ = true;
}

ClassSearchEntry::~ClassSearchEntry()
{
    if (!pushed_)
        return;
    if (DovrikInterfaceDataI* data = contextData())
        data->setClassSearchStack(previous_);
}

} // namespace tesk
