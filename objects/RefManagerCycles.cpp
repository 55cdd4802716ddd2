// The cycle test of the deletion test: a counting walk over the group of objects reachable
// from the start object that nothing outside holds.
#include <cstdint>
#include <vector>

#include <tesk/COSMsgException.h>
#include <tesk/CycleInfo.h>

#include "foundation/OutOfMemory.h"
#include "foundation/ScopeExit.h"
#include "objects/COSCycleInfo.h"
#include "objects/COSInterfaceI.h"
#include "objects/RefManager.h"

namespace tesk {

namespace {

/// Marks and walk counts live in the objects, so a second walk would corrupt the first.
bool gWalking = false;

/// The walkers of one walk; whatever ends it, the walkers still on the stack go.
struct WalkerStack {
    explicit WalkerStack(CycleInfo* first)
        : top(first)
    {
    }
    WalkerStack(const WalkerStack&) = delete;
    WalkerStack& operator=(const WalkerStack&) = delete;
    ~WalkerStack()
    {
        while (top)
            top = top->pop();
    }

    CycleInfo* top;
};

std::int16_t asRootcyc(std::int32_t value)
{
    return static_cast<std::int16_t>(value);
}

} // namespace

bool RefManager::isAcyclic(RefManager* start)
{
    for (RefManager* part = this; part && part != start; part = part->getParentRef()) {
        const COSInterfaceI* object = COSInterfaceI::fromRefManager(part);
        if (object->externalCount_ != object->internalCount_)
            return true;
    }
    return false;
}

bool RefManager::areAllRefsInACycle()
{
    if (gWalking)
        return false;
    // Asked from releases, which may run in destructors: a walk that cannot get the memory
    // for its walkers keeps the objects rather than end the process.
    try {
        return walkForCycle();
    } catch (const COSOutOfMemoryException&) {
        return false;
    }
}

bool RefManager::walkForCycle()
{
    gWalking = true;
    COSInterfaceI* const start = COSInterfaceI::fromRefManager(this);
    bool usesRootRecords = start->fUseCycleDet == 0;
    // Every object marked, so that the marks and walk counts go whatever ends the walk: the
    // clean-up must not need memory of its own.
    std::vector<COSInterfaceI*> marked;
    const auto mark = [&marked](COSInterfaceI* object) {
        translateOutOfMemory([&] { marked.push_back(object); });
        object->tempWord_ = static_cast<std::uint16_t>(object->tempWord_ | COSInterfaceI::kFirstPassMarkBit);
        object->rootcyc = 0;
    };
    const ScopeExit cleanUp([&] {
        for (COSInterfaceI* object : marked) {
            if (usesRootRecords)
                object->rootcyc = 0;
            else if (object == start)
                object->rootcyc = asRootcyc(object->internalCount_ - object->rootcyc);
            else
                object->rootcyc = asRootcyc(object->internalCount_ - object->externalCount_);
            object->externalCount_ = 0;
            object->tempWord_ = static_cast<std::uint16_t>(
                object->tempWord_ & ~(COSInterfaceI::kFirstPassMarkBit | COSInterfaceI::kSecondPassMarkBit));
        }
        gWalking = false;
    });
    mark(start);

    // First pass: count the references the group holds to each of its objects.
    {
        WalkerStack walk(start->createCycleInfo());
        while (walk.top) {
            COSInterfaceI* referent = COSCycleInfo::referentOf(walk.top);
            CycleInfo* next = walk.top->nextReference();
            if (!next) {
                walk.top = walk.top->pop();
                if (!walk.top)
                    break;
                // A fully explained object hands up the references to the start it leads to.
                if (referent->externalCount_ == referent->internalCount_) {
                    COSInterfaceI* parent = COSCycleInfo::referentOf(walk.top);
                    parent->rootcyc = asRootcyc(parent->rootcyc + referent->rootcyc);
                }
                continue;
            }
            COSInterfaceI* found = COSCycleInfo::referentOf(next);
            if (!found->hasFirstPassMark()) {
                // The walker joins the stack first, so that it goes if the mark cannot be kept.
                walk.top = next;
                mark(found);
                if (found->fUseCycleDet == 0)
                    usesRootRecords = true;
                if (next->isRefCounted())
                    ++found->externalCount_;
                continue;
            }
            const bool counted = next->isRefCounted();
            walk.top = next->pop();
            if (found == start) {
                if (counted)
                    ++referent->rootcyc;
            } else if (counted) {
                ++found->externalCount_;
                if (found->externalCount_ == found->internalCount_ && found != referent) {
                    referent->rootcyc = asRootcyc(referent->rootcyc + found->rootcyc);
                    found->rootcyc = 0;
                }
            }
            if (!walk.top)
                return false;
        }
    }

    // The start's ancestors must belong to the group and be held by it alone.
    for (RefManager* part = start->getParentRef(); part; part = part->getParentRef()) {
        const COSInterfaceI* ancestor = COSInterfaceI::fromRefManager(part);
        if (!ancestor->hasFirstPassMark() || ancestor->externalCount_ != ancestor->internalCount_)
            return false;
    }
    if (start->rootcyc != start->internalCount_)
        return false;

    // Second pass: no object held from outside the group may reach one that still owes
    // references to the start.
    WalkerStack walk(start->createCycleInfo());
    while (walk.top) {
        CycleInfo* next = walk.top->nextMarkedReference();
        if (!next) {
            walk.top = walk.top->pop();
            continue;
        }
        walk.top = next;
        COSInterfaceI* found = COSCycleInfo::referentOf(next);
        if (found == start || (found->tempWord_ & COSInterfaceI::kSecondPassMarkBit) != 0) {
            walk.top = next->pop();
            continue;
        }
        found->tempWord_ = static_cast<std::uint16_t>(found->tempWord_ | COSInterfaceI::kSecondPassMarkBit);
        if (!found->isAcyclic(start))
            continue;
        WalkerStack held(found->createCycleInfo());
        while (held.top) {
            CycleInfo* reached = held.top->nextMarkedReference();
            if (!reached) {
                held.top = held.top->pop();
                continue;
            }
            held.top = reached;
            COSInterfaceI* object = COSCycleInfo::referentOf(reached);
            if (object == found || object->rootcyc == -1) {
                held.top = reached->pop();
                continue;
            }
            if (object->rootcyc > 0)
                return false;
            object->rootcyc = -1;
        }
    }
    return true;
}

} // namespace tesk
