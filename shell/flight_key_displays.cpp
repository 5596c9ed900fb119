/*
 * Works the two displays, the radar range and the map scale. The actions are tied together through
 * craft_control: mfd_focus names the display in use (2 for the first, 1 for the second), the page
 * fields tell what it shows, and key_display_step reads them all to decide what a step means. The
 * radar key and the scale keys share map_scale, whose upper limit depends on whether the craft is
 * on a surface.
 */
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/player_target.h"
#include "objects/radar_selection.h"
#include "shell/flight_key_actions.h"
#include "shell/flight_key_rows.h"
#include "world/waypoint_sets.h"

namespace {

constexpr int radar_range_modes = 4;
constexpr int map_scale_min = 10;
constexpr int map_scale_max_space = 26;
constexpr int map_scale_max_surface = 19;
// Each near scale is one below its limit, 25 of 26 in space and 18 of 19 on a surface, which
// leaves one step up.
constexpr int map_scale_near_space = 25;
constexpr int map_scale_near_surface = 18;
constexpr uint8_t second_display_map_page = 18;
constexpr int display_page_slots = 8;

void step_display_byte(uint8_t* bytes, int page, int step)
{
    // Pages from 8 up have no byte and are passed over. The byte wraps, so 0 stepped by -1 becomes
    // 255.
    if (page < display_page_slots)
        bytes[page] = static_cast<uint8_t>(bytes[page] + step);
}

}  // namespace

void key_radar_range(flight_key_context& keys, int code)
{
    craft_control& control = keys.control;
    // Counts down and wraps: 3, 2, 1, 0, then 3 again.
    control.radar_range_mode =
        static_cast<uint8_t>(control.radar_range_mode == 0 ? radar_range_modes - 1 : control.radar_range_mode - 1);
    // Modes 3 and 2 change the range alone; 1 and 0 also set the scale and bring up the map page.
    if (control.radar_range_mode > 1)
        return;
    control.map_scale = craft_on_surface(&keys.craft) ? map_scale_near_surface : map_scale_near_space;
    control.mfd2_page = second_display_map_page;
}

void key_target_display(flight_key_context& keys, int code)
{
    cycle_target_display();
}

void key_first_display(flight_key_context& keys, int code)
{
    craft_control& control = keys.control;
    player_target = nullptr;
    control.mfd_toggle_b = 1;
    // Without the focus the key only makes sure that page 1 or 2 is up, and it does not take the
    // focus.
    if (control.mfd_focus != 2) {
        if (control.mfd1_page != 1 && control.mfd1_page != 2)
            control.mfd1_page = 1;
        return;
    }
    // With the focus, repeated presses alternate between pages 1 and 2. Page 4 is kept and has its
    // portraits switched instead.
    if (control.mfd1_page == 1) {
        control.mfd1_page = 2;
        control.mfd_sub_page = 2;
    } else if (control.mfd1_page == 4) {
        control.show_portraits ^= 1;
    } else {
        control.mfd1_page = 1;
        control.mfd_sub_page = 1;
    }
}

void key_map_scale_up(flight_key_context& keys, int code)
{
    const int limit = craft_on_surface(&keys.craft) ? map_scale_max_surface : map_scale_max_space;
    if (keys.control.map_scale < limit)
        ++keys.control.map_scale;
}

void key_map_scale_down(flight_key_context& keys, int code)
{
    if (keys.control.map_scale > map_scale_min)
        --keys.control.map_scale;
}

void key_second_focus(flight_key_context& keys, int code)
{
    craft_control& control = keys.control;
    control.mfd_toggle_b = 1;
    // A set player_target uses up the press, so focus and page change only on the next one.
    if (player_target != nullptr) {
        player_target = nullptr;
        return;
    }
    control.key_state = 2;
    if (control.mfd_focus != 2) {
        control.mfd_focus = 2;
        return;
    }
    // The bytes are cleared before the page number goes up, so it is the page being left that is
    // reset.
    if (control.mfd1_page < display_page_slots) {
        control.mode_bytes_a[control.mfd1_page] = 0;
        control.mode_bytes_b[control.mfd1_page] = 0;
    }
    ++control.mfd1_page;
    control.mfd_sub_page = control.mfd1_page;
}

void key_second_display(flight_key_context& keys, int code)
{
    craft_control& control = keys.control;
    control.mfd2_on = 1;
    control.key_state = 1;
    // The first press takes the focus; only a further one turns the page.
    if (control.mfd_focus == 1)
        ++control.mfd2_page;
    else
        control.mfd_focus = 1;
}

// "," and "." step whatever the focused display shows.
void key_display_step(flight_key_context& keys, int code)
{
    craft_control& control = keys.control;
    const int step = code == 51 ? -1 : 1;
    const int contact_mode = code == 51 ? 1 : 2;
    // Waypoints are stepped only if the craft has a set. With no display focused, or the first one
    // on page 1, the keys walk the radar contacts.
    if (control.mfd_focus == 1) {
        if (control.mfd2_page == 3)
            control.mode_bytes_d[3] = static_cast<uint8_t>(control.mode_bytes_d[3] + step);
        else if (control.mfd2_page != second_display_waypoint_page)
            radar_select_target(contact_mode);
        else if (keys.craft.waypoint_set() != nullptr)
            waypoint_step(keys.craft.slot, step > 0);
    } else if (control.mfd_focus == 2 && control.mfd1_page != 1) {
        step_display_byte(control.mode_bytes_b, control.mfd1_page, step);
    } else {
        radar_select_target(contact_mode);
    }
}

void key_other_model(flight_key_context& keys, int code)
{
    display_step_other_model(code);
}
