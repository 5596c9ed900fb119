/*
 * Sets an object down on its region's surface and words its height for display. Placement looks
 * for a ground object first, probes the surface at that spot, and from the two decides whether the
 * object floats, stands or lands on what it found. The altitude text turns metres into feet,
 * limits them to 32-bit whole numbers and switches from ground to sea level when the object is not
 * above the terrain.
 */
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>

#include "core/region_table.h"
#include "objects/dynamic.h"
#include "terrain/ground_probe.h"
#include "world/collision.h"
#include "world/ground_objects.h"

namespace {

constexpr double feet_per_metre_divisor = 0.3048;

// Altitudes are shown as 32-bit whole feet; a figure past that range shows its limit.
int32_t whole_feet(float feet)
{
    // Written as a negated test so that NaN also ends here and never reaches the integer cast.
    if (!(feet > static_cast<float>(INT32_MIN)))
        return INT32_MIN;
    // INT32_MAX rounds up to 2147483648 as a float, so equality must be caught too.
    if (feet >= static_cast<float>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(feet);
}

void write_altitude(char* text, size_t text_size, float feet, const char* suffix, bool thousands)
{
    const int32_t whole = whole_feet(feet);
    // The tenths are cut, not rounded: 12370 gives "12.3", while exactly 1000 stays "1000".
    if (thousands && feet > 1000.0f)
        std::snprintf(text, text_size, "%" PRId32 ".%" PRId32 "%s", whole / 1000, whole % 1000 / 100, suffix);
    else
        std::snprintf(text, text_size, "%" PRId32 "%s", whole, suffix);
}

}  // namespace

void dynamic::place_on_ground(double x, double y)
{
    if (region == nullptr || region->surface_kind == 0)
        return;
    dynamic* const ground = pte_find_ground_object(region, vec3d{x, y, 1.0}, 0.0);
    const double reach = ground != nullptr ? 2.0 * ground->radius : 1.0;
    double h = surface_height_at(region, vec3d{x, y, -reach}, vec3d{x, y, reach}, ground) + ground_height();
    // Water means a height below zero with no ground object underneath.
    const bool in_water = ground == nullptr && h < 0.0;
    if (in_water)
        h = 0.0;
    face_towards(vec3d{x, y, h}, vec3d{1000.0, 0.0, 0.0});
    map_flags |= 1;
    on_ground = in_water ? 0 : 1;
    if (in_water)
        move_mode = MOVE_FLOATING;
    if (ground != nullptr)
        land_on(ground, false);
}

float dynamic::altitude_text(char* text, size_t text_size, bool suffix, bool msl, bool thousands)
{
    const double above_sea = pos.z - ground_height();
    const float sea_feet = static_cast<float>(above_sea / feet_per_metre_divisor);
    if (msl) {
        if (text != nullptr)
            write_altitude(text, text_size, sea_feet, suffix ? " MSL" : "", thousands);
        return sea_feet;
    }
    const float terrain = pte_height_at(pos);
    // Terrain below sea level counts as zero, so over a sea bed the height is taken from sea
    // level.
    const float ground_feet = static_cast<float>((above_sea - (terrain < 0.0f ? 0.0f : terrain)) / feet_per_metre_divisor);
    if (ground_feet > 0.0f || text == nullptr) {
        if (text != nullptr)
            write_altitude(text, text_size, ground_feet, suffix ? " AGL" : "", thousands);
        return ground_feet;
    }
    write_altitude(text, text_size, sea_feet, suffix ? " MSL" : "", false);
    return sea_feet;
}
