#include "builtin/HandleCI.h"

#include <tesk/COSClass.h>

namespace tesk {

HandleCI::~HandleCI() = default;

void HandleCI::initializeClass(COSClass* /*cls*/, const COSClient* /*client*/)
{
    // The methods and the ObjectBeingDestroyed event are added with the
    // member tables that hold them.
}

void teskRegisterHandleClasses()
{
    // The definition is the class's from here on, also when registering fails.
    COSClass::addGlobalClass(new HandleCI());
}

} // namespace tesk
