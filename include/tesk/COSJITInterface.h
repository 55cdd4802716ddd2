// COSJITInterface: what the execution accelerator asks of the class system.
#pragma once

#include <cstdint>

#include <tesk/COSNameID.h>
#include <tesk/COSString.h>
#include <tesk/COSValue.h>
#include <tesk/COSVisitor.h>
#include <tesk/Export.h>

struct vqArray_tag;
class Mfh_DOVRIK_fn;

namespace tesk {

class COSMethodInfo;
class COSPropInfo;

/// What compiled code needs to know of one property of a class.
struct TESK_API JITPropertyInfo {
    /// The class that defines the property; empty when not found.
    COSNameID definingClass;
    /// The array library's class ID of the declared type; 0 for none.
    std::int32_t classID = 0;
    /// The property's position in the object's data block.
    std::int64_t valueSlot = 0;
    /// 0 no type information, 1 a scalar of a built-in type, 2 an array type whose element
    /// type is unknown, 3 an array type of a known element type.
    std::int32_t typeKind = 0;
    bool directGet = false;
    bool directSet = false;
    bool isStatic = false;
};

/// The execution accelerator's queries of the class system, and the object
/// through which the accelerator hears that class definitions changed.
/// Classes are looked up without loading: one not loaded yet is no class.
class TESK_API COSJITInterface {
public:
    virtual ~COSJITInterface() = default;
    COSJITInterface(const COSJITInterface&) = delete;
    COSJITInterface& operator=(const COSJITInterface&) = delete;

    /// Class definitions changed: what the accelerator compiled against them
    /// may be stale.
    virtual void classDefinitionsChanged() { }

    /// The object the class system tells of changes from now on, replacing
    /// the one registered before; the caller keeps it alive while registered.
    static void registerCOSJITInterface(COSJITInterface* object);
    /// No object is told of changes any more.
    static void deregisterCOSJITInterface();

    // Classes.
    static bool isClassTESK(const COSNameID& classID);
    static bool isClassHandle(const COSNameID& classID);
    /// The class has an array nature other than 0.
    static bool isClassScalarClass(const COSNameID& classID);
    /// The class derives from the heterogeneous mixin.
    static bool isClassHeterogeneous(const COSNameID& classID);
    /// Class a exists and derives from b.
    static bool isSubclass(const COSNameID& a, const COSNameID& b);
    /// The text of the ID; null for the empty ID.
    static const char* getNameFromClassID(const COSNameID& classID);
    /// The ID of an existing class of that name; empty otherwise. Never interns the text.
    static COSNameID getClassID(const char* text);
    /// The class of the dispatcher's type index, or the class named by the index's type name.
    static COSNameID getTeskID(int typeIndex);
    /// The class's dispatcher type index; 0 without class.
    static int getDispatcherID(const COSNameID& classID);
    /// The ID of the text when the class has a property of that name; empty otherwise.
    /// Never interns the text.
    static COSNameID getPropertyID(const COSNameID& classID, const char* text);
    /// Bytes from the start of an instance of the class to the data block of the superclass;
    /// 0 without class or block.
    static std::int64_t getClassOffset(const COSNameID& classID, const COSNameID& superclassID);
    /// The data block of the target class (the element's own class for an empty ID) inside
    /// the element at the index; null for an empty element, an index outside the array, a
    /// null array, and, with check, a class the element's class does not derive from.
    static void* getObjectBasePointer(
        const vqArray_tag* array, std::uint64_t index, const COSNameID& classID, bool check);
    /// Nothing without class.
    static void visitMethods(const COSNameID& classID, COSVisitor<COSMethodInfo*>* visitor);
    static void visitProperties(const COSNameID& classID, COSVisitor<COSPropInfo*>* visitor);
    /// The most specific class both derive from, searched depth first along a's superclasses;
    /// empty when there is none.
    static COSNameID findMostSpecificCommonAncestor(const COSNameID& a, const COSNameID& b);

    // Arrays.
    /// An object array of this system that is no meta-data array.
    static bool isArrayTESK(const vqArray_tag* array);
    /// The array's common class is a handle class.
    static bool isArrayHandle(const vqArray_tag* array);
    /// The array's common class exists and is the given one.
    static bool isArrayHomogeneous(const vqArray_tag* array, const COSNameID& classID);
    /// A copy whose object references are internal, ready to be stored in a property; null
    /// for null. The caller destroys it, with destroyPropertyValueArray.
    static vqArray_tag* copyArrayForPropertyValue(const vqArray_tag* array);
    /// Destroys an array a property value was: an unshared array that is not an object array
    /// first gives its object references back as the language's.
    static void destroyPropertyValueArray(vqArray_tag* array);

    // Functions.
    /// The function constructs objects of a class of this system.
    static bool isConstructor(Mfh_DOVRIK_fn* function);
    /// The class-file function behind an opaque method handle, as seen from the caller (may be
    /// null); null when none or more than one method answers.
    static Mfh_DOVRIK_fn* getMFunctionFromOpaque(Mfh_DOVRIK_fn* function, Mfh_DOVRIK_fn* caller);
    /// The class name a class file's path gives; empty when none.
    static COSString getClassNameFromPath(const char* path);

    // Properties.
    /// Whether code of the function (none: code outside every class) may read and write the
    /// stored value of the class's property directly.
    static void getPropertyAccess(
        const COSNameID& classID, const COSNameID& propertyID, Mfh_DOVRIK_fn* function, bool& get, bool& set);
    /// Whether the property of the element at the index has no get and no set function; both
    /// false for anything but a class-file property of an element that exists.
    static void isDirectAccessAllowed(
        const vqArray_tag* array, std::uint64_t index, const COSNameID& propertyID, bool& get, bool& set);
    /// The facts of a class-file property; all zero for anything else.
    static JITPropertyInfo getPropertyInfo(const COSNameID& classID, const COSNameID& propertyID);

    /// The address of the static value of the named property of a loaded
    /// class; null when the class or the property is not found or the
    /// property is not a generic property.
    static COSValue* getStaticPropertyPointer(COSNameID className, COSNameID propertyName);

protected:
    COSJITInterface() = default;
};

/// The array library's class ID of a scalar type name ("double scalar": 6); 0 for any other.
TESK_API std::int32_t getDataTypeClassID(const char* typeName);
/// The array library's class ID of an array type name ("double": 6, "cell": 1); 0 for any other.
TESK_API std::int32_t getDataTypeArrayClassID(const char* typeName);

} // namespace tesk
