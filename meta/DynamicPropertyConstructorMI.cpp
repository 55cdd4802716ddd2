#include "meta/DynamicPropertyConstructorMI.h"

#include <memory>

#include <tesk/COSInterface.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSString.h>

#include "foundation/COSGenericDynamicPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/ObjectUnderConstruction.h"

namespace tesk {

COSGenericDynamicPropI* createEmptyDynamicProperty(COSInterface* rootingObject)
{
    auto description = std::make_unique<COSGenericDynamicPropI>(COSString(""), COSNameID(), COSNameID());
    description->setInitAllowed(false);
    description->setRootingObject(rootingObject);
    return description.release();
}

void DynamicPropertyConstructorMI::addArguments(COSMethodSignature& signature) const
{
    signature.addInput(COSNameID("any"));
    signature.setVariableInputs();
    signature.addOutput(getSchemaDynamicPropertyClassID());
}

void DynamicPropertyConstructorMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int, const COSValue*) const
{
    outputCount = 1;
    const COSInterfacePtr object = objectUnderConstruction(outputs);
    const COSNameID classID = getSchemaDynamicPropertyClassID();
    // The one allocateInstance made is rooted at the object already; replacing it would lose it.
    if (object->getData(classID))
        return;
    std::unique_ptr<COSGenericDynamicPropI> description(createEmptyDynamicProperty(object));
    object->setData(classID, description.get());
    // An object of another class keeps no data under this class's name.
    if (object->getData(classID) == description.get())
        description.release();
}

} // namespace tesk
