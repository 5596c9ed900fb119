// The stored form of the region table, "connect.dat" (little-endian, no padding):
//   i16 region count, then per region in index order:
//     five texts (name, prefix, location, sector, quadrant), u8 surface kind, u8 anchor flag,
//     surface regions only: i16 parent region index and three texts (texture, sky, palette),
//     i16 number of its first item, i16 item count, then per item:
//       i16 item number (first item .. first item + count - 1), i16 type, i16 file word,
//       three doubles position, i16 link count and that many i16 region indices, name, name2,
//       types 1-3: i32 value_d, i32 day length, u8 value_e, i16 value_a, value_b, value_c, text3,
//       types 10 and 12: i32 value_d, i16 value_a, value_b, value_c.
// A text is an i16 length L (at most 259), the L characters and a zero byte.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/vec3d.h"

// The per-type fields a stored item carries: planet-like bodies (types 1-3) and debris fields
// and gas clouds (types 10 and 12).
inline bool region_item_has_body_fields(int16_t type)
{
    return type >= 1 && type <= 3;
}

inline bool region_item_has_zone_fields(int16_t type)
{
    return type == 10 || type == 12;
}

// One item as a table writer describes it; the per-type fields are written only for their types.
struct region_item_source {
    int16_t number = 0;
    int16_t type = 0;
    int16_t file_word = 0;
    vec3d pos{};
    std::vector<int16_t> links;
    std::string name;
    std::string name2;
    int32_t value_d = 0;
    int32_t day_length = 0;
    uint8_t value_e = 0;
    int16_t value_a = 0;
    int16_t value_b = 0;
    int16_t value_c = 0;
    std::string text3;
};

// One region as a table writer describes it; the parent and the three surface texts are written
// only when surface_kind is not 0.
struct region_source {
    std::string name;
    std::string prefix_name;
    std::string location_name;
    std::string sector_name;
    std::string quadrant_name;
    uint8_t surface_kind = 0;
    uint8_t anchor_flag = 0;
    int16_t parent = 0;
    std::string texture_name;
    std::string sky_name;
    std::string palette_name;
    int16_t first_item = 0;
    std::vector<region_item_source> items;
};

// Builds a whole connect.dat image in the given order. False when the regions do not fit the
// format (more than 32767 regions, items or links, a text longer than 259 characters).
bool connect_encode_image(std::span<const region_source> regions, std::vector<uint8_t>& image);
