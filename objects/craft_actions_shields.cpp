/*
 * Sets the shields of a craft and works the tractor beam of the command craft and the shuttles.
 * The two are tied together: a shield setting above zero releases the tow, and engaging the beam
 * takes the shields down. All of it works on the control record from craft_control_of, and objects
 * without one are left alone.
 */
#include <algorithm>
#include <cstdint>

#include "core/asset_manager.h"
#include "core/fixed_math.h"
#include "objects/craft_actions.h"
#include "objects/craft_slots.h"
#include "objects/craft_systems.h"
#include "objects/craft_voices.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "ship/ship_systems.h"
#include "sound/frame_sound.h"
#include "world/contact_list.h"

namespace {

constexpr int shields_consumer = 8;
// The weapons officer reports shields and beam.
constexpr int shields_speaker = 8;
constexpr int shields_voice_ms = 500;

constexpr int tractor_fuel_item = 71;
constexpr int tractor_command_system = 29;
constexpr int tractor_shuttle_system = 10;
constexpr int tractor_consumer = 17;
constexpr int tractor_power_level = 5;
constexpr int tractor_least_level = 20;
// What a tow does when it delivers: report and hold.
constexpr int16_t tractor_delivery_param = 0;
constexpr int16_t tractor_delivery_param2 = 4;

// With a maximum of 400 and a setting of 100, mode 0 at 50 percent gives 200, mode 1 gives 200 and
// mode 3 gives 0. The quarter steps stop at the ends, so mode 1 takes 350 to 400. Mode 0 applies
// no limit: the caller keeps percent within 0 to 100. An unknown mode changes nothing.
int16_t shield_setting_for(int mode, int16_t setting, int32_t maximum, int percent)
{
    switch (mode) {
    case 0: return static_cast<int16_t>(muldiv(maximum, percent, 100));
    case 1: return static_cast<int16_t>(std::min(setting + maximum / 4, maximum));
    case 2: return static_cast<int16_t>(maximum);
    case 3: return static_cast<int16_t>(std::max(setting - maximum / 4, 0));
    case 4: return 0;
    default: return setting;
    }
}

// The weapons officer tells the player of a changed setting of the command craft's shields.
void shields_report(int16_t before, int16_t after)
{
    if (after == 0)
        crew_say(shields_speaker, "DVV87GTO", shields_voice_ms);
    else if (before == 0)
        crew_say(shields_speaker, "DVV87FTO", shields_voice_ms);
    else
        crew_say(shields_speaker, "DVV87HTO", shields_voice_ms);
}

void shields_apply(dynamic& craft, craft_control& control, int mode, int percent)
{
    const bool command = control.is_command_craft != 0;
    // Without power for the shields the command craft's setting stays frozen, for lowering as well
    // as raising.
    if (command && (gamer == nullptr || gamer->powerFor(shields_consumer) == 0))
        return;
    const int16_t before = control.shield_setting;
    control.shield_setting = shield_setting_for(mode, before, craft.shield_max, percent);
    // Shields and the tractor beam exclude each other.
    if (control.shield_setting != 0)
        craft.tractor_release();
    // A request that leaves the setting where it was, such as raising full shields, passes without
    // a report.
    if (command && &craft == player_craft && control.shield_setting != before)
        shields_report(before, control.shield_setting);
}

bool tractor_kind(const craft_control& control)
{
    return control.is_command_craft != 0 || control.is_shuttle != 0;
}

// The beam's level from the command craft's system, or -1 when it cannot be engaged at all.
int tractor_command_level(dynamic& craft, const craft_control& control)
{
    // The command craft is judged by the player's asset class, a shuttle by its own.
    const AssetClass* const asset = player_asset_class();
    if (gamer == nullptr || craft.is_stranded() || asset == nullptr || !asset->hasSystem(tractor_command_system))
        return -1;
    // Either source is enough: the item in the ship's stores or the craft's own fuel.
    if (gamer->itemCount(tractor_fuel_item) == 0 && control.fuel < 1)
        return -1;
    const int level = ship_system_health(gamer->systems[tractor_command_system]);
    // Missing power gives -1, which ends the attempt silently; a low level leads to the damage
    // message instead.
    return craft.power_available(tractor_consumer, tractor_power_level) ? level : -1;
}

int tractor_shuttle_level(const dynamic& craft)
{
    const AssetClass* const own = craft.asset_class();
    if (own == nullptr || !own->hasSystem(tractor_shuttle_system))
        return -1;
    int count = 0;
    const ship_system* const systems = craft_systems_of(craft.slot, count);
    // A missing or too short system table counts as health 0, so the shuttle gets the damage
    // message rather than silence.
    return systems != nullptr && tractor_shuttle_system < count ? ship_system_health(systems[tractor_shuttle_system]) : 0;
}

}  // namespace

void dynamic::shields_down()
{
    craft_control* const control = craft_control_of(this);
    if (control == nullptr || (control->shield_reserve == 0 && control->shield_setting == 0))
        return;
    // The reserve goes as well, whereas a level of 0 through shields_apply clears only the
    // setting.
    control->shield_reserve = 0;
    control->shield_setting = 0;
    if (this == player_craft) {
        queue_sound("DVV15.WAV", 1000);
        queue_sound("DVV29.WAV", 1000);
    }
}

void dynamic::set_shield_level(int mode, int percent)
{
    craft_control* const control = craft_control_of(this);
    // A craft with a maximum of 0 has no shields to set.
    if (control != nullptr && shield_max != 0)
        shields_apply(*this, *control, mode, percent);
}

void set_player_shield_level(int mode, int percent)
{
    if (craft_control* const control = craft_control_of(player_craft))
        shields_apply(*player_craft, *control, mode, percent);
}

void dynamic::tractor_engage()
{
    craft_control* const control = craft_control_of(this);
    if (control == nullptr || !tractor_kind(*control) || control->target == nullptr)
        return;
    order_param = tractor_delivery_param;
    order_param2 = tractor_delivery_param2;
    const int level = control->is_command_craft != 0 ? tractor_command_level(*this, *control) : tractor_shuttle_level(*this);
    if (level < 0)
        return;
    // Levels 0 to 19 count as damaged; 20 is enough.
    if (level < tractor_least_level) {
        crew_show(0, "MAINLOOP_TRACTOR_DAMAGED", 1000);
        return;
    }
    dynamic* const load = control->target;
    if ((load->flags & DYN_FLAG_LIVE) == 0)
        return;
    towing = load;
    // Writes the setting directly instead of going through shields_apply, and so does not touch
    // the tow just taken.
    shields_down();
    contact_refresh_colour(load);
}

void dynamic::tractor_release()
{
    const craft_control* const control = craft_control_of(this);
    // During an anomaly the load stays on the beam, even when shields are raised.
    if (control == nullptr || !tractor_kind(*control) || towing == nullptr || anomaly != nullptr)
        return;
    dynamic* const load = towing;
    // Both ends of the link are cut before the contact's colour is refreshed; the local pointer
    // keeps the load reachable for that.
    load->towed_by = nullptr;
    towing = nullptr;
    contact_refresh_colour(load);
    crew_say(shields_speaker, "DVV88ITO", shields_voice_ms);
}
