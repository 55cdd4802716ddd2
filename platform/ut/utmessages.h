// Utilities stand-in: numbered message tables and printf-style formatting of their rows.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

extern "C" {

// A table of numbered messages: row i has number numbers[i], identifier identifiers[i] and the
// printf-style format texts[i]. Numbers are the facility times 65536 plus the 1-based row.
struct ut_message_table {
    std::uint32_t count;
    std::uint32_t facility;
    const std::uint32_t* numbers;
    const char* const* identifiers;
    const char* const* texts;
    const char* last;
};

struct ut_memory_context;
struct ut_message_context;

// The process-wide contexts: the memory context keeps the registered tables, the message
// context formats from them.
ut_memory_context* utGetMemoryContext();
ut_message_context* utGetMessageContext();

// Registers a table; registering the same table again is accepted and changes nothing.
// Returns 0, or -1 for a null context or a malformed table (which is not registered).
int ut_mem_add_primary_message_table(ut_memory_context* context, const ut_message_table* table);

// Writes the text of message `number`, its arguments filled in, into buffer (at most size bytes,
// always terminated). Returns the length of the full text, or -1 when the number is in no
// registered table (the buffer then tells so) or there is no room at all.
int ut_vsprintm(
    ut_message_context* context, char* buffer, std::size_t size, unsigned long number, std::va_list args);

} // extern "C"
