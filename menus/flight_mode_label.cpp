/*
 * Finds the flight-mode word by first match, so the order of the tests is the priority: a towed
 * craft reads " TOWED " even with its engine off. Surface words come before the landing gear or
 * stick mode, which are reached when none applies. The result is a string literal or null, so
 * callers must handle null and never free it.
 */
#include "menus/flight_mode_label.h"

#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/flight_modes.h"

namespace {

constexpr int flight_mode_joystick = 1;
constexpr int flight_mode_default_controller = 2;
constexpr uint8_t flight_mode_vtol = 1;
constexpr uint8_t flight_mode_taxi = 2;

// Both links must agree: a craft whose tower now tows something else does not count as towed.
bool flight_mode_towed(const dynamic& craft)
{
    return craft.towed_by != nullptr && craft.towed_by->towing == &craft;
}

// A surface craft's word: landing, rolling on the ground or afloat.
const char* flight_mode_surface(const dynamic& craft, bool ground_vehicle)
{
    if (!ground_vehicle && craft.ai_state == AI_STATE_LAND)
        return " LAND ";
    if (!ground_vehicle && craft.on_ground != 0)
        return " TAXI ";
    return craft.is_afloat() ? " FLOAT " : nullptr;
}

// A craft's landing gear: hovering or rolling, else nothing to say.
const char* flight_mode_gear(const craft_control* control)
{
    if (control == nullptr)
        return nullptr;
    if (control->landing_state == flight_mode_vtol)
        return " VTOL ";
    return control->landing_state == flight_mode_taxi ? " TAXI " : nullptr;
}

// " W" needs one of the two listed controllers and a nonzero iod_on or iod_mode; any other
// combination gives " C".
const char* flight_mode_ground_vehicle()
{
    const int controller = config_mgr.getController();
    if (controller != flight_mode_joystick && controller != flight_mode_default_controller)
        return " C";
    return iod_on != 0 || iod_mode != 0 ? " W" : " C";
}

}  // namespace

const char* flight_mode_label(const dynamic& craft)
{
    if (flight_mode_towed(craft))
        return " TOWED ";
    // A null control record skips the engine test.
    const craft_control* const control = craft_control_of(const_cast<dynamic*>(&craft));
    if (control != nullptr && control->engine_on == 0)
        return " OFF ";
    if (craft.anomaly != nullptr)
        return " H/S ";
    // The lift-off and touch-down countdown is a debugging aid only.
    if (debug_log != nullptr && craft.ground_timer != 0)
        return " A/L ";
    const bool ground_vehicle = craft.in_atv_slots();
    if (craft.region != nullptr && craft.region->surface_kind != 0) {
        if (const char* const word = flight_mode_surface(craft, ground_vehicle))
            return word;
    }
    return ground_vehicle ? flight_mode_ground_vehicle() : flight_mode_gear(control);
}
