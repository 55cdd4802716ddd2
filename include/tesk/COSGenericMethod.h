// COSGenericMethod: a method defined by calls, and its factory.
#pragma once

#include <cstdint>

#include <tesk/COSMethodInfo.h>
#include <tesk/COSString.h>
#include <tesk/Export.h>

namespace tesk {

/// A method whose texts, access and attributes a supplier sets by calls and
/// whose calls go to an implementation object the supplier gives.
class TESK_API COSGenericMethod : public COSMethodInfo {
public:
    /// A visible, public, non-static method of that name that is not
    /// dispatched on its first argument. It owns the signature and the
    /// implementation from the call on.
    [[nodiscard]] static COSGenericMethod* createNewGenericMethod(
        COSString name, COSMethodSignature* signature, COSMethodImpl* implementation);

    // A null text gives no description.
    virtual void setDescription(const char* text) = 0;
    virtual void setDetailedDescription(const char* text) = 0;
    /// Sets the level only: the class sets stay.
    virtual void setMemberAccess(MemberAccess access) = 0;
    virtual void setExtendedAccess(const ExtendedMemberAccess& access) = 0;
    virtual void setFirstArgDispatch(bool dispatch) = 0;
    virtual void setStatic(bool isStatic) = 0;
    virtual void setAbstract(bool isAbstract) = 0;
    virtual void setSealed(bool sealed) = 0;
    virtual void setVisible(bool visible) = 0;

protected:
    COSGenericMethod() = default;
    /// For methods of a marker kind, such as those written in the environment's language.
    explicit COSGenericMethod(std::uint8_t kind)
        : COSMethodInfo(kind)
    {
    }
};

} // namespace tesk
