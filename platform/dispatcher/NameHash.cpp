#include "dispatcher/NameHash.h"

const char* utNameHash::add(const char* name)
{
    return names_.emplace(name).first->c_str();
}

const char* ut_namehash_add(utNameHash* table, const char* name)
{
    if (!table || !name)
        return nullptr;
    return table->add(name);
}
