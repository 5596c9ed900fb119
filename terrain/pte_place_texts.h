// The names of the places on the loaded planet that the HUD shows: the site, the map zone and the
// terrain scene at a position, and the local time there.
#pragma once

#include <cstddef>

struct region;
struct vec3d;

// Each text stays valid until the next call of the same query; "NONE" where no place is found.
// A failed search waits 1000 ms of frames before the next one.
const char* pte_site_text_at(const vec3d& position, char separator);
const char* pte_mzone_name_at(const vec3d& position);
const char* pte_scene_name_at(const vec3d& position);
// Forgets the places found last.
void pte_clear_zone_caches();

// "HH:MM" and the local-time word at (x, y) of the region's planet, the colon blanked while the
// clock blinks; "--- : ---" off the map or without a loaded planet.
void pte_local_time_text(const region* where, char* out, size_t size, double x, double y);
