// The calling road: calling methods and constructors of classes of this system, method
// arrays, resolved-method handles and the public caller scope.
#pragma once

#include <tesk/COSNameID.h>
#include <tesk/Export.h>

struct vqArray_tag;

namespace tesk {

class COSClassI;
class COSClient;
class COSMethodInfo;
class ResolvedMethodI;

/// A counted handle on one method of one class, resolved on its first call
/// and reused by the calls after it.
class TESK_API ResolvedMethod {
public:
    ResolvedMethod() = default;
    /// Adopts the object without counting.
    explicit ResolvedMethod(ResolvedMethodI* method)
        : method_(method)
    {
    }
    ResolvedMethod(const ResolvedMethod& other);
    ResolvedMethod& operator=(const ResolvedMethod& other);
    ~ResolvedMethod();

    /// Calls the method; nothing for an empty handle. No method that takes
    /// the arguments raises "DOVRIK:UndefinedFunction".
    void call(int outputCount, vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs);

private:
    ResolvedMethodI* method_ = nullptr;
};

/// Makes the public client the current caller for the life of the scope.
class TESK_API COSPublicContext {
public:
    COSPublicContext();
    ~COSPublicContext();
    COSPublicContext(const COSPublicContext&) = delete;
    COSPublicContext& operator=(const COSPublicContext&) = delete;
};

} // namespace tesk

/// Calls the method of the class (the function of the package, for a static
/// call); with a sealed check exactly when the call is not static. True when
/// a method ran.
TESK_API bool omCallMethod(tesk::COSNameID classID, tesk::COSNameID methodName, const tesk::COSClient* client,
    int outputCount, vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs, bool isStatic);
TESK_API bool teskCallMethodImpl(tesk::COSNameID classID, tesk::COSNameID methodName,
    const tesk::COSClient* client, int outputCount, vqArray_tag** outputs, int inputCount,
    const vqArray_tag** inputs, bool isStatic, bool checkSealed);
/// Calls a method of a class file that a dispatcher adaptor kept from an earlier call, as the
/// method's class; the counts are held to the method's signature before its code runs. A method
/// of a class whose code is gone raises undefinedMethod; one of no class calls nothing.
TESK_API void omCallCachedMethod(tesk::COSMethodInfo* method, int outputCount, vqArray_tag** outputs,
    int inputCount, vqArray_tag** inputs);
/// Calls the method a method array holds, rebuilding the array's meta data
/// in place when its class was updated since. False for a null or empty
/// array, for an array that holds no method, and when no definition takes
/// the arguments. The out-parameters may be null.
TESK_API bool omCallMethodWithClient(vqArray_tag* methodArray, bool skipSealedCheck, vqArray_tag* objectArray,
    int outputCount, vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs,
    const tesk::COSClient* client, const tesk::COSClient** clientUsed, tesk::COSMethodInfo** methodCalled);
/// Runs the class's constructor method on the object under construction; a
/// class without one accepts no inputs.
TESK_API bool omCallConstructor(
    tesk::COSClassI* cls, const tesk::COSClient* client, int inputCount, const vqArray_tag** inputs);
/// omCallConstructor, then every constructed object is activated and
/// announced with InstanceCreated.
TESK_API bool omCallTopLevelConstructor(
    tesk::COSClassI* cls, const tesk::COSClient* client, int inputCount, const vqArray_tag** inputs);
/// A new object array of the class, constructed with the inputs; null when
/// no constructor ran.
TESK_API vqArray_tag* omConstructObjectWithClient(
    tesk::COSNameID classID, int inputCount, const vqArray_tag** inputs, const tesk::COSClient* client);
/// A handle for calling the method later; nothing is looked up yet.
TESK_API tesk::ResolvedMethod omResolveMethod(
    const tesk::COSClient* client, tesk::COSNameID classID, tesk::COSNameID methodName, bool isStatic);

/// The method array of a method of a class (a function of a package, for a
/// static request), or null.
TESK_API vqArray_tag* omGetMethodArray(tesk::COSNameID classID, tesk::COSNameID methodName, bool isStatic);
/// The method array of the method of the name for the class common to the
/// elements (loaded when needed); null for a name never interned, for mixed
/// or unknown classes and when finding the class raised a user error other than
/// running out of memory, which passes on.
TESK_API vqArray_tag* omCreateMethodArray(const vqArray_tag* array, const char* methodName);
/// Calls a method array's method on the object array as the current caller;
/// a class array in its place raises InvalidStaticMethod.
TESK_API bool omCallOpaqueMethod(vqArray_tag* methodArray, vqArray_tag* objectArray, int outputCount,
    vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs);
/// The method name of a method array, and its class (or package) name in
/// classID; both empty for null and for any array that holds no method.
TESK_API tesk::COSNameID omGetMethodAndClassIDFromArray(
    const vqArray_tag* methodArray, tesk::COSNameID& classID);
