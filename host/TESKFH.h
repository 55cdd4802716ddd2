// The payloads of this library's function handles: which class and which of its functions a
// handle refers to, shared by the copies of the handle.
#pragma once

#include <cstdint>

#include <tesk/COSNameID.h>
#include <tesk/COSString.h>
#include <tesk/ZeroFilledNew.h>

class Mfh_DOVRIK_fn;

namespace tesk {

/// Counted by the handle values that hold it: made with one, deleted with
/// the last.
class TESKFH : public ZeroFilledNew {
public:
    TESKFH(const TESKFH&) = delete;
    TESKFH& operator=(const TESKFH&) = delete;

    /// The dispatcher function the handle reaches now; null when there is none.
    virtual Mfh_DOVRIK_fn* getFunction() = 0;
    virtual ~TESKFH() = default;

    const COSNameID& getClassID() const { return classID_; }
    /// The function's name; the null string for a handle without one.
    const COSString& getName() const { return name_; }

    void addReference() { ++count_; }
    /// True when that was the last reference.
    bool removeReference() { return --count_ == 0; }

protected:
    TESKFH(COSNameID classID, const char* functionName);

private:
    COSNameID classID_;
    COSString name_;
    std::int64_t count_ = 1;
};

/// A local function of the class's file.
class TESKLocalFH final : public TESKFH {
public:
    TESKLocalFH(COSNameID classID, const char* functionName)
        : TESKFH(std::move(classID), functionName)
    {
    }
    Mfh_DOVRIK_fn* getFunction() override;
};

/// A method of the class.
class TESKMethodFH final : public TESKFH {
public:
    TESKMethodFH(COSNameID classID, const char* methodName, bool external, bool callFlag, bool isStatic)
        : TESKFH(std::move(classID), methodName)
        , external_(external)
        , callFlag_(callFlag)
        , static_(isStatic)
    {
    }
    Mfh_DOVRIK_fn* getFunction() override;

    bool isExternal() const { return external_; }
    bool getCallFlag() const { return callFlag_; }
    bool isStatic() const { return static_; }

private:
    bool external_;
    bool callFlag_;
    bool static_;
};

} // namespace tesk
