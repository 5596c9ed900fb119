/*
 * Strips the final z from region names in one static buffer, which the next call clears and
 * refills; names of regions with a surface bypass it.
 */
#include "world/region_names.h"

#include <cstdio>
#include <cstring>

#include "core/region_table.h"

namespace {

char region_name_buffer[region_display_name_size] = {};

}  // namespace

const char* region_display_name(const char* name)
{
    std::memset(region_name_buffer, 0, sizeof region_name_buffer);
    if (name == nullptr)
        return region_name_buffer;
    // Names come from a data file: a long one is cut to the buffer.
    std::snprintf(region_name_buffer, sizeof region_name_buffer, "%s", name);
    // The test sees the text after the cut to 19 characters. One letter goes at most: GATEZZ
    // becomes GATEZ.
    const std::size_t length = std::strlen(region_name_buffer);
    if (length > 0 && (region_name_buffer[length - 1] == 'z' || region_name_buffer[length - 1] == 'Z'))
        region_name_buffer[length - 1] = '\0';
    return region_name_buffer;
}

const char* region_location_name(const region& where)
{
    if (where.surface_kind != 0)
        return where.name != nullptr ? where.name : "";
    return region_display_name(where.name);
}
