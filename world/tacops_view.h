// The tactical map's saved views and its zoom: the stack a right click goes back through, the
// levels a zoom picks, and the moves to a planet zone or a scene of one.
#pragma once

#include <cstdint>
#include <vector>

#include "core/vec3d.h"

struct dynamic;
struct pte_mzone;
struct pte_scene_placement;

// One saved view.
struct tacops_view_frame {
    vec3d cursor;
    uint32_t yaw;
    uint32_t pitch;
    uint32_t roll;
    int32_t mode;
    float zoom;
    dynamic* object;
    const pte_mzone* zone;
    uint8_t zone_shown;
};

// The saved views, the most recent at the back; the storage is kept between views.
extern std::vector<tacops_view_frame> tacops_view_stack;

void tacops_push_view();
// Goes back to the nearest saved view farther out than the current zoom.
void tacops_pop_view();
void tacops_clear_view_stack();

// Saves the view, then moves the eye to the distance, taking the planet level it belongs to.
void tacops_set_zoom(float distance);
// Shows the zone on the zone map; keep_zoom leaves the distance as it is.
void tacops_zoom_to_zone(const pte_mzone* zone, bool keep_zoom);
// Looks closely at a scene placed in a zone.
void tacops_zoom_to_scene(const pte_scene_placement* scene);
// The right click and the minus key.
void tacops_zoom_out();
// The left click on an empty spot and the equals key.
void tacops_zoom_in();
// Keypad 5: looks straight down in space; on a planet steps between the zone and the planet map.
void tacops_zone_key();
// One planet level closer.
void tacops_mode_descend();

// Half the loaded planet's map width in map units; 0 without a planet.
double tacops_planet_half();
