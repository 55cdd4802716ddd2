// Listening: one listener for the life of a scope, counting the events it hears.
#pragma once

#include <functional>
#include <utility>

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSListener.h>
#include <tesk/COSNameID.h>

namespace testsupport {

/// Listens in the object's table to the source's event, counts each run in `heard` and runs the
/// action (when given) every time; the listener goes with the scope.
class Listening {
public:
    Listening(const tesk::COSInterfacePtr& object, const tesk::COSInterfacePtr& source,
        const tesk::COSNameID& event, std::function<void()> action = {})
        : listener_(tesk::COSListener::createListener(new Op(*this, std::move(action))))
    {
        listener_->attach(object, source, event);
    }
    ~Listening() { listener_->destroy(); }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

    int heard = 0;

private:
    class Op : public tesk::COSListenerOp {
    public:
        Op(Listening& owner, std::function<void()> action)
            : owner_(owner)
            , action_(std::move(action))
        {
        }
        void execute(tesk::COSEventData*) override
        {
            ++owner_.heard;
            if (action_)
                action_();
        }

    private:
        Listening& owner_;
        std::function<void()> action_;
    };
    tesk::COSListener* listener_;
};

} // namespace testsupport
