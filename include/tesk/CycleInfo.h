// CycleInfo and ExtCycleInfo: the walkers over the references objects hold, which cycle
// detection follows, and the hook through which the older object system supplies its own.
#pragma once

#include <tesk/Export.h>

struct vqArray_tag;

namespace tesk {

class COSInterface;
class RefManager;

/// A walker over the references one object (the referent) holds, in a stack of walkers: each
/// knows the walker that produced it.
class TESK_API CycleInfo {
public:
    CycleInfo() = default;
    CycleInfo(const CycleInfo&) = delete;
    CycleInfo& operator=(const CycleInfo&) = delete;
    virtual ~CycleInfo();

    /// The walker of the next referenced object the walk may enter, or null.
    virtual CycleInfo* nextReference() = 0;
    /// The same, over the objects the current walk has marked.
    virtual CycleInfo* nextMarkedReference() = 0;
    virtual RefManager* getReferent() = 0;
    /// Whether the reference from the parent walker to this referent is counted.
    virtual bool isRefCounted() = 0;
    /// Deletes this walker and returns its parent.
    virtual CycleInfo* pop() = 0;
};

/// A walker of the older object system over the references held inside one of its values.
class TESK_API ExtCycleInfo {
public:
    ExtCycleInfo() = default;
    ExtCycleInfo(const ExtCycleInfo&) = delete;
    ExtCycleInfo& operator=(const ExtCycleInfo&) = delete;
    virtual ~ExtCycleInfo();

    /// The walker of the next referenced object, made with the given parent.
    virtual CycleInfo* next(CycleInfo* parent) = 0;
    virtual bool hasMore() = 0;
};

/// Makes the walker over an array of the older object system; null when it holds nothing.
using ZUVCycleInfoFcn = ExtCycleInfo* (*)(vqArray_tag* array);

} // namespace tesk

/// Stores the hook; a later call replaces it, null removes it.
TESK_API void teskRegisterZUVCycleInfoFcn(tesk::ZUVCycleInfoFcn function);
/// A new counted walker for an object of this system, with the given parent; null for a null
/// object. The older object system hands objects of this system back into the walk with it.
TESK_API tesk::CycleInfo* teskNewCycleInfo(tesk::COSInterface* object, tesk::CycleInfo* parent);
