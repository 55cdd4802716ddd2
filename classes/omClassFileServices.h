// What the calling road asks of classes defined by class files; answered by the class-file
// subsystem, which lower folders reach only through these functions.
#pragma once

#include <tesk/COSNameID.h>

#include "classes/Forward.h"
#include "rulo/ruDir.h"

struct vqArray_tag;

namespace tesk {

class COSClass;
class COSGenericMethod;
class COSMethodInfo;
class COSPropInfo;
class MDefinedClassInfo;

/// The class's class-file description, or null.
MDefinedClassInfo* omGetMDefinedClassInfo(COSClassI* cls);
/// The class file is still being defined; false for null.
bool omIsMDefinedClassBeingDefined(MDefinedClassInfo* info);
/// The file that defines a method of a class file; null for every other method.
const char* omGetScopedMethodFullPath(COSMethodInfo* method);
/// A class-file method whose code is a file of the class folder rather than a local function
/// of the class file; false for every other method.
bool omIsMethodExternal(COSMethodInfo* method);
/// The folder handle no longer names a folder of the search path.
bool isDirHandleInvalid(const ruDir& dir);
/// A method of the class written in the environment's language, looked up in the class
/// folders of the class's name; it takes any inputs and gives any outputs.
COSGenericMethod* omCreateExtendedCPPMethod(const COSNameID& name, COSClass* cls);
/// The class of a method call, loaded and checked; null when there is none. Raises
/// RecursiveDefinition for a class whose class file is still being read. The array is not read.
COSClassI* getMethodClass(const COSNameID& classID, vqArray_tag* array);
/// One of the class's methods of that name is a function file of another class folder of the
/// class's name; false for null and before the class is built.
bool omIsClassFunction(MDefinedClassInfo* info, const char* name);
/// One more (or one less) use of a class defined by a class file, which keeps it
/// from being cleared; the description, or null for other classes.
MDefinedClassInfo* omLockClassLocal(COSClass* cls);
MDefinedClassInfo* omUnlockClassLocal(COSClass* cls);
/// A class file's destructor; false for every other method.
bool omIsDestructorMethod(COSMethodInfo* method);
/// A class file's property whose get function is found; false for every other property.
bool omDoesPropHaveGetFunction(COSPropInfo* property);

/// Made for one class name before the class is used: brings a class whose class file may have
/// changed up to date, or lets the caller warn that it could not.
class ClassUpdater {
public:
    /// Takes the class of the name as it is now, without loading.
    explicit ClassUpdater(COSNameID className);
    /// The class is file-defined and its file must be examined before the class is used.
    bool needToUpdate() const;
    /// What became of the class's file since the class was built: 0 changed, 1 another file
    /// defines the class now, 2 no file is found, 3 nothing to report (the mark is cleared).
    int checkClassFileChanged();
    /// Destroys the class as it is now with its subclasses; false when there is none or it stays.
    bool attemptToDestroy();
    /// Warns when the class's file changed and its update failed.
    void warnIfNotUpdated();
    static void warnIfNotUpdated(COSNameID classID);
    /// The class to use: the current one, or one loaded afresh in its place.
    COSClassI* getUpdatedClass();
    /// getUpdatedClass replaced the class.
    bool isUpdated() const { return updated; }

private:
    COSNameID className;
    COSClassI* currentClass = nullptr;
    MDefinedClassInfo* classInfo = nullptr;
    bool updated = false;
};

/// Holds a class locally for the life of the scope; null holds nothing.
class ClassLocalLock {
public:
    explicit ClassLocalLock(COSClass* cls)
        : cls_(cls)
    {
        if (cls_)
            omLockClassLocal(cls_);
    }
    ~ClassLocalLock()
    {
        if (cls_)
            omUnlockClassLocal(cls_);
    }
    ClassLocalLock(const ClassLocalLock&) = delete;
    ClassLocalLock& operator=(const ClassLocalLock&) = delete;

private:
    COSClass* cls_;
};

} // namespace tesk
