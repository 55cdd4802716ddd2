#include <resource/BaseMsgID.h>
#include <tesk/COSClient.h>
#include <tesk/COSIterator.h>
#include <tesk/COSPropInfo.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskClassListings.h>
#include <vq/vq.h>

#include <string>
#include <vector>

#include "classes/COSClassI.h"
#include "display/ClassNamePropertiesVisitor.h"
#include "display/ListingAccess.h"
#include "display/PropertiesVisitor.h"
#include "foundation/SchemaClassIDs.h"
#include "host/ClassListing.h"

using namespace tesk;

namespace {

void appendNames(const std::vector<COSPropInfo*>& properties, std::vector<std::string>& names)
{
    for (const COSPropInfo* property : properties)
        names.emplace_back(property->getName() ? property->getName() : "");
}

// The dynamic properties of the object of a scalar object array that a listing shows.
void appendDynamicProperties(const COSClient* client, const COSNameID& classID, const vqArray_tag* input,
    std::vector<std::string>& names)
{
    if (!teskIsTESK(input) || omIsSchemaID(input) || vqGetNumberOfElements(input) != 1)
        return;
    COSInterface* object = omOpaqueArrayToCOSInterface(input);
    if (!object || object->isBeingDestroyed())
        return;
    for (COSIterator dynamic = object->getDynamicProperties(); dynamic.hasMoreElements();) {
        const COSInterfacePtr property = dynamic.nextElement();
        if (!propIsGettable(client, classID, property, true))
            continue;
        const char* name = cosiToProp(property)->getName();
        names.emplace_back(name ? name : "");
    }
}

} // namespace

void teskProperties(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs)
{
    listClassMembers<DOVRIK::ClassText::PROPERTIES_FUNCTION_LABEL,
        DOVRIK::ClassText::PROPERTIES_FUNCTION_NO_PROPS_LABEL>(
        nlhs, plhs, nrhs, prhs, [prhs](COSClassI* cls, std::vector<std::string>& names) {
            const COSClient* client = COSGetPublicClient();
            const COSNameID classID = cls->getClassID();
            const vqArray_tag* input = prhs[0];
            if (input && input->classID() == vqCharClass) {
                ClassNamePropertiesVisitor visitor(client, classID);
                cls->applyToAllProperties(&visitor);
                appendNames(visitor.getProperties(), names);
            } else {
                PropertiesVisitor visitor(client, classID);
                cls->applyToAllProperties(&visitor);
                appendNames(visitor.getProperties(), names);
                appendDynamicProperties(client, classID, input, names);
            }
        });
}
