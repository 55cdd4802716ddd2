// Display's side of the class object's hooks.
#include "classes/DisplayHooks.h"

#include <cstring>

#include <tesk/COSVisitor.h>

#include "builtin/HandleOpMI.h"
#include "classes/COSClassI.h"
#include "display/ColonobjMI.h"
#include "display/DefaultBuiltinMethodMI.h"
#include "display/DisplayMI.h"
#include "display/EnumerationCharConversionMI.h"
#include "display/InitInstancePropertyVisitor.h"
#include "display/InitStaticPropertyVisitor.h"

namespace tesk {

std::unique_ptr<COSMethodInfo> createDefaultMethod(COSClassI* cls, const char* name)
{
    if (std::strcmp(name, "disp") == 0)
        return std::make_unique<DispMI>(cls);
    if (std::strcmp(name, "display") == 0)
        return std::make_unique<DisplayMI>(cls);
    if (std::strcmp(name, "_colonobj") == 0)
        return std::make_unique<ColonobjMI>(cls);
    if (std::strcmp(name, "char") == 0)
        return std::make_unique<EnumerationCharConversionMI>(cls);
    if (std::strcmp(name, "eq") == 0)
        return std::make_unique<HandleEqMI>();
    if (std::strcmp(name, "ne") == 0)
        return std::make_unique<HandleNeMI>();
    return std::make_unique<DefaultBuiltinMethodMI>(cls, name);
}

void initStaticPropertyValues(COSClassI& cls, COSInterface* holder)
{
    InitStaticPropertyVisitor visitor(holder);
    cls.applyToAllProperties(static_cast<COSVisitor<COSInterface*>*>(&visitor));
}

void initInstancePropertyValues(COSClassI& cls, COSInterfaceI* object)
{
    InitInstancePropertyVisitor visitor(object);
    cls.applyToAllProperties(static_cast<COSVisitor<COSInterface*>*>(&visitor));
}

} // namespace tesk
