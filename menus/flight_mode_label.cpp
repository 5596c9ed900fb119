#include "menus/flight_mode_label.h"

#include "core/config_mgr.h"
#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/flight_modes.h"

namespace {

constexpr int flight_mode_joystick = 1;
constexpr int flight_mode_default_controller = 2;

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
    const craft_control* const control = craft_control_of(const_cast<dynamic*>(&craft));
    if (control != nullptr && control->engine_on == 0)
        return " OFF ";
    if (craft.anomaly != nullptr)
        return " H/S ";
    const bool ground_vehicle = craft.in_atv_slots();
    if (craft.region != nullptr && craft.region->surface_kind != 0) {
        if (const char* const word = flight_mode_surface(craft, ground_vehicle))
            return word;
    }
    return ground_vehicle ? flight_mode_ground_vehicle() : nullptr;
}
