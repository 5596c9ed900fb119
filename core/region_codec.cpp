/*
 * Turns region descriptions into the bytes of a table image in two passes. The first measures
 * every text and count against the format's limits, the second appends the fields in the order in
 * which the loader reads them back. Only sizes are checked: item numbers and region indices are
 * written as given, and the loader refuses those out of range.
 */
#include "core/region_codec.h"

#include <limits>

#include "core/table_codec.h"

namespace {

// Must not exceed the loader's own text limit, max_region_text, or the image is refused when read.
constexpr size_t max_text = 259;
// Counts are stored as signed 16-bit values, so this limit is what keeps the casts in write_item
// and write_region from changing a number.
constexpr size_t max_count = std::numeric_limits<int16_t>::max();

bool item_fits(const region_item_source& item)
{
    return item.links.size() <= max_count && item.name.size() <= max_text && item.name2.size() <= max_text &&
           item.text3.size() <= max_text;
}

bool region_fits(const region_source& r)
{
    for (const std::string* text : {&r.name, &r.prefix_name, &r.location_name, &r.sector_name, &r.quadrant_name,
                                     &r.texture_name, &r.sky_name, &r.palette_name}) {
        if (text->size() > max_text)
            return false;
    }
    if (r.items.size() > max_count)
        return false;
    for (const region_item_source& item : r.items) {
        if (!item_fits(item))
            return false;
    }
    return true;
}

void write_item(std::vector<uint8_t>& image, const region_item_source& item)
{
    write_i16(image, item.number);
    write_i16(image, item.type);
    write_i16(image, item.file_word);
    write_vec3d(image, item.pos);
    write_i16(image, static_cast<int16_t>(item.links.size()));
    for (const int16_t link : item.links)
        write_i16(image, link);
    write_table_text(image, item.name);
    write_table_text(image, item.name2);
    // The reader picks the fields that follow by the same two tests on the stored type, so both
    // sides must change together. An item of type 4, for example, ends after name2.
    if (region_item_has_body_fields(item.type)) {
        write_i32(image, item.value_d);
        write_i32(image, item.day_length);
        write_u8(image, item.value_e);
        write_i16(image, item.value_a);
        write_i16(image, item.value_b);
        write_i16(image, item.value_c);
        write_table_text(image, item.text3);
    } else if (region_item_has_zone_fields(item.type)) {
        write_i32(image, item.value_d);
        write_i16(image, item.value_a);
        write_i16(image, item.value_b);
        write_i16(image, item.value_c);
    }
}

void write_region(std::vector<uint8_t>& image, const region_source& r)
{
    write_table_text(image, r.name);
    write_table_text(image, r.prefix_name);
    write_table_text(image, r.location_name);
    write_table_text(image, r.sector_name);
    write_table_text(image, r.quadrant_name);
    write_u8(image, r.surface_kind);
    write_u8(image, r.anchor_flag);
    if (r.surface_kind != 0) {
        write_i16(image, r.parent);
        write_table_text(image, r.texture_name);
        write_table_text(image, r.sky_name);
        write_table_text(image, r.palette_name);
    }
    write_i16(image, r.first_item);
    write_i16(image, static_cast<int16_t>(r.items.size()));
    for (const region_item_source& item : r.items)
        write_item(image, item);
}

}  // namespace

bool connect_encode_image(std::span<const region_source> regions, std::vector<uint8_t>& image)
{
    // All checks come before the image is cleared, so a false result leaves the caller's old bytes
    // as they were.
    if (regions.size() > max_count)
        return false;
    for (const region_source& r : regions) {
        if (!region_fits(r))
            return false;
    }
    image.clear();
    write_i16(image, static_cast<int16_t>(regions.size()));
    for (const region_source& r : regions)
        write_region(image, r);
    return true;
}
