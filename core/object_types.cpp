/*
 * Holds the global object-type table as two parallel arrays, decoded records and file entries,
 * with a few special type indices beside them. load_objdefs reads the file and passes its bytes to
 * objdefs_load_image, which drops the old table, decodes all records, then reads the entries and
 * the derelict index in file order. A failed load leaves the table empty, and load_objdefs then
 * ends the program. The remaining functions answer questions about a single type.
 */
#include "core/object_types.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <strings.h>

#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "core/object_type_codec.h"
#include "core/table_codec.h"
#include "core/text_table.h"

int object_type_count = 0;
objdef* object_types = nullptr;
object_type_file* object_type_files = nullptr;
int derelict_object_type = 0;
int jump_portal_type = 0;
int supply_platform_type = 0;

namespace {

constexpr const char* type_alloc_source = ".\\game_main";

bool model_is(const char* model_file, const char* name)
{
    return strcasecmp(model_file, name) == 0;
}

// Tables that were never built are null, which delete[] accepts. The counts in def are left alone.
void free_tag_tables(objdef& def)
{
    for (tag_vector** tags : {&def.turret_tags, &def.gun_tags, &def.tube_tags, &def.bay_tags, &def.pod_tags,
                              &def.spare_tags}) {
        delete[] *tags;
        *tags = nullptr;
    }
}

// Allocates both tables for `count` types and decodes the stored records into them.
void build_records(const uint8_t* records, uint16_t count)
{
    // The trailing parentheses null the text pointers, so objdefs_free can run when only some of
    // the entries have been read.
    object_type_files = new (std::nothrow) object_type_file[count]();
    if (!object_type_files)
        alloc_failed(type_alloc_source, 295);
    object_types = new (std::nothrow) objdef[count]();
    if (!object_types)
        alloc_failed(type_alloc_source, 299);
    // Set once both arrays are allocated, since objdefs_free walks both of them up to this count.
    object_type_count = count;
    for (int i = 0; i < count; ++i) {
        object_types[i] = objdef_decode(records + static_cast<size_t>(i) * objdef_record_size);
        // Measured from the model by the first object of the type.
        object_types[i].ground_height = -1.0f;
    }
}

// Reads the entry of type i; false when the image ends inside it.
bool read_type_entry(table_cursor& cursor, int i)
{
    object_type_file& entry = object_type_files[i];
    entry.model_file = read_pool_text(cursor);
    entry.display_name = read_pool_text(cursor);
    entry.type_flags = read_u32(cursor);
    // Tested before the model name is compared, because a failed read leaves a null text that
    // strcasecmp must not receive. A text already read stays in the entry for objdefs_free to
    // delete.
    if (cursor.failed)
        return false;
    if (model_is(entry.model_file, "DJP.3D"))
        jump_portal_type = i;
    if (model_is(entry.model_file, "SUPPLY_PLATFORM.3D") || model_is(entry.model_file, "MFB.3D"))
        supply_platform_type = i;
    return true;
}

}  // namespace

char* read_pool_text(table_cursor& cursor)
{
    const int16_t length = read_i16(cursor);
    // Must precede the size calculation: as a size_t, -1 plus 1 would ask for 0 bytes and -2 plus
    // 1 for an enormous number.
    if (length < 0) {
        cursor.failed = true;
        return nullptr;
    }
    // The extra byte is the stored terminator, so a length of 6 moves the cursor 7 bytes, to the
    // next item.
    const uint8_t* bytes = read_bytes(cursor, static_cast<size_t>(length) + 1);
    if (!bytes)
        return nullptr;
    char* text = new (std::nothrow) char[length + 1];
    if (!text)
        alloc_failed(type_alloc_source, 113);
    std::memcpy(text, bytes, static_cast<size_t>(length));
    // Written here, not copied, so the text ends properly whatever the stored last byte holds.
    text[length] = '\0';
    return text;
}

bool objdefs_load_image(std::span<const uint8_t> image)
{
    // The old table goes before the new image is examined, so it is lost even when the image is
    // refused.
    objdefs_free();
    table_cursor cursor(image);
    const uint16_t count = read_u16(cursor);
    read_u16(cursor);
    // One request covers the whole block, 426 bytes for two types, so build_records can index it
    // without further checks.
    const uint8_t* records = read_bytes(cursor, static_cast<size_t>(count) * objdef_record_size);
    if (!records)
        return false;
    build_records(records, count);
    for (int i = 0; i < count; ++i) {
        if (!read_type_entry(cursor, i)) {
            objdefs_free();
            return false;
        }
    }
    // With 40 types the accepted values are 0 to 39; with no types the value is not compared.
    const uint16_t derelict = read_u16(cursor);
    // The per-object update indexes the table with it.
    if (cursor.failed || (count > 0 && derelict >= count)) {
        objdefs_free();
        return false;
    }
    derelict_object_type = derelict;
    return true;
}

void load_objdefs(const char* file_name)
{
    if (debug_log)
        std::fprintf(debug_log, "Loading %s\n", file_name);
    VfsFile file(file_name);
    std::optional<std::span<const uint8_t>> image;
    if (file.isOpen())
        image = file.readAll();
    // A file that is missing, cannot be read or does not decode falls through to the same fatal
    // exit.
    if (image && objdefs_load_image(*image))
        return;
    report_fatal_error("Error Loading OBJDEFS.DAT");
    if (debug_log)
        std::fprintf(debug_log, "%s %s\n", text_lookup("ERROR_LOADING"), "objdefs.dat");
    std::exit(1);
}

void objdefs_free()
{
    // The texts and tag tables hang off the array elements, so they go before the arrays.
    // Resetting the count and pointers afterwards makes a repeated call harmless.
    for (int i = 0; i < object_type_count; ++i) {
        delete[] object_type_files[i].model_file;
        delete[] object_type_files[i].display_name;
        free_tag_tables(object_types[i]);
    }
    delete[] object_type_files;
    object_type_files = nullptr;
    delete[] object_types;
    object_types = nullptr;
    object_type_count = 0;
    derelict_object_type = 0;
    jump_portal_type = 0;
    supply_platform_type = 0;
}

// The type code decides first, and the munition flag counts only for codes the switch does not
// list. Type 38 gives 3 with or without the flag, while an unlisted type with the flag and subtype
// 11 gives 2.
int objdef_blast_size(const objdef& def)
{
    switch (def.type) {
    case 2: case 3: case 11: case 17: case 18: case 25: case 32:
        return 2;
    case 4: case 6: case 12:
        return 1;
    case 10: case 21: case 23: case 24:
        return 4;
    case 15: case 19: case 20: case 22: case 38:
        return 3;
    case 26: case 30: case 40:
        return 5;
    case 39:
        return 0;
    default:
        break;
    }
    if (!(def.flags & OBJDEF_FLAG_MUNITION))
        return 0;
    // Random-effect munitions make no blast; rockets (11) take the general munition size.
    return def.subtype == 4 || def.subtype == 10 ? 0 : 2;
}

// A zero dormant_ms rules a type out even when its code is 2, 3 or 25.
bool objdef_is_dormant_site(const objdef& def)
{
    return def.dormant_ms != 0 && (def.type == 2 || def.type == 3 || def.type == 25);
}

const object_type_file* object_type_file_at(int index)
{
    if (object_type_files == nullptr || index < 0 || index >= object_type_count)
        return nullptr;
    // Points into the table, so it goes stale at the next objdefs_free or objdefs_load_image.
    return &object_type_files[index];
}
