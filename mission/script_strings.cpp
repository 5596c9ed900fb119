/*
 * Keeps the mission's texts in memory, each copied out of the file image, so that the image need
 * not outlive the load. The first lookup loads the table, and the loaded flag is set even when the
 * load fails, so later lookups do not try again. A new image is read into a local table that
 * replaces the freed one only when every entry was good.
 */
#include "mission/script_strings.h"

#include <cstring>
#include <memory>
#include <vector>

#include "core/table_codec.h"
#include "mission/mission_file.h"

int mission_string_count = 0;

namespace {

// The first int32 of each entry is the offset of its text; the other 16 bytes are not read.
constexpr size_t string_entry_bytes = 20;
// Each text is preceded by two bytes that nothing reads.
constexpr size_t string_text_skip = 2;

std::vector<std::unique_ptr<char[]>> mission_strings;
bool mission_strings_loaded = false;

// The zero-terminated text at the offset; null when it does not end inside the image.
const char* string_text_at(std::span<const uint8_t> image, int32_t offset)
{
    // The offset is compared with the size before the unsigned subtraction, which would otherwise
    // wrap. In an image of 100 bytes, offset 97 leaves one byte of text and passes, while 98
    // leaves none and is refused.
    if (offset < 0 || static_cast<size_t>(offset) > image.size() ||
        image.size() - static_cast<size_t>(offset) <= string_text_skip)
        return nullptr;
    const auto* const text = reinterpret_cast<const char*>(image.data() + offset + string_text_skip);
    const size_t room = image.size() - static_cast<size_t>(offset) - string_text_skip;
    return std::memchr(text, 0, room) != nullptr ? text : nullptr;
}

bool string_table_read(std::span<const uint8_t> image, std::vector<std::unique_ptr<char[]>>& table)
{
    table_cursor in(image);
    const int32_t count = read_i32(in);
    // Dividing the bytes left, rather than multiplying the count, cannot overflow, and it bounds
    // the resize below: 45 bytes left allow at most 2 entries.
    if (in.failed || count < 0 || static_cast<size_t>(count) > in.remaining() / string_entry_bytes)
        return false;
    table.resize(static_cast<size_t>(count));
    // Entry 0 keeps its null pointer, which script_string turns into the empty text.
    for (int32_t i = 1; i < count; ++i) {
        const int32_t offset = load_i32(image.data() + 4 + string_entry_bytes * static_cast<size_t>(i));
        const char* const text = string_text_at(image, offset);
        if (text == nullptr)
            return false;
        const size_t length = std::strlen(text);
        table[static_cast<size_t>(i)] = std::make_unique<char[]>(length + 1);
        std::memcpy(table[static_cast<size_t>(i)].get(), text, length + 1);
    }
    return true;
}

}  // namespace

void script_strings_free()
{
    mission_strings.clear();
    mission_strings.shrink_to_fit();
    mission_string_count = 0;
    mission_strings_loaded = false;
}

void script_strings_load_image(std::span<const uint8_t> image, const char* file_name)
{
    script_strings_free();
    mission_strings_loaded = true;
    std::vector<std::unique_ptr<char[]>> table;
    if (!string_table_read(image, table)) {
        mission_file_refused(file_name, "string table past the end of the file");
        return;
    }
    mission_strings = std::move(table);
    mission_string_count = static_cast<int>(mission_strings.size());
}

void script_load_strings()
{
    const auto image = mission_file_read(".DAT", "SCRIPT_BAD_ACM");
    if (!image) {
        script_strings_free();
        mission_strings_loaded = true;
        return;
    }
    char name[64];
    mission_file_name(name, sizeof name, ".DAT");
    script_strings_load_image(*image, name);
}

// The pointer belongs to the table and lasts until the next free or load.
const char* script_string(int index)
{
    if (!mission_strings_loaded)
        script_load_strings();
    // The cast makes an index of 65535 into -1, which gives the empty text.
    const int i = static_cast<int16_t>(index);
    if (i < 0 || i >= mission_string_count || !mission_strings[static_cast<size_t>(i)])
        return "";
    return mission_strings[static_cast<size_t>(i)].get();
}
