// TimeInterval: the built-in object behind each instance of the TimeInterval class.
#pragma once

#include <tesk/ZeroFilledNew.h>

namespace tesk {

/// A named interval of time. The name is the object's own copy; no name reads as "".
class TimeInterval : public ZeroFilledNew {
public:
    TimeInterval() = default;
    TimeInterval(const TimeInterval&) = delete;
    TimeInterval& operator=(const TimeInterval&) = delete;
    ~TimeInterval();

    double getStart() const { return start_; }
    void setStart(double start) { start_ = start; }
    double getStop() const { return stop_; }
    void setStop(double stop) { stop_ = stop; }
    double getDuration() const { return stop_ - start_; }

    const char* getName() const { return name_ ? name_ : ""; }
    /// A copy of the text; null sets the empty name. Raises COSOutOfMemoryException and keeps
    /// the old name when the copy cannot be had.
    void setName(const char* name);

private:
    double start_ = 0;
    double stop_ = 0;
    char* name_ = nullptr;
};

/// The name's text; null for a null object.
const char* getTimeIntervalName(TimeInterval* object);
/// Sets the name; a null object is left alone.
void setTimeIntervalName(TimeInterval* object, const char* name);

} // namespace tesk
