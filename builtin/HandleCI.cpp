#include "builtin/HandleCI.h"

#include <tesk/COSClass.h>

#include "builtin/HandleIsvalidMI.h"

namespace tesk {

HandleCI::~HandleCI() = default;

void HandleCI::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    // The other methods and the ObjectBeingDestroyed event come with the
    // member tables that hold them.
    cls->addMethod(new HandleIsvalidMI());
}

void teskRegisterHandleClasses()
{
    // The definition is the class's from here on, also when registering fails.
    COSClass::addGlobalClass(new HandleCI());
}

} // namespace tesk
