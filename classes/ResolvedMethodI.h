// ResolvedMethodI: the object behind a ResolvedMethod handle.
#pragma once

#include <cstdint>
#include <vector>

#include <tesk/COSNameID.h>

#include "classes/Forward.h"
#include "classes/OpaqueMethodCallMetaData.h"
#include "classes/OpaqueMethodMetaData.h"

struct vqArray_tag;

namespace tesk {

class COSClient;
class COSMethodInfo;

/// Builds its meta data on the first call and again after the class was
/// updated, and remembers the method the first successful call found: later
/// calls of a method written in the language skip resolution, the class lock
/// and the static and sealed checks.
class ResolvedMethodI {
public:
    ResolvedMethodI(const COSClient* client, COSNameID classID, COSNameID methodName, bool isStatic);
    ~ResolvedMethodI();
    ResolvedMethodI(const ResolvedMethodI&) = delete;
    ResolvedMethodI& operator=(const ResolvedMethodI&) = delete;

    /// True when usable meta data exists; outdated meta data is replaced.
    bool update() { return (metaData_ && !metaData_->isOutdated()) || renew(); }
    /// update once the meta data is missing or outdated.
    bool renew();
    void call(int outputCount, vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs);

    void addReference() { ++referenceCount_; }
    /// At no handle the object goes, unless a call through it is running:
    /// that call frees it when it ends.
    void release();

private:
    /// Frees replaced meta data that no call uses any more, and the object
    /// when the last handle went during a call that no longer runs.
    void freeIfUnused()
    {
        // Nothing to free while a handle holds the object and no replaced meta data waits.
        if (referenceCount_ == 0 || !retired_.empty())
            freeUnused();
    }
    void freeUnused();
    [[noreturn]] void undefinedFunction() const;

    const COSClient* client_;
    COSNameID classID_;
    COSNameID methodName_;
    bool static_;
    bool languageDefined_ = false;
    OpaqueMethodMetaData* metaData_ = nullptr;
    /// Outdated meta data replaced while a call through it still ran.
    std::vector<OpaqueMethodMetaData*> retired_;
    COSMethodInfo* cachedMethod_ = nullptr;
    /// The library method the last resolution chose, for the caller it was chosen for.
    KeptMethod kept_;
    std::uint64_t referenceCount_ = 1;
};

} // namespace tesk
