// What the class object asks of display: the default methods a class gets
// and the visitors that give properties their first values. Declared here,
// defined in display/, so the class object includes nothing above it.
#pragma once

#include <memory>

namespace tesk {

class COSClassI;
class COSInterface;
class COSInterfaceI;
class COSMethodInfo;

/// The description of the default method of that name, for a class that
/// defines none: disp, display, _colonobj and, for enumerations, char, eq and
/// ne have their own; every other name forwards to the built-in function.
std::unique_ptr<COSMethodInfo> createDefaultMethod(COSClassI* cls, const char* name);

/// Sets up the values of the class's static properties, handing each back to
/// the holder (the class's meta object).
void initStaticPropertyValues(COSClassI& cls, COSInterface* holder);

/// Stores the factory defaults of the class's properties into a new object.
void initInstancePropertyValues(COSClassI& cls, COSInterfaceI* object);

} // namespace tesk
