// Building the class object of a class file from its recorded definition, in a fixed order:
// the attributes of a member are set only once every member of its kind is on the class.
#include <set>

#include <tesk/COSClass.h>

#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/applyMemberAttributes.h"
#include "dispatcher/Mdispatcher.h"
#include "foundation/OutOfMemory.h"

namespace tesk {

void MDefinedClassInfo::initializeMClass(COSClass* cls, const COSClient* client)
{
    setClassObject(cls, client);
    const COSNameID classID = cls->getClassID();
    // Every error of the build names the class by its full name, dotted for a class of a
    // package (the class object's getName leaves the package out).
    const char* const classNameText = classID.getText();
    std::set<COSNameID> definedNames;

    // From now on the unloading of the class file's module reaches this record. Here and in the
    // class-folder steps, the platform's lookups may run out of memory in the standard library.
    if (lookupEnv_.hasClassDefFcn()) {
        translateOutOfMemory([&] {
            register_with(lookupEnv_.getLoadModule());
            lookupEnv_.init2(classNameText);
        });
    }

    // The meta.class properties pass the values on to this record's flags, which the
    // superclass rules read.
    classAttributes_.applyAttributes(COSClass::getClassInterface(classID), classNameText);
    addSuperclasses(cls, classNameText);
    checkClassKind(cls, classNameText);
    // The class object answers from this record; asking the record does not re-enter the build.
    if (isEnumeration())
        setConstructedOnLoad(false);

    addPropertyDescriptions(cls);
    applyPropertyAttributes(cls, properties_, classNameText);
    addMethodDescriptions(cls, definedNames);
    applyMethodAttributes(cls, methods_, classNameText);
    // Added after the file's methods' attributes, so they get none. The record answers for the
    // class object, which is the class's SupportClassFunctions.
    if (classFolder_)
        translateOutOfMemory([&] { addClassFolderMethods(cls, definedNames); });
    if (areClassFunctionsAllowed())
        translateOutOfMemory([&] { addOtherClassFolderFunctions(cls, definedNames); });
    addEventDescriptions(cls);
    applyEventAttributes(cls, events_, classNameText);
    addEnumDescriptions(cls, classNameText);
    applyEnumAttributes(cls, enums_, classNameText);
}

} // namespace tesk
