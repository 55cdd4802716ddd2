// SingletonEnum: an enumeration of exactly one object.
#pragma once

#include <tesk/COSMsgException.h>
#include <tesk/Enumeration.h>

namespace tesk {

class COSInterface;

/// Hands out its one object once, without counting it: the caller keeps the object alive.
class SingletonEnum final : public EnumerationUtil<COSInterface*> {
public:
    explicit SingletonEnum(COSInterface* element)
        : element_(element)
    {
    }

    bool hasMoreElements() const override { return !done_; }

    /// Past the one element raises ENoElements, as every enumeration does.
    COSInterface* nextElement() override
    {
        if (done_)
            throw ENoElements();
        done_ = true;
        return element_;
    }

private:
    COSInterface* element_;
    bool done_ = false;
};

} // namespace tesk
