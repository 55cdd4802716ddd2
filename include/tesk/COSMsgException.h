// Message exceptions: every error of the class system carries a translated message and the
// message identifier of the catalogue; each kind of error has its own class.
#pragma once

#include <fl/except.h>
#include <resource/BaseMsgID.h>
#include <ut/utmessages.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include <tesk/Export.h>

namespace tesk {

// The class system's user-error interface; adds no data.
class TESK_API COSException : public fl::except::IUserException {
public:
    ~COSException() noexcept override = default;
    [[nodiscard]] COSException* clone() const override = 0;
    void rethrow() const override = 0;
    const char* what() const noexcept override = 0;
    std::string GetID() const override = 0;
    fl::ustring GetUnicodeMessageTxt() const override = 0;
    // The identifier and the message as texts held by the exception.
    virtual const char* getID() const = 0;
    virtual const char* getMessage() const = 0;
};

// An error with its translated message and its catalogue identifier. Clones and re-raises are
// plain COSMsgExceptions: they keep message and identifier, not the derived class.
class TESK_API COSMsgException : public fl::except::Exception<COSException, std::exception> {
public:
    // Empty message and identifier; filled later by assignment (validation reports this way).
    COSMsgException() = default;
    // Message from the catalogue in the global locale; identifier from the key.
    explicit COSMsgException(const resource_core::BaseMsgID& key);
    // The numbered form: the text of the numbered message, printf-style arguments filled in.
    // Kept for the environment's other libraries.
    COSMsgException(const char* id, unsigned long number, ...);
    COSMsgException(const COSMsgException& other) = default;
    COSMsgException& operator=(const COSMsgException& other) = default;
    ~COSMsgException() noexcept override;

    [[nodiscard]] COSMsgException* clone() const override;
    void rethrow() const override;
    // The standard exception's text, not the message.
    const char* what() const noexcept override;
    std::string GetID() const override;
    fl::ustring GetUnicodeMessageTxt() const override;
    const char* getID() const override;
    const char* getMessage() const override;

private:
    std::string message_;
    std::string id_;
};

// Raised by every allocation of the library that fails; keeps its class through clone and rethrow.
class TESK_API COSOutOfMemoryException : public COSMsgException {
public:
    using Key = component_DOVRIK::catalog_class::key_OutOfMemory;
    COSOutOfMemoryException();
    explicit COSOutOfMemoryException(const resource_core::BaseMsgID& key)
        : COSMsgException(key)
    {
    }
    COSOutOfMemoryException(const COSOutOfMemoryException& other) = default;
    ~COSOutOfMemoryException() noexcept override;
    [[nodiscard]] COSOutOfMemoryException* clone() const override;
    void rethrow() const override;
};

// Returns when p is not null; raises COSOutOfMemoryException otherwise.
TESK_API void OutOfMemoryCheck(void* p);

// An enumerator asked for an element past its end. Internal: no identifier, no message.
class TESK_API ENoElements : public fl::except::Exception<fl::except::IInternalException, std::exception> {
public:
    ENoElements() = default;
    ENoElements(const ENoElements& other) = default;
    ~ENoElements() noexcept override;
    [[nodiscard]] ENoElements* clone() const override;
    void rethrow() const override;
    const char* what() const noexcept override;
};

// The error classes: X(class, base class, catalogue key). AbstractPropertyException, the base
// of the abstract-property errors, has no key of its own.
#define TESK_MSG_EXCEPTIONS(X)                                                                               \
    X(AbstractClassMsgException, COSMsgException, abstract)                                                  \
    X(AccessSetToImmutableMsgException, COSMsgException, AccessSetToImmutable)                               \
    X(AmbiguousPropertyNameMsgException, COSMsgException, AmbiguousProperty)                                 \
    X(AttemptToShadowBuiltinClassMsgException, COSMsgException, attemptToShadowBuiltinClass)                 \
    X(BadAttributeMsgException, COSMsgException, UnrecognizedAttribute)                                      \
    X(BadAttributeValueMsgException, COSMsgException, BadAttributeValue)                                     \
    X(BadHandleCellMsgException, COSMsgException, NotHandleCell)                                             \
    X(CatBuiltinSubClassWithPropertyMsgException, COSMsgException, NoCatBuiltinSubclassWithProperty)         \
    X(ClassNotOnPathMsgException, COSMsgException, NotOnPath)                                                \
    X(ConflictingSuperClassPropMsgException, COSMsgException, conflictingSuperClassProperty)                 \
    X(DeleteAbstractMsgException, COSMsgException, DeleteAbstract)                                           \
    X(DeleteSealedMsgException, COSMsgException, DeleteSealed)                                               \
    X(DeleteStaticMsgException, COSMsgException, DeleteStatic)                                               \
    X(DependentGetAccessMsgException, COSMsgException, DependentGet)                                         \
    X(DependentSetAccessMsgException, COSMsgException, DependentSet)                                         \
    X(DestructorErrorMsgException, COSMsgException, DestructorError)                                         \
    X(DuplicateCIPropMsgException, COSMsgException, DuplicateCIProperty)                                     \
    X(DuplicateEnumMsgException, COSMsgException, DuplicateEnum)                                             \
    X(DuplicateEventMsgException, COSMsgException, DuplicateEvent)                                           \
    X(DuplicateMethodMsgException, COSMsgException, DuplicateMethod)                                         \
    X(DuplicatePropMsgException, COSMsgException, PropertyInUse)                                             \
    X(EmptyDynamicPropNameMsgException, COSMsgException, EmptyDynamicPropName)                               \
    X(GetAccessSetToImmutableMsgException, COSMsgException, GetAccessSetToImmutable)                         \
    X(GetDeniedMsgException, COSMsgException, GetProhibited)                                                 \
    X(GetFunctionAbstractPropMsgException, AbstractPropertyException, AbstractPropertyGet)                   \
    X(GetFunctionInvalidPropMsgException, COSMsgException, InvalidPropertyGet)                               \
    X(IllegalInitialValueMsgException, COSMsgException, IllegalInitialValue)                                 \
    X(InconsistentAccessAbstractPropMsgException, AbstractPropertyException,                                 \
        AbstractPropertyInconsistentAccess)                                                                  \
    X(InconsistentSuperclassConnectivity, COSMsgException, inconsistentSuperclassConnectivity)               \
    X(InconsistentSuperclassHandleMsgException, COSMsgException, inconsistentSuperclasses)                   \
    X(InitialValueAbstractPropMsgException, AbstractPropertyException, AbstractPropertyInitialValue)         \
    X(InvalidClassMsgException, COSMsgException, InvalidClass)                                               \
    X(InvalidEnumValueMsgException, COSMsgException, InvalidEnumValue)                                       \
    X(InvalidEventMsgException, COSMsgException, invalidEvent)                                               \
    X(InvalidFunctionHandleMsgException, COSMsgException, inputNotValidFunctionHandle)                       \
    X(InvalidHandleMsgException, COSMsgException, InvalidHandle)                                             \
    X(InvalidIndexMsgException, COSMsgException, PoolInvalidIndex)                                           \
    X(InvalidPropertyNameMsgException, COSMsgException, InvalidProperty)                                     \
    X(InvalidStaticMethodMsgException, COSMsgException, InvalidStaticMethod)                                 \
    X(InvalidStaticPropertyMsgException, COSMsgException, InvalidStaticProperty)                             \
    X(InvalidSuperclassMsgException, COSMsgException, InvalidSuperClass)                                     \
    X(InvalidTypeMsgException, COSMsgException, InvalidType)                                                 \
    X(ListenAccessMsgException, COSMsgException, ListenRestricted)                                           \
    X(MemberWithClassNameMsgException, COSMsgException, memberHasClassName)                                  \
    X(MethodAccessMsgException, COSMsgException, MethodRestricted)                                           \
    X(MethodAmbiguousMsgException, COSMsgException, methodAmbiguous)                                         \
    X(MethodOverrideAccessMsgException, COSMsgException, methodOverrideAccess)                               \
    X(MethodOverrideSealedMsgException, COSMsgException, methodOverrideSealed)                               \
    X(MethodUndefinedException, COSMsgException, undefinedMethod)                                            \
    X(MustReturnObjectMsgException, COSMsgException, mustReturnObject)                                       \
    X(NoDefaultDefinedMsgException, COSMsgException, NoDefaultDefined)                                       \
    X(NoDefaultPermittedMsgException, COSMsgException, NoDefaultPermitted)                                   \
    X(NoMatchingSuperConstructorMsgException, COSMsgException, NoMatchingSuperConstructor)                   \
    X(NotifyAccessMsgException, COSMsgException, NotifyRestricted)                                           \
    X(PropertyRedefinedMsgException, COSMsgException, RedefinedProperty)                                     \
    X(PropertyTypeMismatchMsgException, COSMsgException, PropertyTypeMismatch)                               \
    X(RecursiveCustomSaveMsgException, COSMsgException, customSaveRecursionLimit)                            \
    X(RecursiveDefinitionMsgException, COSMsgException, RecursiveDefinition)                                 \
    X(RecursiveSuperclassMsgException, COSMsgException, RecursiveSuperClass)                                 \
    X(RequireCharMsgException, COSMsgException, RequireChar)                                                 \
    X(RequireClassMsgException, COSMsgException, RequireClass)                                               \
    X(RequireLogicalMsgException, COSMsgException, RequireLogical)                                           \
    X(RequireMatrixMsgException, COSMsgException, RequireMatrix)                                             \
    X(RequireNDimsMsgException, COSMsgException, RequireNDims)                                               \
    X(RequireNumberMsgException, COSMsgException, RequireNumber)                                             \
    X(RequireNumericMsgException, COSMsgException, RequireNumeric)                                           \
    X(RequireRealMsgException, COSMsgException, RequireReal)                                                 \
    X(RequireScalarMsgException, COSMsgException, RequireScalar)                                             \
    X(RequireStringMsgException, COSMsgException, RequireString)                                             \
    X(RequireSuperclassMsgException, COSMsgException, RequireSuperClass)                                     \
    X(RequireVectorMsgException, COSMsgException, RequireVector)                                             \
    X(SealedClassMsgException, COSMsgException, sealed)                                                      \
    X(SetDeniedMsgException, COSMsgException, SetProhibited)                                                 \
    X(SetFunctionAbstractPropMsgException, AbstractPropertyException, AbstractPropertySet)                   \
    X(SetFunctionInvalidPropMsgException, COSMsgException, InvalidPropertySet)                               \
    X(SetFunctionReturnNoneMsgException, COSMsgException, SetFunctionNoReturn)                               \
    X(SetFunctionReturnWrongClassMsgException, COSMsgException, SetFunctionReturnWrongClass)                 \
    X(SetGetWithAttributesPropertyMsgException, COSMsgException, SetGetWithAttributes)                       \
    X(SubsrefBuiltinSubClassWithPropertyMsgException, COSMsgException, InvalidSubsref)                       \
    X(TypeRedefinedMsgException, COSMsgException, TypeRedefined)                                             \
    X(VectorSizeMismatchMsgException, COSMsgException, PoolSizeMismatch)                                     \
    X(WrongFunctionHandleInvocationFormatMsgException, COSMsgException, wrongFunctionHandleInvokeFormat)

// The common base of the abstract-property errors, so that attribute handling can let them pass.
class TESK_API AbstractPropertyException : public COSMsgException {
public:
    AbstractPropertyException() = default;
    explicit AbstractPropertyException(const resource_core::BaseMsgID& key)
        : COSMsgException(key)
    {
    }
    ~AbstractPropertyException() noexcept override;
};

#define TESK_DECLARE_MSG_EXCEPTION(Name, Base, KeyName)                                                      \
    class TESK_API Name : public Base {                                                                      \
    public:                                                                                                  \
        using Key = component_DOVRIK::catalog_class::key_##KeyName;                                          \
        Name() = default;                                                                                    \
        explicit Name(const resource_core::BaseMsgID& key)                                                   \
            : Base(key)                                                                                      \
        {                                                                                                    \
        }                                                                                                    \
        ~Name() noexcept override;                                                                           \
    };
TESK_MSG_EXCEPTIONS(TESK_DECLARE_MSG_EXCEPTION)
#undef TESK_DECLARE_MSG_EXCEPTION

// Text of a message argument; null texts become "". Other types add overloads of their own,
// found by argument-dependent lookup where throwError is instantiated.
inline std::string msgText(const char* text)
{
    return text ? std::string(text) : std::string();
}
inline std::string msgText(std::nullptr_t)
{
    return std::string();
}
inline std::string msgText(const std::string& text)
{
    return text;
}
inline std::string msgText(std::string_view text)
{
    return std::string(text);
}

namespace detail {

// Integers go to the key as numbers (dimension counts, indices); everything else as text.
template <class T>
resource_core::MsgArg msgKeyArg(const T& value)
{
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
        return resource_core::MsgArg(static_cast<std::int64_t>(value));
    else
        return resource_core::MsgArg(std::string(msgText(value)));
}

} // namespace detail

// Builds the error E from its catalogue key and the arguments, in the key's order. A key may take
// fewer texts than given (the rest are unused); a text with no argument is "".
template <class E, class... A>
[[nodiscard]] E makeError(const A&... args)
{
    static_assert(std::is_base_of_v<COSMsgException, E>, "makeError needs a message exception");
    const typename E::Key key(detail::msgKeyArg(args)...);
    return E(key);
}

// Raises the error E with the arguments of its catalogue key.
template <class E, class... A>
[[noreturn]] void throwError(const A&... args)
{
    throw makeError<E>(args...);
}

// The catalogue's text for a key in the global locale.
TESK_API std::string getI18nTextID(const resource_core::BaseMsgID& key);
// Prints that text through the utilities library's printf.
TESK_API void writeI18nTextID(const resource_core::BaseMsgID& key);

// The numbered message table (279 rows, facility 0x33) that the numbered constructor registers.
TESK_API const ut_message_table& getNumberedMessageTable();

} // namespace tesk
