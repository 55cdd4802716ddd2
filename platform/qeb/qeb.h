// Compiled-extension stand-in: locking an extension file in memory, recorded.
#pragma once

#include <string>
#include <vector>

// Lock or unlock the file whose entry function is running.
void qebLock();
void qebUnlock();

namespace qeb {

// One call: action "lock" or "unlock", and the file of the function that was executing ("" for
// none).
struct Entry {
    std::string action;
    std::string file;
    bool operator==(const Entry&) const = default;
};

// Every lock and unlock since the last clearLog, in order.
const std::vector<Entry>& log();
void clearLog();

} // namespace qeb
