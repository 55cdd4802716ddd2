#include "objects/COSListenerI.h"

#include <algorithm>
#include <exception>
#include <memory>

#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "foundation/Assert.h"
#include "objects/COSInterfaceI.h"
#include "objects/ListenerNode.h"

namespace tesk {

COSListener* COSListener::createListener(COSListenerOp* op)
{
    // The listener owns the operation from the call on, also when it cannot be made.
    std::unique_ptr<COSListenerOp> owned(op);
    auto* listener = new COSListenerI(owned.get());
    owned.release();
    return listener;
}

COSListenerI::~COSListenerI()
{
    tearingDown_ = true;
    for (ListenerNode* node : nodes_)
        delete node;
    delete op_;
    nodes_.clear();
}

void COSListenerI::destroy()
{
    if (depth_ == 0 && holdCount_ == 0) {
        delete this;
        return;
    }
    destroyed_ = true;
}

void COSListenerI::attach(COSInterfacePtr container, COSInterfacePtr source, COSNameID eventName)
{
    // Only the library's own objects keep listener tables.
    if (!COSInterfaceI::from(container))
        throwError<InvalidHandleMsgException>();
    // The node frees itself when entering the table raises.
    new ListenerNode(container, this, source, std::move(eventName));
}

void COSListenerI::detach(COSInterfacePtr container, COSInterfacePtr source, COSNameID eventName)
{
    COSInterface* const containerObject = container;
    COSInterface* const sourceObject = source;
    const auto found = std::find_if(nodes_.begin(), nodes_.end(), [&](ListenerNode* node) {
        return node->getContainer() == containerObject && node->getSource() == sourceObject
            && node->getEventName() == eventName;
    });
    if (found != nodes_.end())
        delete *found;
}

void COSListenerI::forgetNode(ListenerNode* node)
{
    const auto found = std::find(nodes_.begin(), nodes_.end(), node);
    if (found != nodes_.end())
        nodes_.erase(found);
}

void COSListenerI::run(COSEventData* eventData)
{
    struct Depth {
        std::uint32_t& depth;
        explicit Depth(std::uint32_t& d)
            : depth(d)
        {
            ++depth;
        }
        ~Depth() { --depth; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    } depth(depth_);

    vq::TemporaryScope temporaries;
    try {
        op_->execute(eventData);
    } catch (const std::exception&) {
        // A failing listener must not keep the others from hearing the event.
    }
}

void COSListenerI::releaseHold()
{
    TESK_ASSERT(holdCount_ > 0, "a listener hold released that was never taken");
    --holdCount_;
    if (destroyed_ && depth_ == 0 && holdCount_ == 0)
        delete this;
}

} // namespace tesk
