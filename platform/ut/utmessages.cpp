#include "ut/utmessages.h"

#include <algorithm>
#include <cstdio>
#include <vector>

struct ut_memory_context {
    std::vector<const ut_message_table*> tables;
};

struct ut_message_context {
    ut_memory_context* memory;
};

namespace {

// A table is usable when every row it claims is there to read.
bool isWellFormed(const ut_message_table* table)
{
    if (!table)
        return false;
    if (table->count == 0)
        return true;
    return table->numbers && table->identifiers && table->texts;
}

// The format text of a message number, or null when no registered table has it.
const char* findText(const ut_memory_context& memory, unsigned long number)
{
    for (const ut_message_table* table : memory.tables) {
        for (std::uint32_t i = 0; i < table->count; ++i) {
            if (table->numbers[i] == number)
                return table->texts[i] ? table->texts[i] : "";
        }
    }
    return nullptr;
}

} // namespace

extern "C" {

ut_memory_context* utGetMemoryContext()
{
    static ut_memory_context context;
    return &context;
}

ut_message_context* utGetMessageContext()
{
    static ut_message_context context { utGetMemoryContext() };
    return &context;
}

int ut_mem_add_primary_message_table(ut_memory_context* context, const ut_message_table* table)
{
    if (!context || !isWellFormed(table))
        return -1;
    auto& tables = context->tables;
    if (std::find(tables.begin(), tables.end(), table) == tables.end())
        tables.push_back(table);
    return 0;
}

int ut_vsprintm(
    ut_message_context* context, char* buffer, std::size_t size, unsigned long number, std::va_list args)
{
    if (!buffer || size == 0)
        return -1;
    const char* text = context && context->memory ? findText(*context->memory, number) : nullptr;
    if (!text) {
        std::snprintf(buffer, size, "Message 0x%lx is not in any registered message table.", number);
        return -1;
    }
    // vsnprintf cuts the text to the buffer and always terminates it.
    return std::vsnprintf(buffer, size, text, args);
}

} // extern "C"
