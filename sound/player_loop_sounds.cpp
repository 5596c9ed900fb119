#include "sound/player_loop_sounds.h"

#include <strings.h>

#include "core/class_registry.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/weapon_records.h"
#include "sound/frame_sound.h"
#include "sound/sound_manager.h"

LoopSoundState loop_sound_state;

namespace {

constexpr float engine_loop_volume = 0.8f;
constexpr float player_loop_volume = 1.0f;
// craft_control.transit_flags: the person breathes from the suit's air supply.
constexpr uint8_t loop_breathing_air = 0x80;

enum LoopKind : int { loop_none = 0, loop_thrust = 1, loop_gun = 2 };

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

int loop_object_type(const dynamic& craft)
{
    return craft.objdef != nullptr ? craft.objdef->type : 0;
}

LoopSoundState loop_state_of(const dynamic& craft, const craft_control& control)
{
    LoopSoundState state;
    if (control.is_person != 0)
        state.kind = craft.jetpack_state != 0 ? loop_thrust : loop_none;
    else
        state.kind = (control.accelerating | control.decelerating) != 0 && control.is_atv == 0 ? loop_thrust : loop_none;
    if (craft.guns != nullptr && craft.guns[0].beam_ms != 0)
        state.kind = loop_gun;
    if (control.is_person != 0)
        state.engine = (control.transit_flags & loop_breathing_air) != 0 ? 1 : 0;
    else
        state.engine = control.engine_on;
    state.slot = craft.slot;
    state.surface = craft.region != nullptr ? craft.region->surface_kind : 0;
    return state;
}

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

// Starts the named sound looping on the entry, following the craft; nothing when it does not load.
void loop_start(SoundChannel& channel, const char* name, dynamic* craft, float volume)
{
    platform::sndBuffer* const buffer = sound_manager->getBuffer(name, nullptr, true);
    if (buffer == nullptr)
        return;
    channel.loop = 1;
    sound_channel_set_volume(channel, volume);
    channel.source = craft;
    sound_channel_start(channel, buffer);
}

// The thrust, jetpack or gun loop: a change of kind stops the old loop for a frame first.
void update_player_loop(dynamic* craft, const craft_control& control, int kind)
{
    SoundChannel& channel = sound_manager->channels[sound_entry_player_loop];
    if (sound_channel_is_playing(channel) && kind != loop_sound_state.kind) {
        sound_channel_stop(channel);
        loop_sound_state.kind = loop_none;
        return;
    }
    if (kind != loop_none) {
        if (channel.buffer != nullptr)
            sound_channel_stop(channel);
        const char* const name = kind == loop_gun
            ? "TURRET1.WAV"
            : (control.is_person != 0 ? "JETPACK_ON.WAV" : "CC_ENGINE_ON1.WAV");
        loop_start(channel, name, craft, player_loop_volume);
    }
    loop_sound_state.kind = kind;
}

}  // namespace

void forget_loop_sound_state()
{
    loop_sound_state = LoopSoundState{};
}

void update_player_loop_sounds(dynamic* player)
{
    if (sfx_enabled == 0 || player == nullptr)
        return;
    const craft_control* const control = craft_control_of(player);
    if (control == nullptr)
        return;
    const LoopSoundState now = loop_state_of(*player, *control);
    LoopSoundState& stored = loop_sound_state;
    if (now.kind == stored.kind && now.engine == stored.engine && now.slot == stored.slot
        && now.surface == stored.surface)
        return;
    SoundChannel& engine = sound_manager->channels[sound_entry_engine];
    if (now.slot != stored.slot) {
        stored.kind = loop_none;
        stored.engine = 0;
        sound_channel_stop(engine);
        sound_channel_stop(sound_manager->channels[sound_entry_player_loop]);
    }
    update_player_loop(player, *control, now.kind);
    if (now.engine == stored.engine && now.slot == stored.slot && now.surface == stored.surface)
        return;
    // The new engine loop starts in the next frame.
    if (sound_channel_is_playing(engine)) {
        sound_channel_stop(engine);
        return;
    }
    if (now.engine != 0)
        loop_start(engine, engine_sound(*player, *control, now.surface), player, engine_loop_volume);
    stored.engine = now.engine;
    stored.slot = now.slot;
    stored.surface = now.surface;
}
