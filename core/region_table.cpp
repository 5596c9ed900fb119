/*
 * Builds the region table from a file image and releases it again. load_connect reads the file and
 * exits the program on failure; connect_load_image does the work, passing one cursor down through
 * read_region, read_items and read_item, which fill the shared regions array. A bad value marks
 * the cursor failed or makes a reader return false, and the partly built table is then freed as a
 * whole. The crater and surface mark lists hang off the same records and go with them.
 */
#include "core/region_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <strings.h>

#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "core/region_codec.h"
#include "core/string_pool.h"
#include "core/table_codec.h"

region* regions = nullptr;
uint16_t region_count = 0;
int nulspace_region = -1;

namespace {

constexpr const char* region_alloc_source = ".\\game_main";
constexpr int16_t max_region_text = 259;
// The smallest stored item: number, type, word, position, link count and two empty names.
constexpr size_t min_item_bytes = 2 + 2 + 2 + 24 + 2 + 3 + 3;

// Called only for the planet-like types 1 to 3, so the default stands for type 3.
uint8_t surface_kind_of(int16_t planet_like_type)
{
    switch (planet_like_type) {
    case REGION_ITEM_PLANET:
        return 7;
    case REGION_ITEM_MOON:
        return 5;
    default:
        return 6;
    }
}

// A region index of the file as a pointer into the table; null (cursor failed) when out of range.
region* read_region_ref(table_cursor& cursor)
{
    // The index may name a region that has not been read yet. That works because the whole array
    // is allocated and region_count set before the first region is read.
    const int16_t index = read_i16(cursor);
    if (cursor.failed || index < 0 || index >= region_count) {
        cursor.failed = true;
        return nullptr;
    }
    return &regions[index];
}

bool read_item_links(table_cursor& cursor, region_item& item)
{
    const int16_t count = read_i16(cursor);
    // The count is held against the bytes left before anything is allocated, so a damaged file
    // cannot ask for a huge array. Five links need at least 10 bytes.
    if (cursor.failed || count < 0 || cursor.remaining() < 2 * static_cast<size_t>(count)) {
        cursor.failed = true;
        return false;
    }
    if (count == 0)
        return true;
    item.links = new (std::nothrow) region*[count];
    if (!item.links)
        alloc_failed(region_alloc_source, 406);
    item.link_count = count;
    // Runs to the end even after a bad index, so no slot of the uninitialised array is left unset.
    for (int k = 0; k < count; ++k)
        item.links[k] = read_region_ref(cursor);
    return !cursor.failed;
}

void read_body_fields(table_cursor& cursor, region_item& item)
{
    item.value_d = read_i32(cursor);
    item.day_length = read_i32(cursor);
    item.value_e = read_u8(cursor);
    item.value_a = read_i16(cursor);
    item.value_b = read_i16(cursor);
    item.value_c = read_i16(cursor);
    item.text3 = read_region_text(cursor);
}

void read_zone_fields(table_cursor& cursor, region_item& item)
{
    item.value_d = read_i32(cursor);
    item.value_a = read_i16(cursor);
    item.value_b = read_i16(cursor);
    item.value_c = read_i16(cursor);
}

bool read_item(table_cursor& cursor, region& owner)
{
    const int16_t number = read_i16(cursor);
    // Items may come in any order within their region, as the number picks the slot. With
    // first_item 40 and three items, number 42 goes to slot 2 and 43 is refused.
    const int slot = number - owner.first_item;
    if (cursor.failed || slot < 0 || slot >= owner.item_count)
        return false;
    region_item& item = owner.items[slot];
    // Every item read so far has its name; a second item with the same number would leave
    // another slot empty.
    if (item.name)
        return false;
    item.number = number;
    item.type = read_i16(cursor);
    item.file_word = read_i16(cursor);
    item.pos = read_vec3d(cursor);
    if (!read_item_links(cursor, item))
        return false;
    item.name = read_region_text(cursor);
    item.name2 = read_region_text(cursor);
    if (region_item_has_body_fields(item.type)) {
        // The first link is not null here, since read_item_links fails on any bad index. The
        // surface region learns its way back and its kind from the item; if it comes later in the
        // file, read_region then replaces the kind with the stored byte but leaves entry_item
        // alone.
        if (item.link_count > 0) {
            region& surface = *item.links[0];
            surface.entry_item = &item;
            surface.surface_kind = surface_kind_of(item.type);
        }
        read_body_fields(cursor, item);
    } else if (region_item_has_zone_fields(item.type)) {
        read_zone_fields(cursor, item);
    }
    return !cursor.failed;
}

bool read_items(table_cursor& cursor, region& owner)
{
    const int16_t count = read_i16(cursor);
    // An item takes at least 38 bytes, an empty text counting 3 for its length and zero byte. Ten
    // items therefore need 380 bytes left, or the count is rejected before allocating.
    if (cursor.failed || count < 0 || cursor.remaining() < static_cast<size_t>(count) * min_item_bytes)
        return false;
    if (count == 0)
        return true;
    // New items start with a null name, which read_item relies on to notice a number used twice.
    owner.items = new (std::nothrow) region_item[count]();
    if (!owner.items)
        alloc_failed(region_alloc_source, 382);
    // Set before the items are read: read_item checks its slot against it, and regions_free needs
    // it to find the link arrays after a failure.
    owner.item_count = count;
    for (int k = 0; k < count; ++k) {
        if (!read_item(cursor, owner))
            return false;
    }
    return true;
}

bool read_region(table_cursor& cursor, int index)
{
    region& r = regions[index];
    r.tios = nullptr;
    r.flags = 0;
    r.index = static_cast<int16_t>(index);
    r.name = read_region_text(cursor);
    r.prefix_name = read_region_text(cursor);
    r.location_name = read_region_text(cursor);
    r.sector_name = read_region_text(cursor);
    r.quadrant_name = read_region_text(cursor);
    // A failed text is null, so this test has to come before the name is compared.
    if (cursor.failed)
        return false;
    if (strcasecmp(r.name, "nulspace") == 0)
        nulspace_region = index;
    r.surface_kind = read_u8(cursor);
    r.anchor_flag = read_u8(cursor);
    if (r.surface_kind != 0) {
        r.parent = read_region_ref(cursor);
        r.texture_name = read_region_text(cursor);
        r.sky_name = read_region_text(cursor);
        r.palette_name = read_region_text(cursor);
    }
    r.first_item = read_i16(cursor);
    return !cursor.failed && read_items(cursor, r);
}

}  // namespace

// Drops the old pointers without freeing what they own, so lists and arrays must be released
// beforehand.
void region::clear()
{
    *this = region{};
}

const char* read_region_text(table_cursor& cursor)
{
    const int16_t length = read_i16(cursor);
    if (length < 0 || length > max_region_text) {
        cursor.failed = true;
        return nullptr;
    }
    // The extra byte takes the stored terminator off the cursor as well. Its value is not looked
    // at, because scratch gets a terminator of its own.
    const uint8_t* bytes = read_bytes(cursor, static_cast<size_t>(length) + 1);
    if (!bytes)
        return nullptr;
    char scratch[max_region_text + 1];
    std::memcpy(scratch, bytes, static_cast<size_t>(length));
    scratch[length] = '\0';
    return intern_string(string_pool, scratch);
}

connect_status connect_load_image(std::span<const uint8_t> image)
{
    regions_free();
    table_cursor cursor(image);
    const int16_t count = read_i16(cursor);
    if (cursor.failed || count < 0)
        return connect_status::unreadable;
    regions = new (std::nothrow) region[count];
    if (!regions)
        alloc_failed(region_alloc_source, 347);
    region_count = static_cast<uint16_t>(count);
    // Every record is cleared before any is read, because an item of an early region may set
    // entry_item in a later one. Clearing inside read_region would wipe that out.
    for (int i = 0; i < count; ++i)
        regions[i].clear();
    nulspace_region = -1;
    for (int i = 0; i < count; ++i) {
        if (!read_region(cursor, i)) {
            regions_free();
            return connect_status::unreadable;
        }
    }
    // An image with a region count of 0 also ends here, as no_nulspace rather than unreadable.
    if (nulspace_region < 0) {
        regions_free();
        return connect_status::no_nulspace;
    }
    return connect_status::loaded;
}

bool region_exists(const char* name)
{
    // A null name skips the loop and gives false.
    for (int i = 0; name != nullptr && i < region_count; ++i) {
        if (regions[i].name != nullptr && strcasecmp(regions[i].name, name) == 0)
            return true;
    }
    return false;
}

void load_connect(const char* file_name)
{
    if (debug_log)
        std::fprintf(debug_log, "Loading %s\n", file_name);
    VfsFile file(file_name);
    std::optional<std::span<const uint8_t>> image;
    if (file.isOpen())
        image = file.readAll();
    // A file that does not open and one that cannot be read both count as unreadable.
    const connect_status status = image ? connect_load_image(*image) : connect_status::unreadable;
    if (status == connect_status::loaded)
        return;
    if (status == connect_status::no_nulspace) {
        if (debug_log)
            std::fprintf(debug_log, "NULLSPACE region not found\n");
        report_fatal_error("NULLSPACE region not found");
    } else {
        char message[300];
        std::snprintf(message, sizeof message, "Error Loading %s", file_name);
        report_fatal_error(message);
    }
    std::exit(1);
}

void region_push_crater_mark(region& where, double u, double v, float radius)
{
    auto* const mark = new (std::nothrow) crater_mark{where.crater_marks, u, v, radius};
    if (mark == nullptr)
        alloc_failed("pte_interface", 1073);
    where.crater_marks = mark;
}

void region_free_crater_marks(region& where)
{
    while (where.crater_marks != nullptr) {
        crater_mark* const mark = where.crater_marks;
        where.crater_marks = mark->next;
        delete mark;
    }
}

void region_push_surface_mark(region& where, const surface_mark_node& values)
{
    auto* const mark = new (std::nothrow) surface_mark_node(values);
    if (mark == nullptr)
        alloc_failed("loadsave", __LINE__);
    // The copy brought along the link held in values, so it is replaced before the node joins the
    // list.
    mark->next = where.surface_marks;
    where.surface_marks = mark;
}

void region_free_surface_marks(region& where)
{
    while (where.surface_marks != nullptr) {
        surface_mark_node* const mark = where.surface_marks;
        where.surface_marks = mark->next;
        delete mark;
    }
}

// Also cleans up after a load that stopped halfway, since unread records hold only nulls and zero
// counts. With no table it does nothing but reset the globals, so repeated calls are fine.
void regions_free()
{
    for (int i = 0; i < region_count; ++i) {
        region& r = regions[i];
        region_free_crater_marks(r);
        region_free_surface_marks(r);
        for (int k = 0; r.items && k < r.item_count; ++k) {
            delete[] r.items[k].links;
            delete[] r.items[k].debris;
        }
        delete[] r.items;
        // The one block here released with std::free; whoever fills it must allocate with malloc,
        // not new.
        std::free(r.generators);
    }
    delete[] regions;
    regions = nullptr;
    region_count = 0;
    nulspace_region = -1;
}
