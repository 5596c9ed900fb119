// Where on a planet a position lies: its zone, scene placement and site, and the zones' scene
// placements by id.
#pragma once

#include "core/vec3d.h"
#include "terrain/pte_definitions.h"

// The first zone, scene placement or site holding the region-space position; null without one or
// without a planet.
const pte_mzone* pte_find_mzone_at(const vec3d& position, const pte_planet_record* planet);
const pte_scene_placement* pte_find_scene_at(const vec3d& position, const pte_planet_record* planet);
const pte_site* pte_find_site_at(const vec3d& position, const pte_planet_record* planet);

// Whether the record holds the position (bounds inside); false for a null record or planet.
bool pte_mzone_contains(const pte_mzone* zone, const vec3d& position, const pte_planet_record* planet);
bool pte_scene_contains(const pte_scene_placement* placement, const vec3d& position,
                        const pte_planet_record* planet);
bool pte_site_contains(const pte_site* site, const vec3d& position, const pte_planet_record* planet);

// The first zone from `first` on with that id, or null.
const pte_mzone* pte2FindMzoneById(const pte_mzone* first, int id);
// The number of the zone's scene placements (0 for null), and its placement with that id.
int pte2MzoneSceneCount(const pte_mzone* zone);
const pte_scene_placement* pte2MzoneSceneAt(const pte_mzone* zone, int id);
