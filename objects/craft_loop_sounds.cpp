/*
 * Reduces the state of the player's craft to a LoopSoundState and two sound names, one for the
 * thrust, jetpack or gun loop and one for the engine or breathing loop, then hands them to
 * play_player_loops. The state is built first because both names depend on it: the kind picks the
 * first and the surface helps pick the second. Nothing is remembered here between calls, and both
 * names are picked even when the kind is loop_kind_none or the engine field is 0.
 */
#include "objects/craft_loop_sounds.h"

#include <strings.h>

#include "core/class_registry.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/weapon_records.h"
#include "sound/player_loop_sounds.h"
#include "sound/sound_manager.h"

namespace {

// craft_control.transit_flags: the person breathes from the suit's air supply.
constexpr uint8_t loop_breathing_air = 0x80;

struct NavalEngine {
    const char* class_name;
    const char* sound;
};

constexpr NavalEngine naval_engines[] = {
    {"NAVALGUNBOAT", "NAVAL_ENGINE_ON1.WAV"},
    {"NAVAL_LCRAFT1", "NAVAL_ENGINE_ON1.WAV"},
    {"NAVAL_LCRAFT2", "NAVAL_ENGINE_ON1.WAV"},
    {"NAVAL_LCRAFT3", "NAVAL_ENGINE_ON2.WAV"},
    {"NAVALASSAULT", "NAVAL_ENGINE_ON2.WAV"},
};

// Type 0 stands in for a craft without an object definition, so callers need no null test.
int loop_object_type(const dynamic& craft)
{
    return craft.objdef != nullptr ? craft.objdef->type : 0;
}

LoopSoundState loop_state_of(const dynamic& craft, const craft_control& control)
{
    // For a person the thrust kind means a working jetpack and the engine field means breathing
    // suit air. For a vehicle they mean speeding up or slowing down and a running engine; a ground
    // vehicle gets no thrust kind.
    LoopSoundState state;
    if (control.is_person != 0)
        state.kind = craft.jetpack_state != 0 ? loop_kind_thrust : loop_kind_none;
    else
        state.kind = (control.accelerating | control.decelerating) != 0 && control.is_atv == 0 ? loop_kind_thrust : loop_kind_none;
    // A firing beam replaces the thrust kind set above, so the gun loop wins when both apply.
    if (craft.guns != nullptr && craft.guns[0].beam_ms != 0)
        state.kind = loop_kind_gun;
    if (control.is_person != 0)
        state.engine = (control.transit_flags & loop_breathing_air) != 0 ? 1 : 0;
    else
        state.engine = control.engine_on;
    state.slot = craft.slot;
    // Without a region the surface is 0, which engine_sound treats as space.
    state.surface = craft.region != nullptr ? craft.region->surface_kind : 0;
    return state;
}

// Class names are matched without regard to case; a craft with no class or an unlisted one gets
// the last sound.
const char* naval_engine_sound(const dynamic& craft)
{
    const char* const name = craft.class_ref != nullptr ? craft.class_ref->name : nullptr;
    for (const NavalEngine& engine : naval_engines) {
        if (name != nullptr && strcasecmp(name, engine.class_name) == 0)
            return engine.sound;
    }
    return "NAVAL_ENGINE_ON4.WAV";
}

const char* engine_sound(const dynamic& craft, const craft_control& control, int surface)
{
    // The command craft, persons and ground vehicles are settled before the surface is looked at,
    // so it matters just for the craft that remain.
    if (control.is_command_craft != 0)
        return "CC_ENGINE_ON1.WAV";
    if (control.is_person != 0) {
        const bool in_water = craft.move_mode == MOVE_SUNK || craft.move_mode == MOVE_FLOATING
            || craft.move_mode == MOVE_ON_SEABED;
        return in_water ? "PLAYER_O2_REBREATHER2.WAV" : "PLAYER_O2_REBREATHER.WAV";
    }
    const int type = loop_object_type(craft);
    if (control.is_atv != 0)
        return type == OBJTYPE_NAVAL ? naval_engine_sound(craft) : "VEHICLE_ENGINE_ON2.WAV";
    if (surface == 0)
        return "FIGHTER_ENGINE_ON_SPACE1.WAV";
    if (type == OBJTYPE_FIGHTER)
        return "FIGHTER_ENGINE_ON_PLANET1.WAV";
    if (type == OBJTYPE_CLOSEAIR)
        return "FIGHTER_ENGINE_ON_PLANET2.WAV";
    return "CC_ENGINE_ON1.WAV";
}

// The thrust, jetpack or gun loop of the kind.
const char* player_loop_sound(int kind, const craft_control& control)
{
    if (kind == loop_kind_gun)
        return "TURRET1.WAV";
    return control.is_person != 0 ? "JETPACK_ON.WAV" : "CC_ENGINE_ON1.WAV";
}

}  // namespace

void update_player_loop_sounds(dynamic* player)
{
    if (sfx_enabled == 0 || player == nullptr)
        return;
    const craft_control* const control = craft_control_of(player);
    // Returning here skips play_player_loops, so this call leaves the loops as they are.
    if (control == nullptr)
        return;
    const LoopSoundState now = loop_state_of(*player, *control);
    play_player_loops(now, player, player_loop_sound(now.kind, *control), engine_sound(*player, *control, now.surface));
}
