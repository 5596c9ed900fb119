/*
 * Writes and reads one queued crew report. Both directions go through the fields in the same
 * order, so a change to one needs the same change to the other.
 */
#include "ship/report_codec.h"

#include <algorithm>
#include <string>

#include "core/table_codec.h"
#include "ship/reports.h"

namespace {

// A signed length byte cannot hold more than 127 characters.
void report_text_save(std::vector<uint8_t>& out, const std::string& text)
{
    const size_t length = std::min(text.size(), report_text_limit);
    write_u8(out, static_cast<uint8_t>(length));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

bool report_text_load(table_cursor& in, std::string& text)
{
    // The byte is read as signed: 200 becomes -56 and is refused.
    const auto length = static_cast<int8_t>(read_u8(in));
    if (in.failed || length < 0)
        return false;
    const uint8_t* const bytes = read_bytes(in, static_cast<size_t>(length));
    if (bytes == nullptr)
        return false;
    text.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    return true;
}

}  // namespace

void report_entry_save(std::vector<uint8_t>& out, const COMLST_ENTRY& entry)
{
    write_i16(out, entry.messageId);
    write_u8(out, entry.speaker);
    report_text_save(out, entry.text);
    report_text_save(out, entry.voice);
    report_text_save(out, entry.voice2);
}

bool report_entry_load(table_cursor& in, COMLST_ENTRY& entry)
{
    entry.messageId = read_i16(in);
    entry.speaker = read_u8(in);
    // Loading stops at the first field that fails. The fields read before it keep their new
    // values, so after a false return the entry may be partly filled.
    return !in.failed && report_text_load(in, entry.text) && report_text_load(in, entry.voice) &&
        report_text_load(in, entry.voice2);
}
