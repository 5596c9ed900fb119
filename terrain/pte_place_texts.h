// The names of the places on the loaded planet that the HUD shows: the site, the map zone and the
// terrain scene at a position, and the local time there.
#pragma once

struct region;
struct vec3d;

// The site text at the position, its parts joined by the separator; "" off the map.
const char* pte_site_text_at(const vec3d& position, char separator);
const char* pte_mzone_name_at(const vec3d& position);
const char* pte_scene_name_at(const vec3d& position);
// "HH:MM" and the local-time word at (x, y) of the region's planet; "" without one.
const char* pte_local_time_text(const region* where, double x, double y);
