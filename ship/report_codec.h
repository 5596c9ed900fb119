// The stored form of a queued crew report, as the profile keeps its report queue: int16 message
// id, byte speaker, then the text and the two voice names, each a length byte and that many
// characters (no terminator), or a single 0 byte when absent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct COMLST_ENTRY;
struct table_cursor;

// The longest text a length byte carries; longer texts are stored cut to it.
inline constexpr std::size_t report_text_limit = 127;

void report_entry_save(std::vector<uint8_t>& out, const COMLST_ENTRY& entry);
// False when the entry is cut short or a length byte is negative.
bool report_entry_load(table_cursor& in, COMLST_ENTRY& entry);
