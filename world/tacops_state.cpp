/*
 * Holds the map's shared state as plain globals, with the operations that start, reset and leave
 * it. tacops_init marks the camera as unplaced, so the next tacops_reset places it even when
 * called with full 0; later partial resets keep the cursor, zoom and followed object. Both
 * tacops_reset and tacops_exit drop the saved views, and the exit may then hand control back
 * through transit_take_control_slot. Pick labels gather in a fixed array whose count tacops_reset
 * sets back to 0.
 */
#include "world/tacops_state.h"

#include <algorithm>
#include <cstdio>

#include "draw/camera_view.h"
#include "draw/g2d_frame.h"
#include "draw/hud_layout.h"
#include "draw/scene_view.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "terrain/map_zones.h"
#include "terrain/terrain_frame.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/tacops_view.h"
#include "world/transit_control.h"

region* map_region_opened = nullptr;
vec3d tacops_cursor{};
vec3d tacops_view_center{};
vec3d tacops_drag_point{};
float tacops_zoom = tacops_zoom_far;
int32_t tacops_mode = tacops_space_map;
dynamic* tacops_object = nullptr;
const pte_mzone* tacops_zone = nullptr;
uint8_t tacops_zone_shown = 0;
int32_t tacops_zone_origin[2] = {};
uint32_t tacops_mode_ms = 0;
int32_t tacops_grid = 64;
int32_t tacops_list_index = 0;
int32_t tacops_selected_line = -1;
int32_t tacops_ots_state = 0;
int32_t tacops_ots_timer = 0;
vec3d tacops_ots_target{};
vec3d tacops_transport_point{};
int32_t tacops_transport_set = 0;
int32_t tacops_pick_state = tacops_pick_ordinary;
int32_t tacops_panel_page = 0;
int32_t tacops_initialised = 0;
char tacops_status_text[tacops_status_size] = {};
uint8_t tacops_exit_request = 0;
int32_t tacops_label_count = 0;
TacopsLabel tacops_labels[tacops_label_capacity];

namespace {

// The crew slots of each kind of player craft after the command craft, with their call signs.
struct state_slot_group {
    int first;
    int last;
    const char* prefix;
};

// The ranges are inclusive and do not overlap, and numbering restarts at 1 in each, so slot 17 is
// SC1 and slot 35 is OC3.
constexpr state_slot_group state_slot_groups[] = {
    {1, 16, "FC"}, {17, 32, "SC"}, {33, 48, "OC"}, {49, 64, "TEAM"}};

void state_clear_object_lists()
{
    std::fill(std::begin(recently_ordered), std::end(recently_ordered), nullptr);
    std::fill(std::begin(recently_observed), std::end(recently_observed), nullptr);
    std::fill(std::begin(priority_targets), std::end(priority_targets), nullptr);
}

void state_clear_zone()
{
    tacops_zone = nullptr;
    tacops_zone_shown = 0;
}

// The camera looks straight down at the origin from afar.
void state_reset_camera()
{
    viewed_object = nullptr;
    view_yaw = 0;
    view_pitch = tacops_straight_down;
    view_roll = 0;
    tacops_object = nullptr;
    tacops_cursor = {};
    tacops_zoom = tacops_zoom_far;
    tacops_initialised = 1;
}

}  // namespace

// Leaves tacops_mode, the shown zone and the saved views as they are; tacops_reset is what clears
// those.
void tacops_init()
{
    state_clear_object_lists();
    tacops_flags = tacops_flags_start;
    tacops_object = nullptr;
    tacops_initialised = 0;
    tacops_cursor = {};
    tacops_view_center = {};
    tacops_filter = tacops_filter_start;
    tacops_panel_page = 0;
    tacops_pick_state = tacops_pick_ordinary;
    tacops_exit_request = 0;
    tacops_ots_state = 0;
    tacops_list_index = 0;
    tacops_grid = 64;
    tacops_selected_line = -1;
    tacops_transport_set = 0;
    tacops_zoom = tacops_zoom_far;
    tacops_mode_ms = 0;
}

void tacops_reset(int full)
{
    state_clear_zone();
    pte_invalidate();
    crash_camera_state = 0;
    tacops_mode_ms = 0;
    tacops_mode = tacops_space_map;
    if (full != 0 || tacops_initialised == 0)
        state_reset_camera();
    menu_redraw = 1;
    tacops_clear_view_stack();
    tacops_ots_state = 0;
    tacops_transport_set = 0;
    tacops_label_count = 0;
    // While this stays -1, transit_take_control sees a changed view even for the same craft,
    // because the forward view codes are 0 or higher.
    last_hud_layout = -1;
    contact_count = -1;
    view_mode = view_mode_tactical_map;
    screen_flash_ms = 0;
    clear_screen();
}

void tacops_exit()
{
    // Read before map_region is cleared below, since it decides whether control is handed back.
    const bool shown = map_region != nullptr;
    tacops_clear_view_stack();
    pause_count = 0;
    map_region = nullptr;
    contact_count = -1;
    planet_texture_cache_reset();
    // Leaving a map that is not shown (a dock, a crash) keeps the controls where they are.
    if (shown && player_craft != nullptr)
        transit_take_control_slot(player_craft->slot);
}

const region* tacops_daylight_region()
{
    // An open map at the space level answers null and does not fall back to the player's region;
    // only a closed map does that, and without a player craft the answer is null too.
    if (map_region != nullptr)
        return tacops_mode == tacops_space_map ? nullptr : map_region;
    return player_craft != nullptr ? player_craft->region : nullptr;
}

void tacops_queue_label(int sx, int sy, int ref, int aux, int kind, int x, int y, int z)
{
    // The count indexes the array directly, so both ends are checked; a label after the 2048th is
    // dropped and the caller is not told.
    if (tacops_label_count < 0 || tacops_label_count >= tacops_label_capacity)
        return;
    tacops_labels[tacops_label_count++] = {sx, sy, ref, aux, kind, {double(x), double(y), double(z)}, 0};
}

void craft_slot_code(int slot, char* out)
{
    if (slot == 0) {
        std::snprintf(out, craft_slot_code_size, "CC");
        return;
    }
    for (const state_slot_group& group : state_slot_groups) {
        if (slot >= group.first && slot <= group.last) {
            // The longest result is TEAM16 for slot 64, six characters and the terminator, which
            // fits craft_slot_code_size.
            std::snprintf(out, craft_slot_code_size, "%s%u", group.prefix,
                          static_cast<unsigned char>(slot - group.first + 1));
            return;
        }
    }
}
