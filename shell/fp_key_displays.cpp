/*
 * Lets the on-foot keys work the displays of the raised device. Every action asks
 * die_shows_displays first and changes nothing unless the device is up in its display mode. Past
 * that gate they change the same craft_control fields as the flight keys, calling the flight
 * action where there is one, and the focus and page held there decide what a stepping key changes.
 */
#include <cstdint>
#include <iterator>

#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/radar_selection.h"
#include "shell/flight_key_actions.h"
#include "shell/flight_key_rows.h"
#include "shell/fp_key_rows.h"

namespace {

constexpr int fp_displays_scale_space = 26;
constexpr int fp_displays_scale_surface = 19;

// Whether "," and "." walk the contacts: the contact page of either display.
bool fp_displays_on_contacts(const craft_control& control)
{
    return control.mfd_focus == 0 || (control.mfd_focus == 1 && control.mfd2_page == 0) ||
           (control.mfd_focus == 2 && control.mfd1_page == 1);
}

}  // namespace

void fp_key_clear_target(flight_key_context& keys, int code)
{
    if (die_shows_displays(keys.craft))
        key_clear_target(keys, code);
}

void fp_key_first_focus(flight_key_context& keys, int code)
{
    if (!die_shows_displays(keys.craft))
        return;
    // As in flight, but the key does not switch the display on.
    const uint8_t shown = keys.control.mfd_toggle_b;
    key_second_focus(keys, code);
    keys.control.mfd_toggle_b = shown;
}

void fp_key_second_display(flight_key_context& keys, int code)
{
    if (!die_shows_displays(keys.craft))
        return;
    // As N in flight, but the key does not switch the display on.
    const uint8_t shown = keys.control.mfd2_on;
    // The fixed 49 replaces the incoming code, so the rows for 49 and 50 do the same.
    key_second_display(keys, 49);
    keys.control.mfd2_on = shown;
}

void fp_key_display_step(flight_key_context& keys, int code)
{
    if (!die_shows_displays(keys.craft))
        return;
    craft_control& control = keys.control;
    // Contacts are tested first, so page 1 under focus 2 selects a target instead of stepping its
    // mode byte. A page beyond mode_bytes_b does nothing.
    if (fp_displays_on_contacts(control)) {
        radar_select_target(code == 51 ? 1 : 2);
    } else if (control.mfd_focus == 2 && control.mfd1_page < std::size(control.mode_bytes_b)) {
        uint8_t& value = control.mode_bytes_b[control.mfd1_page];
        // The byte wraps: code 51 at 0 stores 255.
        value = static_cast<uint8_t>(value + (code == 51 ? -1 : 1));
    }
}

void fp_key_map_scale_full(flight_key_context& keys, int code)
{
    if (die_shows_displays(keys.craft))
        keys.control.map_scale = craft_on_surface(&keys.craft) ? fp_displays_scale_surface : fp_displays_scale_space;
}
