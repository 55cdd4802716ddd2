// COSMethodInfo: the description of a method of a class or a package function.
#pragma once

#include <cstdint>

#include <tesk/COSValue.h>
#include <tesk/Export.h>
#include <tesk/MemberAccess.h>
#include <tesk/ZeroFilledNew.h>

namespace tesk {

class COSClient;
class COSMethodSignature;

/// A method's name, texts, access, signature and attributes, and the call
/// itself. Descriptions come zero-filled from the utilities allocator and go
/// back to it. The values of invoke are cells holding environment arrays.
class TESK_API COSMethodInfo : public ZeroFilledNew {
public:
    COSMethodInfo() = default;
    COSMethodInfo(const COSMethodInfo&) = delete;
    COSMethodInfo& operator=(const COSMethodInfo&) = delete;
    virtual ~COSMethodInfo();

    // Texts are borrowed from the description; null when there is none.
    virtual const char* getName() const = 0;
    virtual const char* getDescription() const { return nullptr; }
    virtual const char* getDetailedDescription() const { return nullptr; }
    virtual MemberAccess getMemberAccess() const { return kPublicAccess; }
    /// The access level with no classes listed.
    virtual ExtendedMemberAccess getExtendedAccess() const;
    virtual COSMethodSignature* getMethodSignature() const = 0;
    /// outputCount holds the number of outputs asked for on entry; the
    /// method may lower it.
    virtual void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const = 0;
    virtual bool isFirstArgDispatch() const { return true; }
    virtual bool isStatic() const { return false; }
    virtual bool isAbstract() const { return false; }
    virtual bool isSealed() const { return false; }
    virtual bool isVisible() const { return true; }
    virtual bool isDestructible() const { return true; }
    virtual bool isLocked() const { return true; }
    virtual bool doesMethodOverrideAllSignatures() const { return false; }

    /// The marker base the description derives from, told by a bit rather than a cast: the
    /// calling road asks on every call.
    bool isLanguageDefinedKind() const { return (kind_ & kLanguageDefinedKind) != 0; }
    bool isInheritedKind() const { return (kind_ & kInheritedKind) != 0; }
    bool isPackageFunctionKind() const { return (kind_ & kPackageFunctionKind) != 0; }

protected:
    enum KindBits : std::uint8_t {
        kLanguageDefinedKind = 1u << 0,
        kInheritedKind = 1u << 1,
        kPackageFunctionKind = 1u << 2,
    };
    /// For the marker bases only.
    explicit COSMethodInfo(std::uint8_t kind)
        : kind_(kind)
    {
    }

private:
    std::uint8_t kind_ = 0;
};

/// The code behind a generic method, supplied by whoever creates the method;
/// it receives the arguments of COSMethodInfo::invoke unchanged.
class TESK_API COSMethodImpl {
public:
    COSMethodImpl() = default;
    COSMethodImpl(const COSMethodImpl&) = delete;
    COSMethodImpl& operator=(const COSMethodImpl&) = delete;
    virtual ~COSMethodImpl();

    virtual void invoke(
        const COSClient* client, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs)
        = 0;
};

} // namespace tesk
