// COSListenerI: the listener, its nodes, recursion limit and the counts that keep it
// alive while notifications run it.
#pragma once

#include <cstdint>
#include <exception>

#include <boost/container/small_vector.hpp>

#include <tesk/COSListener.h>
#include <tesk/ZeroFilledNew.h>
#include <vq/vqContext.h>

#include "foundation/Assert.h"
#include "objects/Forward.h"
#include "objects/ListenerNode.h"

namespace tesk {

/// The temporaries the listeners of one notification make: one pair of allocation contexts,
/// entered when the first listener runs and left after the last, not a pair per listener.
class ListenerTemporaries {
public:
    ListenerTemporaries() = default;
    /// On the error road: what the listeners made goes with the error.
    ~ListenerTemporaries()
    {
        if (arrays_ != 0)
            leaveOnError();
    }
    ListenerTemporaries(const ListenerTemporaries&) = delete;
    ListenerTemporaries& operator=(const ListenerTemporaries&) = delete;

    void enter()
    {
        if (arrays_ == 0)
            open();
    }
    bool isEntered() const { return arrays_ != 0; }
    /// Frees what the listeners made. A temporary whose clean-up raises an error of the
    /// standard kind fails that clean-up only, as a listener's error fails its run only.
    void leave()
    {
        if (arrays_ != 0)
            drain();
    }

private:
    void open();
    void drain();
    void leaveOnError() noexcept;

    // The contexts entered; 0, the top level, while none is.
    int alloc_ = 0;
    int arrays_ = 0;
};

// Once per notification that runs a listener, before the loop of the others.
inline void ListenerTemporaries::open()
{
    const int alloc = vqEnterNewAllocListContext();
    try {
        arrays_ = vqEnterNewArrayListContext();
    } catch (...) {
        vqRestorePreviousAllocListContext(alloc);
        throw;
    }
    alloc_ = alloc;
}

inline void ListenerTemporaries::drain()
{
    vqRestorePreviousAllocListContext(alloc_);
    // A failed exit has dropped the temporary that failed; the next one goes on with the rest.
    for (;;) {
        try {
            vqExitArrayListContext(arrays_, nullptr, 0, 1);
            break;
        } catch (const std::exception&) {
        }
    }
    arrays_ = 0;
}

class COSListenerI : public COSListener, public ZeroFilledNew {
public:
    // Most listeners hear one event of one object: that node's place comes with the listener.
    using NodeList = boost::container::small_vector<ListenerNode*, 1>;

    explicit COSListenerI(COSListenerOp* op)
        : op_(op)
    {
    }
    /// Deletes every node (each leaves its table), then the operation.
    ~COSListenerI() override;

    int getRecursionLimit() const override { return static_cast<int>(recursionLimit_); }
    void setRecursionLimit(int limit) override { recursionLimit_ = static_cast<std::uint32_t>(limit); }
    void destroy() override;
    void attach(COSInterfacePtr container, COSInterfacePtr source, COSNameID eventName) override;
    void detach(COSInterfacePtr container, COSInterfacePtr source, COSNameID eventName) override;

    // The bookkeeping of the nodes and of the notification.
    bool isTearingDown() const { return tearingDown_; }
    bool isMarkedDestroyed() const { return destroyed_; }
    void appendNode(ListenerNode* node) { nodes_.push_back(node); }
    void forgetNode(ListenerNode* node);
    const NodeList& getNodes() const { return nodes_; }
    /// Whether the node sits in the listener's own room, which comes back when it goes.
    bool isInRoom(const ListenerNode* node) const { return static_cast<const void*>(node) == room_; }
    void leaveRoom() { roomTaken_ = false; }
    std::uint32_t getDepth() const { return depth_; }
    std::uint32_t getHoldCount() const { return holdCount_; }

    /// Whether a notification may enter the listener now.
    bool mayRun() const { return !destroyed_ && depth_ <= recursionLimit_; }
    /// Nested listener runs allowed in the whole process, whatever the listeners' own limits:
    /// deep enough for any sane recursion, shallow enough for the stack of a sanitizer build.
    static constexpr std::uint32_t kNestedNotificationCap = 512;
    /// The listener runs under way in the process: those a notification starting now runs its
    /// listeners inside. Read once per notification, since every listener of it runs inside the
    /// same runs.
    static std::uint32_t getRunsUnderWay() { return sNestedRuns; }
    /// Told by a notification at the cap, for each listener that could have run: warns once
    /// (naming the event) until the outermost run ends.
    static void warnOfNestingCap(const COSNameID& eventName);
    /// Runs the operation one level deeper than the `outer` runs under way (below the cap), its
    /// temporaries in the notification's contexts, which it enters first unless `kEntered`
    /// says that an earlier run has; errors of the standard kind, entering the contexts included,
    /// are dropped, anything else passes on with the counts restored. `kOutermost` says that
    /// `outer` is 0: the walk tells both once, not each run.
    template <bool kOutermost, bool kEntered>
    void run(COSEventData* eventData, ListenerTemporaries& temporaries, std::uint32_t outer)
    {
        RunDepth<kOutermost> depth(depth_, outer);
        try {
            if constexpr (!kEntered)
                temporaries.enter();
            op_->execute(eventData);
        } catch (const std::exception&) {
            // A failing listener must not keep the others from hearing the event.
        }
    }
    void hold() { ++holdCount_; }
    /// Drops one hold; deletes the listener when it was destroyed meanwhile and nothing
    /// holds or runs it any more.
    void releaseHold()
    {
        TESK_ASSERT(holdCount_ > 0, "a listener hold released that was never taken");
        --holdCount_;
        if (destroyed_ && depth_ == 0 && holdCount_ == 0)
            delete this;
    }

private:
    // One level of nesting, counted for the listener and for the process. The process count is
    // set from the notification's reading, not counted up and down in memory: that would chain
    // each listener's run to the one before it. The end of an outermost run lets the cap warn
    // again.
    template <bool kOutermost>
    class RunDepth {
    public:
        RunDepth(std::uint32_t& depth, std::uint32_t outer)
            : depth_(depth)
            , outer_(outer)
        {
            TESK_ASSERT(kOutermost == (outer == 0), "an outermost run is one inside no other");
            ++depth_;
            sNestedRuns = outer + 1;
        }
        ~RunDepth()
        {
            --depth_;
            sNestedRuns = outer_;
            if constexpr (kOutermost)
                sCapWarned = false;
        }
        RunDepth(const RunDepth&) = delete;
        RunDepth& operator=(const RunDepth&) = delete;

    private:
        std::uint32_t& depth_;
        const std::uint32_t outer_;
    };

    // Listener runs under way in the process, the outermost included.
    static inline std::uint32_t sNestedRuns = 0;
    // Whether the stretch of runs now under way has warned of the cap already.
    static inline bool sCapWarned = false;

    // A new node in the table, in the room while it is free.
    void makeNode(COSInterface* container, COSInterface* source, COSNameID eventName);

    COSListenerOp* op_;
    NodeList nodes_;
    // Room for one node, so that a listener of one event costs one block with its node.
    alignas(ListenerNode) unsigned char room_[sizeof(ListenerNode)];
    bool roomTaken_ = false;
    std::uint32_t recursionLimit_ = 0;
    std::uint32_t depth_ = 0;
    std::uint32_t holdCount_ = 0;
    bool destroyed_ = false;
    bool tearingDown_ = false;
};

} // namespace tesk
