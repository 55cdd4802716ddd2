// The dispatcher's name tables: each text is kept once, so interned names compare by pointer.
#pragma once

#include <string>
#include <unordered_set>

class utNameHash {
public:
    utNameHash() = default;
    utNameHash(const utNameHash&) = delete;
    utNameHash& operator=(const utNameHash&) = delete;

    // The kept copy of the text, made on its first use; it lives as long as the table.
    const char* add(const char* name);

private:
    // Elements of a node-based set stay where they are when it grows.
    std::unordered_set<std::string> names_;
};

// Interns a name into a table; null for a null table or name.
const char* ut_namehash_add(utNameHash* table, const char* name);
