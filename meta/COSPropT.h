// COSPropT: the property description that built-in classes and meta-classes derive from.
#pragma once

#include <cstdint>

#include <tesk/COSDataTypePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSString.h>
#include <tesk/COSValue.h>
#include <tesk/MemberAccess.h>

namespace tesk {

/// Answers the whole property description from values fixed at
/// construction: the attribute queries each read one bit of a flag word.
/// Owns its description text and its factory default, the data type's
/// internal copy of the type's default value. Derived descriptions supply
/// getValue, setValue and releaseValue, and reach the built-in object they
/// work on through the stored class ID. The field order is shared with
/// every derived description.
class COSPropT : public COSPropInfo {
public:
    // The bits of the flag word, one per attribute query.
    static constexpr std::uint32_t kAbstract = 0x0001;
    static constexpr std::uint32_t kInitAllowed = 0x0002;
    static constexpr std::uint32_t kDefaultAllowed = 0x0004;
    static constexpr std::uint32_t kResetAllowed = 0x0008;
    static constexpr std::uint32_t kSealed = 0x0010;
    static constexpr std::uint32_t kTransient = 0x0020;
    static constexpr std::uint32_t kCopyAllowed = 0x0040;
    static constexpr std::uint32_t kListenerGetAllowed = 0x0080;
    static constexpr std::uint32_t kListenerSetAllowed = 0x0100;
    static constexpr std::uint32_t kInspectAllowed = 0x0200;
    static constexpr std::uint32_t kAbortSet = 0x0400;
    static constexpr std::uint32_t kVisible = 0x0800;
    static constexpr std::uint32_t kStatic = 0x1000;
    static constexpr std::uint32_t kDependent = 0x2000;
    /// The value never holds objects: cycle detection need not ask the type.
    static constexpr std::uint32_t kHoldsNoInterfaces = 0x4000;

    /// The class ID names the class whose per-instance data block holds the
    /// built-in object. A null description gives none. Raises
    /// COSOutOfMemoryException when the text cannot be copied; errors of the
    /// type's copy pass through.
    COSPropT(COSNameID classID, COSNameID name, COSDataTypePtr dataType, MemberAccess getAccess,
        MemberAccess setAccess, unsigned flags, const char* description);
    ~COSPropT() override;

    const char* getName() const override { return name_.getText(); }
    const char* getDescription() const override { return description_.getText(); }
    COSValue getFactoryDefault() const override { return factoryDefault_; }
    COSDataTypePtr getDataType() const override { return dataType_; }
    MemberAccess getMemberGetAccess() const override { return getAccess_; }
    MemberAccess getMemberSetAccess() const override { return setAccess_; }

    bool isSealed() const override { return has(kSealed); }
    bool isInitAllowed() const override { return has(kInitAllowed); }
    bool isDefaultAllowed() const override { return has(kDefaultAllowed); }
    bool isResetAllowed() const override { return has(kResetAllowed); }
    bool isAbstract() const override { return has(kAbstract); }
    bool isTransient() const override { return has(kTransient); }
    bool isCopyAllowed() const override { return has(kCopyAllowed); }
    bool isListenerGetAllowed() const override { return has(kListenerGetAllowed); }
    bool isListenerSetAllowed() const override { return has(kListenerSetAllowed); }
    bool isInspectAllowed() const override { return has(kInspectAllowed); }
    bool isAbortSet() const override { return has(kAbortSet); }
    bool isVisible() const override { return has(kVisible); }
    bool isStatic() const override { return has(kStatic); }
    bool isDependent() const override { return has(kDependent); }
    bool isGrandfathered() const override { return false; }

    /// Unlike the base, a dependent or static property still asks its type
    /// unless the flag word says the value holds no objects.
    bool canContainInterfaces() override;

protected:
    /// The class whose data block the accessors of a derived description read.
    const COSNameID& getClassID() const { return classID_; }
    /// The object's data block for the class ID; null for a null object or
    /// one without data for the class.
    void* dataOf(COSInterface* object) const;
    /// As dataOf, but a missing block raises InvalidHandleMsgException.
    void* requireData(COSInterface* object) const;
    /// Raises SetDeniedMsgException with the property's and the class's names.
    [[noreturn]] void refuseSet() const;
    /// Whether a set may change an editable description: there is one, and
    /// the meta object belongs to no class or to one still being defined.
    static bool isEditingAllowed(const void* editable, COSInterface* metaObject);
    /// The full name of the class that defines the member behind a meta
    /// object; null when the meta object is under no class.
    static const char* definingClassName(COSInterface* metaObject);

private:
    bool has(std::uint32_t bit) const { return (flags_ & bit) != 0; }

    COSValue factoryDefault_;
    COSNameID name_;
    COSString description_;
    COSDataTypePtr dataType_;
    std::uint32_t flags_;
    MemberAccess getAccess_;
    MemberAccess setAccess_;
    COSNameID classID_;
};

} // namespace tesk
