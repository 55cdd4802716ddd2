#include "host/SetGetClassInfo.h"

#include <memory>

#include <tesk/COSClass.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSNameID.h>

#include "foundation/StartupRoutines.h"
#include "host/GetDispMI.h"
#include "host/GetMI.h"
#include "host/SetDispMI.h"
#include "host/SetMI.h"

namespace tesk {

namespace {

/// The object, then for set and get any number of further values and outputs; the two
/// listing methods take the object alone and give nothing.
std::unique_ptr<COSMethodSignature> makeSignature(bool valueForm)
{
    std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
    signature->addInput(COSNameID("krsetget"));
    if (valueForm) {
        signature->addInput(COSNameID("any"));
        signature->setVariableInputs();
        signature->addOutput(COSNameID("any"));
        signature->setVariableOutputs();
    }
    return signature;
}

/// The description, made with its signature; a failure on the way frees what was made.
template <class Method>
void addMethodTo(COSClass* cls, bool valueForm)
{
    std::unique_ptr<COSMethodSignature> signature = makeSignature(valueForm);
    cls->addMethod(new Method(cls, std::move(signature)));
}

} // namespace

SetGetClassInfo::~SetGetClassInfo() = default;

void SetGetClassInfo::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    addMethodTo<SetMI>(cls, true);
    addMethodTo<GetMI>(cls, true);
    addMethodTo<SetDispMI>(cls, false);
    addMethodTo<GetDispMI>(cls, false);
}

void registerSetGetClass()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // The definition is the class's from here on.
    COSClass::addGlobalClass(new SetGetClassInfo());
}

} // namespace tesk
