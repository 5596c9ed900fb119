// The tactical operations map's state that the menus, the keys and the game's rules read and set:
// its cursor and camera, its level, the planet zone it shows, its option flags and pick states,
// the pick-label queue of a frame, and entering, resetting and leaving it.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

struct dynamic;
struct pte_mzone;
struct region;

// Map levels.
enum : int32_t { tacops_space_map = 0, tacops_planet_map = 1, tacops_zone_map = 2, tacops_local_map = 3 };

// Pick states: what the next left click on the map completes.
enum : int32_t {
    tacops_pick_ordinary = 0,
    tacops_pick_transport = 2,
    tacops_pick_strike = 3,
    tacops_pick_attach_waypoint = 4,
    tacops_pick_move_waypoint = 5,
};

inline constexpr float tacops_zoom_far = 2147483648.0f;
inline constexpr float tacops_zoom_near = 1.5f;
inline constexpr uint32_t tacops_straight_down = 0xC0000000u;
inline constexpr int32_t tacops_flags_start = 0x3F;
inline constexpr int32_t tacops_filter_start = 0x7F7FFD;
// Every bit the option flags and the filter give a meaning; a saved value with another bit set
// cannot be right.
inline constexpr int32_t tacops_flags_known = 0x7FF;
inline constexpr int32_t tacops_filter_known = 0x7FFFFF;
inline constexpr int tacops_label_capacity = 2048;
inline constexpr int tacops_status_size = 80;

// Label kinds.
enum : int32_t {
    tacops_label_contact = 0,
    tacops_label_waypoint_point = 1,
    tacops_label_waypoint_object = 2,
    tacops_label_zone = 3,
    tacops_label_scene = 4,
};

// One pick label of the current frame.
struct TacopsLabel {
    int32_t sx = 0;
    int32_t sy = 0;
    int32_t ref = 0;
    int32_t aux = 0;
    int32_t kind = 0;
    double position[3] = {};
    int32_t picked = 0;
};

// The region last opened on the map from a command menu; the map may keep showing it.
extern region* map_region_opened;
// The point the camera orbits and looks at.
extern vec3d tacops_cursor;
// The map point under the pointer; the zoom operations also set it to the cursor.
extern vec3d tacops_view_center;
// The map point a pan drag holds.
extern vec3d tacops_drag_point;
// The eye's distance from the cursor, tacops_zoom_near .. tacops_zoom_far.
extern float tacops_zoom;
extern int32_t tacops_mode;
// The object the camera follows (the cursor goes with it); null when none.
extern dynamic* tacops_object;
// The planet zone the zone map shows; null when none.
extern const pte_mzone* tacops_zone;
// 1 while tacops_zone_origin is valid for tacops_zone.
extern uint8_t tacops_zone_shown;
// The zone's lowest map y and highest map x, refreshed by the zone map each frame.
extern int32_t tacops_zone_origin[2];
// Milliseconds since the map last changed level; drives the build-up animations.
extern uint32_t tacops_mode_ms;
extern int32_t tacops_grid;
// The craft slot (0..66) whose waypoints the command panel edits; -1 none.
extern int32_t tacops_list_index;
// The weapon line (0..20) chosen for an orbital strike; -1 none.
extern int32_t tacops_selected_line;
// Orbital strike: 0 idle, 1 acquiring the aimed point, 2 ready to launch.
extern int32_t tacops_ots_state;
extern int32_t tacops_ots_timer;
extern vec3d tacops_ots_target;
extern vec3d tacops_transport_point;
extern int32_t tacops_transport_set;
extern int32_t tacops_pick_state;
extern int32_t tacops_panel_page;
// 0 after tacops_init; 1 once a full reset has placed the camera.
extern int32_t tacops_initialised;
extern char tacops_status_text[tacops_status_size];
// Set by the panel's exit button; the next key poll leaves the map.
extern uint8_t tacops_exit_request;
extern int32_t tacops_label_count;
extern TacopsLabel tacops_labels[tacops_label_capacity];

// Clears the whole map state (and the command menus' object lists) for a new world.
void tacops_init();
// Clears the interaction state; a full reset (or the first after tacops_init) also puts the
// camera back to looking straight down from afar.
void tacops_reset(int full);
// Leaves the map; control goes back to the craft the player occupies.
void tacops_exit();

// The region whose daylight the palette shows: the map's while it shows a planet level, none
// while it shows space, else the player's craft's region.
const region* tacops_daylight_region();

// Queues a pick label for this frame; ignored once the queue is full.
void tacops_queue_label(int sx, int sy, int ref, int aux, int kind, int x, int y, int z);

// Writes the call sign of player craft slot 0..64 ("CC", "FC1", "SC1", "OC1", "TEAM1", ...) into
// out (craft_slot_code_size characters); any other slot writes nothing.
inline constexpr int craft_slot_code_size = 8;
void craft_slot_code(int slot, char* out);
