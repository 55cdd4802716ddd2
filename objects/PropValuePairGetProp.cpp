// How a name/value pair finds the property its name means on an object.
#include <optional>

#include <tesk/COSClass.h>
#include <tesk/COSInterface.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMsgException.h>
#include <vq/vq.h>
#include <vq/vqContext.h>

#include "classes/COSClassI.h"
#include "objects/PropValuePair.h"

namespace tesk {

namespace {

bool hasDynamicProperties(COSInterface* object)
{
    return object->getDynamicProperties().hasMoreElements();
}

} // namespace

COSInterfacePtr PropValuePair::getProp(COSInterfacePtr object, const COSClient*, bool report)
{
    property_ = COSInterfacePtr();
    COSClass* cls = object ? object->getClass() : nullptr;
    if (cls) {
        const COSNameID classID = cls->getClassID();
        const auto* cached = classCache_.find(classID);
        if (cached && cached->value)
            return property_ = cached->value;
        // A failure is remembered per class; only an object's own dynamic properties can change it.
        if (!cached || hasDynamicProperties(object)) {
            bool dynamic = false;
            {
                // Without reporting, the search leaves no temporaries behind in the caller's lists.
                std::optional<vq::TemporaryScope> temporaries;
                if (!report)
                    temporaries.emplace();
                property_ = object->getDynamicProperty(name_);
                dynamic = static_cast<bool>(property_);
                if (!dynamic) {
                    bool ambiguous = false;
                    COSNameID matched;
                    if (COSClassI* classObject = COSClassI::from(cls))
                        property_
                            = classObject->getPartialProperty(COSString(name_.getText()), ambiguous, matched);
                    else
                        property_ = cls->getProperty(name_);
                    if (report && ambiguous && !property_)
                        vqErrMsgId(component_DOVRIK::catalog_class::key_AmbiguousProperty(
                            msgText(cls->getName()), msgText(name_.getText())));
                }
            }
            if (!dynamic)
                classCache_.put(classID, property_);
        }
    }
    if (report && !property_)
        throwError<InvalidPropertyNameMsgException>(name_.getText(), cls ? cls->getName() : "");
    return property_;
}

} // namespace tesk
