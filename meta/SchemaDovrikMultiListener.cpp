#include "meta/SchemaDovrikMultiListener.h"

#include <tesk/COSClass.h>
#include <tesk/COSMultiListener.h>

#include "objects/DovrikMultiListener.h"

namespace tesk {

SchemaDovrikMultiListener::SchemaDovrikMultiListener(bool propertyListener)
    : propertyListener_(propertyListener)
{
}

SchemaDovrikMultiListener::~SchemaDovrikMultiListener() = default;

void SchemaDovrikMultiListener::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    class_ = cls;
    if (propertyListener_) {
        // Shares event.listener's data block: one multi-listener answers both classes.
        cls->addSuperclass(COSNameID("event.listener"), true, 0, true);
    }
}

void* SchemaDovrikMultiListener::allocateInstance(COSInterface* /*object*/)
{
    // Stored and read back as this type: the multi-listener has more than one base.
    DovrikMultiListener* const listener = COSMultiListener::create<DovrikMultiListener>();
    return listener;
}

void SchemaDovrikMultiListener::deallocateInstance(COSInterface* /*object*/, void* data)
{
    if (data)
        static_cast<DovrikMultiListener*>(data)->destroy();
}

} // namespace tesk
