// Exported plain functions on object arrays: arrays of the array library's opaque kind
// "TESK" whose elements are counted object references.
#pragma once

#include <cstddef>
#include <cstdint>

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/Export.h>

class Mfh_DOVRIK_fn;
struct vqArray_tag;
struct vqOpaqueKind;

namespace tesk {
class COSClass;
class COSClassI;
class COSClient;
class COSInterface;
class COSString;
class OpaqueMetaData;
} // namespace tesk

/// Stores the kind handle that every test and creator of object arrays reads.
TESK_API void omSetSubClass(vqOpaqueKind* handle);

/// True for an array of this system's opaque kind (object and metadata arrays).
TESK_API bool teskIsTESK(const vqArray_tag* array);

/// An m-by-n object array with empty elements; a temporary of the current
/// array-list context.
TESK_API vqArray_tag* omCreateTESKMatrix(unsigned long m, unsigned long n, tesk::COSNameID classID);
/// A 0-by-0 object array.
TESK_API vqArray_tag* omCreateTESKEmpty(tesk::COSNameID classID);
/// A 1-by-1 object array holding a new external reference to the object
/// (null allowed), rooted to the array; the caller destroys it.
TESK_API vqArray_tag* omCreateCOSInterfaceScalar(tesk::COSInterface* object);
/// A 1-by-1 object array holding the reference, rooted to the array.
TESK_API vqArray_tag* omCreateTESKScalar(tesk::COSInterfacePtr object);
/// An m-by-n array of this system's kind with no class information.
TESK_API vqArray_tag* omCreateTESKOpaqueMatrix(unsigned long m, unsigned long n);
TESK_API void omResizeTESKArray(vqArray_tag* array, std::size_t dimensionCount, const std::size_t* sizes);
/// A new 1-by-1 object array holding the default element of the class a class array names:
/// the class's getDefaultScalarElement for a heterogeneous class (an object of its root), the
/// first member for an enumeration, else an object constructed without inputs by the current
/// caller. Raises the array errors DefaultMethodInvalid, InvalidDefaultElement,
/// defaultObjectMustBeScalar and InvalidHeterogeneousArray (no root); the caller owns it.
TESK_API vqArray_tag* omGetDefaultElement(const vqArray_tag* classArray);
/// Fills every empty place of the object array, in linear order: the first with the default
/// element (given as a 1-by-1 array, or null to ask the class), the others with copies of it
/// (for an enumeration the member itself). A heterogeneous array's default of another class
/// marks it heterogeneous. Nothing happens for an array without a class.
TESK_API void omPopulateTESKvqArray(vqArray_tag* target, vqArray_tag* defaultElement);
/// The same, for callers that hold a raw object.
TESK_API vqArray_tag* omCreateScalarArray(tesk::COSInterface* object);

/// A new reference to the object at the linear index; empty for an empty
/// slot. An index beyond the array raises.
TESK_API tesk::COSInterfacePtr omGetArrayElement(const vqArray_tag* array, unsigned long index);
/// Replaces the element at the linear index: the old one is unrooted from
/// the array and given back, the new one stored and rooted. The array is
/// unshared first. An index beyond the array raises.
TESK_API void omSetArrayElement(vqArray_tag* array, unsigned long index, tesk::COSInterfacePtr element);

/// A copy of the stored reference at the linear index, of the kind stored
/// (internal or external). An index beyond the array raises.
TESK_API tesk::COSInterfacePtr cosiGetArrayElement(const vqArray_tag* array, unsigned long index);
/// Every element reference becomes external (internal), each object's counts
/// moving with it.
TESK_API void omMakeRefsExternal(vqArray_tag* array);
TESK_API void omMakeRefsInternal(vqArray_tag* array);
/// Every internal element reference becomes external, and its object gains a
/// temporary external reference.
TESK_API void omMakeNewRefsExternal(vqArray_tag* array);

/// The same as teskIsTESK; false for null.
TESK_API bool omIsTESK(const vqArray_tag* array);
/// A scalar array, and for an object deriving from a built-in type its built-in
/// value is scalar too.
TESK_API bool omIsScalar(const vqArray_tag* array);
/// An object array of an enumeration: with anySize always, else when its value is scalar.
TESK_API bool omIsOpaqueValidForSwitch(const vqArray_tag* array, bool anySize);
/// The common class of the object array defines a public "subsref"
/// ("subsasgn"); the flags tell whether it dispatches on its first argument and
/// whether it comes from a built-in class. Either flag may be null.
TESK_API bool omDoesClassImplementSubsref(const vqArray_tag* array, bool* builtin);
TESK_API bool omDoesClassImplementSubsasgn(const vqArray_tag* array, bool* firstArgDispatch, bool* builtin);
/// The object of element 0 of an object array, not counted; null for anything else.
TESK_API tesk::COSInterface* omOpaqueArrayToCOSInterface(const vqArray_tag* array);
TESK_API bool teskAreAllPropertiesEqual(tesk::COSInterfacePtr a, tesk::COSInterfacePtr b, bool nansEqual);

/// Whether the class of the object array defines a public instance "eq" that
/// applies: always with anySize, else to a scalar array or when the class
/// also defines a public instance "size" (told through definesSize, which may
/// be null).
TESK_API bool omDoesClassImplementEq(const vqArray_tag* array, bool anySize, bool* definesSize);

namespace tesk {
class COSValue;
/// The data block, for the class, of the first object of the object array a
/// value holds; null for a value holding no array, a meta-data array, an
/// empty array or an empty first element.
TESK_API void* teskGetScalarObjectValue(COSNameID className, COSValue value);
} // namespace tesk

/// The class of every element of an object array, or the class a meta-data
/// array names (load lets a named class be loaded); null for mixed classes,
/// an empty element or no elements.
TESK_API tesk::COSClassI* omGetHomogeneousClass(const vqArray_tag* array, bool load);

/// Settles the class of an object array built from separate objects of one
/// heterogeneous hierarchy: records the most specific class common to its live
/// elements and whether they differ. An array without live elements keeps its
/// class and is not heterogeneous. Raises the array errors
/// InvalidHeterogeneousArray (the first live element is in no hierarchy) and
/// AmbiguousSuperclass (elements of different hierarchies).
TESK_API void omSetClassOfHeterogeneousArray(vqArray_tag* array);
/// The index of the first element that is present and not destroyed; the
/// element count when there is none.
TESK_API std::size_t findIndexOfFirstValidElement(const vqArray_tag* array);
/// A value assigned into an array of the class of that type index, fitted to
/// it: an object of the class's hierarchy as a shared copy recorded as the
/// class, anything else through the hierarchy root's convertObject. Null when
/// the class is no heterogeneous class of this system (or there is no value).
TESK_API vqArray_tag* omConvertToHeterogeneousLHSType(std::int32_t lhsClass, const vqArray_tag* value);

/// The loaded class the dispatcher's object system registered under the type
/// index; null for an index of a built-in type (below 19) or of no class of
/// this system. Loads nothing.
TESK_API tesk::COSClassI* omGetClassFromTypeIndex(int typeIndex);

/// The built-in value held by a scalar object of a class derived from a
/// built-in type, else the array itself; never a copy, never the caller's.
TESK_API vqArray_tag* omGetUnderlyingArray(const vqArray_tag* array);

/// A new 1-by-1 array of this system's kind, marked as a meta-data array,
/// holding the meta data, which the array owns from now on.
TESK_API vqArray_tag* omCreateOpaqueMetaDataArray(tesk::OpaqueMetaData* metaData);
/// The array carries the meta-data mark.
TESK_API bool omIsSchemaID(const vqArray_tag* array);

/// The caller's identity: the top of the client stack while it belongs to the
/// function the dispatcher executes, else the class of the class method that
/// runs (or that the running adaptor runs for), else the public client.
TESK_API const tesk::COSClient* omGetClient();

/// The class name a meta-data array holds; empty for anything else.
TESK_API tesk::COSNameID omGetClassNameIDFromArray(const vqArray_tag* array);
namespace tesk {
/// The class array of a class of this system, as an expression names the class: no class
/// file is read for it. Null when the name is no such class; an error of the attempt warns,
/// except running out of memory, which passes on.
TESK_API vqArray_tag* omCreateClassArray(const char* name);
} // namespace tesk
/// The property name a property meta-data array holds; empty for anything else.
TESK_API tesk::COSNameID omGetPropertyNameIDFromArray(const vqArray_tag* array);
/// A new array with the property value of element index that the property meta-data array names,
/// read with the caller's access (useCaller) or as the system, which passes every check. A plain
/// stored value that may be written directly is the stored array itself: read-only for the caller.
TESK_API vqArray_tag* omGetPropertyValueForInterpreterIndexing(
    const vqArray_tag* array, unsigned long index, const vqArray_tag* metaDataArray, bool useCaller);
/// The property the text names for the object: a dynamic property of exactly that name (not
/// ambiguous, matched its name), else its class's property under the class's inexact-name rules.
/// Empty when nothing matches; without a class the out-arguments are left as they were.
TESK_API tesk::COSInterfacePtr omGetPartialProperty(
    tesk::COSInterfacePtr object, tesk::COSString text, bool& ambiguous, tesk::COSNameID& matched);
/// The meta object of the class; loads nothing.
TESK_API tesk::COSInterfacePtr omGetTESKClass(tesk::COSNameID name);
TESK_API bool omIsPackage(tesk::COSNameID name);
/// Whether the dotted name is a function of a package (loading the package from the path);
/// false for a class name, a name without a point and null.
TESK_API bool omIsPackageFunction(const char* name);
/// Whether the class's first method of the name dispatches on its first
/// argument; true when the class or the method is not there, or the class fails
/// to build.
TESK_API bool teskIsMethodFirstArgDispatch(tesk::COSNameID classID, tesk::COSNameID methodID);
/// A use of the class that keeps it from being cleared, and its end.
TESK_API void omLockClass(tesk::COSClass* cls);
TESK_API void omUnlockClass(tesk::COSClass* cls);
/// Brings the class a class array names up to date with its class file: true when the class
/// was replaced, or is gone.
TESK_API bool omUpdateClass(const vqArray_tag* classArray);
/// The same for the class of a static method array; false when the array names no class or
/// method, or the class is gone.
TESK_API bool omUpdateClassFromStaticMethodArray(const vqArray_tag* methodArray);
/// The dispatcher's search-path generation; all ones without a dispatcher.
TESK_API std::uint32_t getDispatcherPathGeneration();

/// Makes sure the class is built (its checkClass with the flag); nothing for null.
TESK_API void omInitClass(tesk::COSClassI* cls, bool throwOnError);
/// The name is a class of this system, or has a class file on the search path
/// (load lets that file be read, and a file that defines no class still
/// counts). Errors of the lookup and the load pass on.
TESK_API bool omIsTESKClass(const char* name, bool load);
/// The file lies in a folder of the dispatcher's search path and is a class file.
TESK_API bool omIsFileClassdef(const char* path);
/// The dispatcher's function of the class file that defines the plain or
/// dotted class name on the search path; null when no file is found or there
/// is no dispatcher.
TESK_API Mfh_DOVRIK_fn* omLookupClassFunction(const char* name);
/// The path of the class file that defines the class of an object or class
/// array, written with its terminator into the buffer of the given size;
/// "Not on DOVRIK path" for a class-file class whose file is not found, ""
/// for any other array. A text that does not fit leaves "".
TESK_API void omGetClassConstructorFullPath(const vqArray_tag* array, char* buffer, std::size_t size);
/// The name is a class function of the class the object system names by the
/// type index; loads nothing.
TESK_API bool omIsClassFunction(int typeIndex, const char* name);

/// The meta-class object of the class of that name; null when no class of
/// this system is loaded under it. Loads nothing.
TESK_API tesk::COSInterfacePtr omGetTESKClass(const char* name);
