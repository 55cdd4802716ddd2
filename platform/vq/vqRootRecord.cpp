/*
 * Keeps a graph of records and answers whether one of them is reachable. Creating a record puts it
 * at the head of a process-wide doubly linked list; releasing it unhooks it from its parents and
 * children, then from that list, and frees it. The reachability question walks upwards through the
 * parents until it meets a record marked as a root or one rooted to a live array. The opposite
 * question, whether an array has a record rooted to it, has no index and scans the list. Array
 * pointers are stored as bare addresses, and releasing a record leaves the arrays themselves
 * alone.
 */
#include "vq/vqRootRecord.h"

#include "vq/vqCore.h"

#include "ut/ut.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

// The parents and children lists mirror each other: a link stands in both records or in neither,
// so releasing either end can remove itself from the other.
struct vqRootRecord {
    bool isRoot = false;
    // Counts calls, not changes: setting the value the record already has raises it too.
    int stateChanges = 0;
    std::vector<vqRootRecord*> parents;
    std::vector<vqRootRecord*> children;
    std::vector<const vqArray_tag*> rootedTo;
    // Takes no part in reachability; rootedFrom looks at rootedTo and parents.
    std::vector<const vqArray_tag*> heldArrays;
    // The live records, so that an array can tell whether one is rooted to it.
    vqRootRecord* previousLive = nullptr;
    vqRootRecord* nextLive = nullptr;
};

namespace {

bool gUseRootRecord = false;
long gLiveRecords = 0;
vqRootRecord* gFirstLive = nullptr;

// Removes the first match and does nothing when there is none. One removal is enough, because the
// functions that add to these lists refuse duplicates.
template <class T>
void eraseOne(std::vector<T>& items, const T& item)
{
    auto found = std::find(items.begin(), items.end(), item);
    if (found != items.end())
        items.erase(found);
}

template <class T>
bool contains(const std::vector<T>& items, const T& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

// Parent links never form a cycle in a tree, but a faulty caller must not hang the walk.
bool rootedFrom(const vqRootRecord* record, std::vector<const vqRootRecord*>& seen)
{
    // A record met before is either still being explored further up the stack or was explored
    // without finding a root, since a find ends the whole walk. Either way it adds nothing.
    if (contains(seen, record))
        return false;
    seen.push_back(record);
    if (record->isRoot)
        return true;
    // An entry counts while its array is live; the stored address alone proves nothing.
    for (const vqArray_tag* array : record->rootedTo)
        if (vqArrayCore::isLive(array))
            return true;
    // If C is unmarked and its parent P is unmarked but rooted to a live array, the call for P
    // returns true and so does the one for C.
    for (const vqRootRecord* parent : record->parents)
        if (rootedFrom(parent, seen))
            return true;
    return false;
}

} // namespace

RootRecordPtr vqCreateRootRecord()
{
    auto* record = new (std::nothrow) vqRootRecord();
    if (!record)
        vq::detail::raiseOutOfMemory();
    ++gLiveRecords;
    // The new record goes in front, so its previousLive stays null. vqReleaseRootRecord recognises
    // the head by that.
    record->nextLive = gFirstLive;
    if (gFirstLive)
        gFirstLive->previousLive = record;
    gFirstLive = record;
    return record;
}

void vqReleaseRootRecord(RootRecordPtr record)
{
    if (!record)
        return;
    // Must run before the delete, or the neighbours would keep pointers to freed memory. The loop
    // reads this record's list while erasing from another's, which holds because vqAddParentRoot
    // refuses a record as its own parent.
    for (vqRootRecord* parent : record->parents)
        eraseOne(parent->children, record);
    for (vqRootRecord* child : record->children)
        eraseOne(child->parents, record);
    if (record->previousLive)
        record->previousLive->nextLive = record->nextLive;
    else
        gFirstLive = record->nextLive;
    if (record->nextLive)
        record->nextLive->previousLive = record->previousLive;
    --gLiveRecords;
    delete record;
}

bool vqGetUseRootRecord()
{
    return gUseRootRecord;
}

void vqSetIsRoot(RootRecordPtr record, bool isRoot)
{
    if (!record)
        return;
    record->isRoot = isRoot;
    ++record->stateChanges;
}

bool vqIsRooted(RootRecordPtr record, bool* flag)
{
    // Cleared ahead of the null check, so the caller gets a defined flag for a null record as
    // well.
    if (flag)
        *flag = false;
    if (!record)
        return false;
    return vq::detail::guardAllocation([record] {
        std::vector<const vqRootRecord*> seen;
        return rootedFrom(record, seen);
    });
}

void vqAddParentRoot(RootRecordPtr child, RootRecordPtr parent)
{
    if (!child || !parent || child == parent || contains(child->parents, parent))
        return;
    // Both links or neither.
    vq::detail::guardAllocation([&] {
        child->parents.push_back(parent);
        // If the second push fails, the first is taken back before the exception goes on to
        // guardAllocation.
        try {
            parent->children.push_back(child);
        } catch (...) {
            child->parents.pop_back();
            throw;
        }
    });
}

void vqRemoveParentRoot(RootRecordPtr child, RootRecordPtr parent)
{
    if (!child || !parent)
        return;
    eraseOne(child->parents, parent);
    eraseOne(parent->children, child);
}

void vqParentRootToArray(RootRecordPtr record, vqArray_tag* array)
{
    // The cast gives both arguments the same T; a plain vqArray_tag pointer would clash with the
    // const element type of the vector in template deduction.
    if (record && array && !contains(record->rootedTo, static_cast<const vqArray_tag*>(array)))
        vq::detail::guardAllocation([&] { record->rootedTo.push_back(array); });
}

void vqUnparentRootFromArray(RootRecordPtr record, vqArray_tag* array)
{
    if (record)
        eraseOne(record->rootedTo, static_cast<const vqArray_tag*>(array));
}

void vqParentArrayToRoot(vqArray_tag* array, RootRecordPtr record)
{
    if (record && array && !contains(record->heldArrays, static_cast<const vqArray_tag*>(array)))
        vq::detail::guardAllocation([&] { record->heldArrays.push_back(array); });
}

bool vqHasRootRecord(const vqArray_tag* array)
{
    if (!array)
        return false;
    for (const vqRootRecord* record = gFirstLive; record; record = record->nextLive)
        if (contains(record->rootedTo, array))
            return true;
    return false;
}

bool vqSetIsRootOnArray(vqArray_tag* array, bool isRoot)
{
    // A reference to the array's own mark, so the old value has to be read before the assignment
    // overwrites it.
    bool& mark = vqArrayCore::rootOnArray(vq::detail::need(array));
    const bool previous = mark;
    mark = isRoot;
    return previous;
}

void vqSetIsReferencedByOldSystem(vqArray_tag* array, bool referenced)
{
    vqArrayCore::referencedByOldSystem(vq::detail::need(array)) = referenced;
}

void dumpRootRecord(RootRecordPtr record, const char* caption)
{
    const char* label = caption ? caption : "";
    if (!record) {
        utPrintf("<%s::>RootRecord: null.\n", label);
        return;
    }
    utPrintf("<%s::>RootRecord: %p. isRoot %d parents %zu children %zu arrays %zu held %zu\n", label,
        static_cast<void*>(record), record->isRoot ? 1 : 0, record->parents.size(), record->children.size(),
        record->rootedTo.size(), record->heldArrays.size());
}

void dumpVQArray(const vqArray_tag* array, const char* label, bool /*elements*/)
{
    const char* caption = label ? label : "";
    if (!array) {
        utPrintf("<%s::>vqArray: null.\n", caption);
        return;
    }
    // The class system dumps its own arrays.
    if (vqGenericTESKCall call = vq::detail::genericTESKCallFor(array)) {
        call(0, array, nullptr, caption);
        return;
    }
    std::string dims;
    // The separator goes in front of each extent but the first, so extents 2 and 3 give "2x3".
    for (std::size_t extent : vqArrayCore::dims(array)) {
        if (!dims.empty())
            dims += 'x';
        dims += std::to_string(extent);
    }
    utPrintf("<%s::>vqArray: %p. Class %s. Size %s.\n", caption, static_cast<const void*>(array),
        vqGetClassName(array), dims.c_str());
}

namespace vqsim {

void setUseRootRecord(bool use)
{
    gUseRootRecord = use;
}
long liveRootRecords()
{
    return gLiveRecords;
}
int rootStateChanges(RootRecordPtr record)
{
    return record ? record->stateChanges : 0;
}
bool isRootMarked(RootRecordPtr record)
{
    return record && record->isRoot;
}

bool isRootedToArray(RootRecordPtr record, const vqArray_tag* array)
{
    return record && contains(record->rootedTo, array);
}

bool holdsArray(RootRecordPtr record, const vqArray_tag* array)
{
    return record && contains(record->heldArrays, array);
}

bool isRootOnArray(const vqArray_tag* array)
{
    return vqArrayCore::rootOnArray(vq::detail::need(array));
}

bool isReferencedByOldSystem(const vqArray_tag* array)
{
    return vqArrayCore::referencedByOldSystem(vq::detail::need(array));
}

} // namespace vqsim
