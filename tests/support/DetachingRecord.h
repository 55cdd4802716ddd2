// DetachingRecord: the base of a record that test descriptions write what they saw into.
#pragma once

#include <vector>

namespace testsupport {

/// A class or package of a test may stay loaded after the test's body, and so outlive the record
/// its description writes to: the record then tells its writers to go on without it. A writer
/// attaches in its constructor, detaches in its destructor and has forgetRecord().
template <class Writer>
class DetachingRecord {
public:
    DetachingRecord() = default;
    // Writers stay with the record they write to: a copy starts without any, and assigning a
    // record (to clear it, say) keeps its own.
    DetachingRecord(const DetachingRecord&) { }
    DetachingRecord& operator=(const DetachingRecord&) { return *this; }
    ~DetachingRecord()
    {
        for (Writer* writer : writers_)
            writer->forgetRecord();
    }

    void attach(Writer* writer) { writers_.push_back(writer); }
    void detach(Writer* writer) { std::erase(writers_, writer); }

private:
    std::vector<Writer*> writers_;
};

} // namespace testsupport
