// The light of the local star: its direction from the sun, its colours in space, and on a planet
// surface by the time of day.
#pragma once

#include <cstdint>

struct region;

// Day, night and specular levels of a surface at a local time (minutes), 65536 = full.
struct star_light_levels {
    int64_t day = 0;
    int64_t night = 0;
    int64_t specular = 0;
};
star_light_levels star_light_at(int minutes);

// The star light's three colours (lowest blue bit cleared) and the scene light's ambient.
struct star_light_colours {
    uint32_t ambient = 0;
    uint32_t diffuse = 0;
    uint32_t specular = 0;
    float scene_ambient[3] = {};
};
star_light_colours surface_star_light(int minutes);

// Makes the star's light when needed and sets it for the region; false (nothing set) when the
// renderer cannot make it.
bool set_region_light(const region& r);
