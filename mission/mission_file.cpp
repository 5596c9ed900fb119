/*
 * Gives the mission loaders their file image and the bounded reads they take from it.
 * mission_file_read fetches the whole file, mission_section follows one entry of the offset table
 * at its start, and the loaders then move a table_cursor through the section. Damage is reported
 * through the cursor's failed flag, which callers must test before they use what was read.
 */
#include "mission/mission_file.h"

#include <cstdio>
#include <cstring>

#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "core/text_table.h"
#include "ship/gamer.h"

// Without a player record the extension is dropped along with the stem, so the name is empty and
// not a bare ".MIS".
void mission_file_name(char* name, size_t size, const char* extension)
{
    std::snprintf(name, size, "%s%s", gamer != nullptr ? gamer->scenarioFile : "", gamer != nullptr ? extension : "");
}

std::optional<std::vector<uint8_t>> mission_file_read(const char* extension, const char* missing_key)
{
    if (gamer == nullptr || gamer->scenarioFile[0] == '\0')
        return std::nullopt;
    char name[64];
    mission_file_name(name, sizeof name, extension);
    VfsFile file(name);
    const auto image = file.isOpen() ? file.readAll() : std::nullopt;
    if (!image) {
        char text[512];
        std::snprintf(text, sizeof text, "%s %s", text_lookup(missing_key), name);
        report_fatal_error(text);
        shutdown_and_exit(1);
    }
    return std::vector<uint8_t>(image->begin(), image->end());
}

table_cursor mission_section(std::span<const uint8_t> image, size_t slot)
{
    table_cursor at(image);
    // This keeps the position inside the image when the slot is added. A slot equal to the image
    // size passes here and fails in the read that follows.
    if (slot > image.size()) {
        at.failed = true;
        return at;
    }
    at.pos += slot;
    const int32_t offset = read_i32(at);
    table_cursor section(image);
    // The sign is tested before the cast, since a negative offset would turn into a huge size_t.
    // An offset equal to the image size is refused too, as no section could start there.
    if (at.failed || offset < 0 || static_cast<size_t>(offset) >= image.size()) {
        section.failed = true;
        return section;
    }
    section.pos += offset;
    return section;
}

size_t mission_region_slots_end(std::span<const uint8_t> image)
{
    // Every section lies past the table, so the nearest one any slot points to ends it.
    size_t end = image.size();
    table_cursor at(image);
    // The bound shrinks while the table is walked. If the slots at 0, 4 and 8 hold 60, 40 and 20,
    // end falls to 20, the slots at 12 and 16 are still read, and the walk stops at 20.
    for (size_t slot = 0; slot + 4 <= end; slot += 4) {
        const int32_t offset = read_i32(at);
        if (at.failed)
            break;
        // Offsets below the first region slot, such as the 0 of a region without objects, do not
        // point to a section and must not shorten the table.
        if (offset >= static_cast<int32_t>(MISSION_REGION_SLOTS) && static_cast<size_t>(offset) < end)
            end = static_cast<size_t>(offset);
    }
    return end;
}

void mission_file_refused(const char* name, const char* what)
{
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Mission file %s refused: %s\n", name, what);
}

size_t buffer_read(void* destination, size_t size, size_t count, table_cursor& cursor)
{
    // Dividing avoids overflow in size * count. With 10 bytes left, 3 elements of 4 bytes are
    // refused because 10 / 3 is 3.
    if (count != 0 && size > cursor.remaining() / count) {
        cursor.failed = true;
        return 0;
    }
    const size_t bytes = size * count;
    const uint8_t* const at = read_bytes(cursor, bytes);
    if (at == nullptr)
        return 0;
    if (bytes != 0)
        std::memcpy(destination, at, bytes);
    return bytes;
}

char* script_read_string(table_cursor& cursor)
{
    const uint16_t length = read_u16(cursor);
    const uint8_t* const at = read_bytes(cursor, size_t{length} + 1);
    if (at == nullptr || length == 0)
        return nullptr;
    auto* const text = new char[size_t{length} + 1];
    std::memcpy(text, at, length);
    // The stored zero byte is not trusted to be one.
    text[length] = '\0';
    return text;
}
