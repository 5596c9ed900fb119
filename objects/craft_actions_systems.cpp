/*
 * Switches the cloak, engines, reactor and weapons of a craft. The engines need fuel and a running
 * reactor; cloak and reactor can be switched here on the command craft only. reactor_stop first
 * takes down the shields, engines, tow and cloak through their own methods. Start and stop calls
 * for engines and reactor return at once, without a sound, when the wanted state already holds.
 */
#include <cstdint>

#include "core/asset_manager.h"
#include "objects/display_levels.h"
#include "objects/craft_actions.h"
#include "objects/craft_slots.h"
#include "objects/craft_voices.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"

namespace {

constexpr int systems_fuel_item = 71;
constexpr int systems_cloak_item = 58;
constexpr int systems_cloak_system = 20;
constexpr int systems_cloak_consumer = 13;
constexpr int systems_cloak_power_level = 10;
constexpr int systems_engine_consumer = 3;
constexpr int16_t systems_engine_least_power = 5;
constexpr int16_t systems_reactor_output = 100;
constexpr int systems_engine_display_levels = 10;
constexpr int systems_reactor_display_levels = 64;
constexpr int systems_weapons_officer = 8;
constexpr int systems_ship_officer = 1;
constexpr int systems_voice_ms = 500;

// dynamic.cloak
constexpr int32_t systems_cloak_off = 0;
constexpr int32_t systems_cloak_fading_out = 1;
constexpr int32_t systems_cloak_on = 2;
constexpr int32_t systems_cloak_fading_in = 3;

// A craft fading in no longer counts as cloaking, so a second disengage order does nothing.
bool systems_cloaking(const dynamic& craft)
{
    return craft.cloak == systems_cloak_fading_out || craft.cloak == systems_cloak_on;
}

// The command craft runs on the ship's fuel stores, or on its own reserve when they are empty.
bool systems_command_fuel(const craft_control& control)
{
    return gamer != nullptr && (gamer->itemCount(systems_fuel_item) > 0 || control.fuel > 0);
}

bool systems_engines_may_start(dynamic& craft, const craft_control& control)
{
    // The command craft needs engine power of at least 5 and fuel from the stores or its reserve,
    // and must not be stranded.
    if (control.is_command_craft != 0) {
        return gamer != nullptr && gamer->powerFor(systems_engine_consumer) >= systems_engine_least_power &&
               systems_command_fuel(control) && !craft.is_stranded();
    }
    // A shuttle may start on the ground where other craft are stranded.
    return control.fuel > 0 && (control.is_shuttle != 0 || !craft.is_stranded());
}

// Null stands both for a craft without controls and for one that is not the command craft, so
// callers need a single test.
craft_control* systems_command_control(dynamic* craft)
{
    craft_control* const control = craft_control_of(craft);
    return control != nullptr && control->is_command_craft != 0 ? control : nullptr;
}

}  // namespace

void dynamic::cloak_engage()
{
    const craft_control* const control = systems_command_control(this);
    const AssetClass* const asset = player_asset_class();
    if (control == nullptr || anomaly != nullptr || gamer == nullptr || asset == nullptr ||
        !asset->hasSystem(systems_cloak_system))
        return;
    if (!power_available(systems_cloak_consumer, systems_cloak_power_level)) {
        crew_show(systems_ship_officer, "MAINLOOP_NO_CLOAK_POWER", systems_voice_ms);
        return;
    }
    // One cloak item in the stores or some cloak time left is enough; the officer refuses only
    // when both are used up.
    if (gamer->itemCount(systems_cloak_item) == 0 && control->cloak_time_ms <= 0) {
        crew_say(systems_ship_officer, "DVV97CCE", 1000);
        return;
    }
    // Already fading out or cloaked, the craft gets no second acknowledgement. The power and
    // supply checks above still come first and can answer in that state.
    if (cloak != systems_cloak_off && cloak != systems_cloak_fading_in)
        return;
    // A craft fading in stays fading in; the officer acknowledges either way.
    if (cloak == systems_cloak_off)
        cloak_begin();
    crew_say(systems_weapons_officer, "DVV87CTO", systems_voice_ms);
}

void dynamic::cloak_disengage()
{
    if (systems_command_control(this) == nullptr || !systems_cloaking(*this))
        return;
    crew_say(systems_weapons_officer, "DVV87DTO", systems_voice_ms);
    // cloak_end decides whether the craft fades back or shows at once, as it does inside an
    // anomaly.
    cloak_end();
}

void dynamic::engines_stop()
{
    craft_control* const control = craft_control_of(this);
    if (control == nullptr || control->engine_on == 0)
        return;
    control->engine_on = 0;
    craft_sound(*this, control->is_command_craft != 0 ? "CC_ENGINE_STOP.WAV" : "FIGHTER_ENGINE_STOP.WAV");
    // The throttle goes to zero with the engines, so a restart does not pick up the old speed
    // setting.
    control->throttle = 0;
    effects_stop();
}

void dynamic::engines_start()
{
    craft_control* const control = craft_control_of(this);
    // Every kind of craft needs reactor_on here, although reactor_start and reactor_stop serve
    // only the command craft.
    if (control == nullptr || !systems_engines_may_start(*this, *control) || control->engine_on != 0 ||
        control->reactor_on == 0)
        return;
    control->engine_on = 1;
    randomize_display_levels(slot, systems_engine_display_levels);
    craft_sound(*this, control->is_command_craft != 0 ? "CC_ENGINE_START.WAV" : "FIGHTER_ENGINE_START.WAV");
    effects_start();
}

// Everything that runs on the reactor goes down before it.
void dynamic::reactor_stop()
{
    craft_control* const control = systems_command_control(this);
    if (control == nullptr || control->reactor_on == 0)
        return;
    coll_flags = static_cast<uint8_t>(coll_flags & ~COLL_COUNTERMEASURES);
    // Each of these calls makes its own checks and does nothing when its system is already down.
    // The tow also stays if the craft is in an anomaly.
    shields_down();
    engines_stop();
    tractor_release();
    cloak_disengage();
    // Cleared after the others have gone down; from here on engines_start refuses until the
    // reactor runs again.
    control->reactor_on = 0;
    if (gamer != nullptr)
        gamer->reactorOutput = 0;
    craft_sound(*this, "CC_REACTOR_STOP.WAV");
}

void dynamic::reactor_start()
{
    craft_control* const control = systems_command_control(this);
    // systems_command_fuel fails without a player record, so gamer needs no test of its own below.
    // The craft must also be deployed with state 1, not just present.
    if (control == nullptr || is_stranded() || control->deploy_state != 1 || !systems_command_fuel(*control) ||
        control->reactor_on != 0)
        return;
    control->reactor_on = 1;
    gamer->reactorOutput = systems_reactor_output;
    craft_sound(*this, "CC_REACTOR_START.WAV");
    randomize_display_levels(slot, systems_reactor_display_levels);
}

bool player_reactor_stop()
{
    if (player_craft != nullptr)
        player_craft->reactor_stop();
    // The answer is true even when there is no craft or its reactor was already off.
    return true;
}

void dynamic::arm_weapons()
{
    craft_control* const control = craft_control_of(this);
    if (control == nullptr || control->weapons_armed != 0)
        return;
    control->weapons_armed = 1;
    // Other craft are armed without a word.
    if (control->is_command_craft != 0)
        crew_say(systems_weapons_officer, "DVV87MTO", systems_voice_ms);
}

// Fighters, ground vehicles and the command craft stay armed on the ground; the player's
// designations of the command craft are dropped.
void dynamic::disarm_weapons()
{
    craft_control* const control = craft_control_of(this);
    if (control == nullptr || control->weapons_armed == 0)
        return;
    // Craft of other kinds, such as shuttles, really lose their armed state here; for the three
    // kinds named, the flag stays set.
    if (control->is_atv == 0 && control->is_fighter == 0 && control->is_command_craft == 0)
        control->weapons_armed = 0;
    // Only fighters and the command craft go on to the designations; ground vehicles and shuttles
    // are finished.
    if (control->is_fighter == 0 && control->is_command_craft == 0)
        return;
    // Looks at the player's craft, not at this one, and gives null unless the player is in the
    // command craft.
    const craft_control* const player = systems_command_control(player_craft);
    if (player == nullptr || player->mtd_states == nullptr)
        return;
    // Starts at 1, so the first state survives disarming; player_hyperjump is what resets that
    // one.
    for (int k = 1; k < mtd_states_command_craft; ++k)
        mtd_state_reset(player->mtd_states[k]);
}
