// The control tail of a craft slot: the player-side control, display and energy state of one of
// the player's vehicles. It follows the slot's dynamic record in the slot's saved image, so its
// fields keep their order and widths.
#pragma once

#include <cstdint>

#include "core/vec3d.h"
#include "objects/dynamic.h"
#include "world/probe_slot.h"

struct region_item;

inline constexpr int craft_slot_count = 67;

// Manual-control turn rates: a vector and three floats.
struct craft_point {
    vec3d pos{};
    float values[3] = {};
};

// Zeroes the point.
void craft_point_init(craft_point& point);

// A weapon-designation state of the HUD and menus (9 for the command craft, 1 for other slots).
// A missile-lock record: the HUD's reticle on the target and the weapon slot whose missile aims at
// it. The first record belongs to the selected target, the command craft's others to its further
// weapon slots.
struct lock_record {
    int16_t x = 0;                 // screen position of the reticle
    int16_t y = 0;
    // The lock: 0 searching, 1 tracking, 2 locked. The fire control reads the same value as
    // missile_state: 0 none, 1 a missile selected, 2 locked and ready.
    union {
        int32_t state = 0;
        int32_t missile_state;
    };
    int32_t angle_a = 0;           // wander angles of the searching reticle, 65536 a full turn
    int32_t angle_b = 0;
    uint8_t weapon_slot = 255;     // read signed: 255 none or free
    dynamic* target = nullptr;
};

// Empties the state and makes the HUD rebuild its contact list.
void mtd_state_reset(lock_record& state);

// Forgets a leaving object in the first `count` designations: the one in use (the first) keeps
// its weapon and missile and loses only the target; the others are emptied.
void mtd_states_forget(lock_record* states, int count, const dynamic* object);

// One of the five energy consumers of a craft (0 pool refill, 1 weapons, 2 shields, 3 forward
// and 4 reverse thrust).
struct energy_consumer {
    int32_t request = 0;
    int32_t grant = 0;
    int32_t level = 0;
    int32_t scale = 0;
    int32_t period_ms = 0;
};

inline constexpr int mtd_states_command_craft = 9;
// craft_control.transit_flags: a cloaked ship flickering nearby interferes with the displays.
inline constexpr uint8_t transit_flag_interference = 0x20;

struct craft_control {
    craft_point manual_point_a;
    craft_point manual_point_b;
    int16_t hud_word_a = 0;
    int16_t hud_word_b = 0;
    int16_t hud_word_c = 0;
    int32_t scene_word_a = 0;
    int32_t scene_word_b = 0;
    int32_t scene_word_c = 0;
    int32_t scene_word_d = 0;
    int32_t scene_word_e = 0;
    int32_t scene_word_f = 0;
    vec3d orbit_exit_point{};
    vec3d planet_center{};
    vec3d autopilot_goal{};
    int16_t control_word_a = 0;      // pitch stick
    int16_t control_word_b = 0;      // roll stick
    int16_t control_word_c = 0;      // yaw stick
    int32_t status_notice_minute = 0;
    int32_t map_scale = 0;
    region_item* planet_item = nullptr;
    uint8_t hud_mode = 0;
    uint8_t hud_mode_b = 0;
    uint8_t reserved_a = 0;
    uint8_t mfd1_page = 0;
    uint8_t mfd2_page = 0;
    uint8_t mfd_sub_page = 0;
    uint8_t key_state = 0;
    uint8_t mfd_focus = 0;
    uint8_t target_display_mode = 0;
    uint8_t mfd2_on = 0;
    uint8_t mfd_toggle_a = 0;
    uint8_t mfd_toggle_b = 0;
    int32_t rtm_filter = 0;
    int8_t iod_level = 0;
    int8_t pta_level = 0;
    // Per page of the first display, read signed: the list page (the crew page's page, the
    // manifest page of the scanning pages, the power page's half) and the line cursor (the
    // support craft page's craft).
    uint8_t mode_bytes_a[8] = {};
    uint8_t mode_bytes_b[8] = {};
    uint8_t mode_bytes_c[4] = {};
    uint8_t mode_bytes_d[4] = {};    // second display: line cursor per page (the probe page's probe)
    dynamic* target = nullptr;
    dynamic* target_b = nullptr;
    probe_slot probe_slots[10];
    dynamic* atv_units[16] = {};
    int32_t throttle = 0;
    uint8_t deploy_state = 0;        // 0 stowed, 1 and 5 out, 4 about to launch, 2 other
    // Three rows of five cockpit display levels, scrambled at engine and reactor start and by hits.
    uint8_t display_levels[3][5] = {};
    uint8_t show_portraits = 0;      // the crew page shows the portrait of the person under its cursor
    int16_t deploy_word = 0;
    uint8_t weapons_armed = 0;
    uint8_t launch_flag = 0;         // 1 or 3 while a transition flies the craft: no thrust, no autopilot
    uint8_t launched_flag = 0;       // set by a launch from a carrier; holds nothing back
    uint8_t engine_on = 0;
    uint8_t reactor_on = 0;
    uint8_t radar_range_mode = 0;
    // HUD switches: bit 0 the fighter squares, bit 1 the shuttle squares, bit 4 the weapon-slot grid.
    uint8_t hud_options = 0;
    uint8_t turret_auto = 0;
    uint8_t in_transition = 0;
    uint8_t sensor_boost = 0;
    uint8_t autopilot = 0;
    uint8_t is_command_craft = 0;
    uint8_t is_fighter = 0;
    uint8_t is_shuttle = 0;
    uint8_t is_atv = 0;
    uint8_t is_other = 0;
    uint8_t is_person = 0;
    uint8_t person_flag = 0;
    uint8_t landing_state = 0;
    uint8_t control_flags = 0;
    uint8_t control_flag_b = 0;
    // Threat counters of the frame, zeroed by the frame loop: hostile fire, missile tubes locking
    // on, incoming guided munitions (the target display's fire, lock and attack lamps).
    uint8_t warn_fire = 0;
    uint8_t warn_missile_lock = 0;
    uint8_t warn_c = 0;
    uint8_t warn_d = 0;
    uint8_t warn_e = 0;
    uint8_t hostile_present = 0;
    uint8_t bonus_flag = 0;
    int32_t key_word_a = 0;
    int32_t key_word_b = 0;
    vec3d camera_point{};
    int32_t energy = 0;
    int32_t solar_input = 0;
    int32_t shield_reserve = 0;
    int32_t weapon_charge = 0;       // the ion disruptor array's charge, 0-30000
    uint8_t reserved_c[12] = {};
    int32_t fuel = 0;
    int32_t shield_power = 0;
    int16_t system_level_a = 0;
    int16_t system_level_b = 0;
    int16_t shield_setting = 0;
    int16_t pilot_report_level = 0;
    int16_t copilot_report_level = 0;
    // The command craft's guns fire through the ion disruptor array, aimed along the view.
    uint8_t iod_switch = 0;
    uint8_t target_only = 0;         // the target display shows the selected target alone
    int32_t cloak_time_ms = 0;
    int32_t launch_word = 0;
    lock_record* mtd_states = nullptr; // allocated at start-up; kept by resets and loads
    uint8_t level_flags[15] = {};
    energy_consumer consumers[5];
    frame3d view_frame{};
    uint8_t priority_targets[64] = {};
    int32_t reactor_heat = 0;
    uint8_t transit_flags = 0;
    int32_t hit_system = 0;
    int32_t hit_flash_ms = 0;
    int32_t control_word_d = 0;      // throttle scale percent
    int32_t lift_timer = 0;
    uint8_t menu_flag_a = 0;
    uint8_t menu_flag_b = 0;  // the on-foot map's filter class (T steps it)
    uint8_t menu_flag_c = 0;  // the on-foot map's range step ([ and ] step it)
    uint8_t scratch[100] = {};
    // Outside the saved image: the mine grid is shown beside the weapon-slot grid.
    uint8_t show_mine_grid = 0;
    // Outside the saved image: the command craft's race of the intruders last taken aboard.
    uint8_t intruder_race = 0;
    // Outside the saved image: the command craft's route on the waypoint page: the region it was
    // searched from, its hops, and the hop shown, back at the first whenever a route is plotted or
    // rebuilt.
    int16_t route_start = 0;
    int8_t route_hop_count = 0;
    int8_t route_cursor = 0;
    // Outside the saved image: the thrust being raised or lowered this frame (bit 0), which the
    // player's loop sounds follow.
    uint8_t accelerating = 0;
    uint8_t decelerating = 0;
    // Outside the saved image, for the HUD's flight instruments: the view's pitch and heading
    // (16-bit binary angles) and the cosine and sine of its roll (2^30 = 1.0), written each frame
    // by the scene drawing; set while the command craft aims its weapons along the view.
    int32_t view_pitch = 0;
    int32_t view_heading = 0;
    int32_t view_roll_cos = 1 << 30;
    int32_t view_roll_sin = 0;
    uint8_t view_aiming = 0;
    // Outside the saved image: the mark the radar page sets on the steering point (1 and 3 show
    // it), and the heading direction the surface radar draws (2^30 = 1.0, x up the page).
    uint8_t nav_marker_mode = 0;
    int32_t heading_x = 0;
    int32_t heading_y = 0;
    // Outside the saved image: the transitions' fields. While set, radar selection keeps the
    // target; the flight mode a launch starts in (0 normal); the shield, pilot and copilot health
    // the craft was launched with; a fighter's landing hold in ms (dynamic.hold_ms is the
    // designation countdown); the person's view offset.
    uint8_t target_hold = 0;
    uint8_t flight_mode = 0;
    int16_t shield_start = 0;
    int16_t pilot_health = 0;
    int16_t copilot_health = 0;
    int32_t landing_hold_ms = 0;
    // The craft record's charge x 1000000 while the craft is out; the record takes it back at
    // recovery.
    int32_t charge_micro = 0;
    vec3d view_offset{};
    // Outside the saved image: the factor on this craft's type ceiling while it enters a planet's
    // atmosphere (the type record is shared by every craft of the type).
    float ceiling_factor = 1.0f;
    // Outside the saved image: while set (a surgery step of a station's medical treatment shows)
    // the frame clears the 3-D picture, so only the HUD layer and what follows remain.
    uint8_t view_blanked = 0;

    // Sets every field that has a start value to it, and clears the slot's region and
    // countermeasures. The kind flags, the slot index and the mtd states stay.
    void reset();
    // The levels, fuel, weapon charge and energy consumers of a fresh level.
    void reset_levels();
    bool is_deployed() const { return deploy_state == 1 || deploy_state == 5; }
    // Turns the ion disruptor switch over; a craft that turns it on leaves its landing mode.
    void toggle_iod_switch();

protected:
    // Only a craft slot has a control tail.
    craft_control();
};

// The control tail of craft slot `slot` (0 to craft_slot_count - 1).
craft_control* craft_control_at(int slot);

// The control tail of an object that is one of the craft slots, else null. Inline: the frame asks
// it of every object several times, and most are no slot.
inline craft_control* craft_control_of(dynamic* object)
{
    if (object == nullptr || object->slot < 0 || object->slot >= craft_slot_count)
        return nullptr;
    return craft_control_at(object->slot);
}
