#include "sound/player_loop_sounds.h"

#include "sound/sound_manager.h"

LoopSoundState loop_sound_state;

namespace {

constexpr float engine_loop_volume = 0.8f;
constexpr float player_loop_volume = 1.0f;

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
void update_player_loop(dynamic* craft, int kind, const char* name)
{
    SoundChannel& channel = sound_manager->channels[sound_entry_player_loop];
    if (sound_channel_is_playing(channel) && kind != loop_sound_state.kind) {
        sound_channel_stop(channel);
        loop_sound_state.kind = loop_kind_none;
        return;
    }
    if (kind != loop_kind_none) {
        if (channel.buffer != nullptr)
            sound_channel_stop(channel);
        loop_start(channel, name, craft, player_loop_volume);
    }
    loop_sound_state.kind = kind;
}

}  // namespace

void forget_loop_sound_state()
{
    loop_sound_state = LoopSoundState{};
}

void play_player_loops(const LoopSoundState& now, dynamic* craft, const char* loop_name, const char* engine_name)
{
    LoopSoundState& stored = loop_sound_state;
    if (now.kind == stored.kind && now.engine == stored.engine && now.slot == stored.slot
        && now.surface == stored.surface)
        return;
    SoundChannel& engine = sound_manager->channels[sound_entry_engine];
    if (now.slot != stored.slot) {
        stored.kind = loop_kind_none;
        stored.engine = 0;
        sound_channel_stop(engine);
        sound_channel_stop(sound_manager->channels[sound_entry_player_loop]);
    }
    update_player_loop(craft, now.kind, loop_name);
    if (now.engine == stored.engine && now.slot == stored.slot && now.surface == stored.surface)
        return;
    // The new engine loop starts in the next frame.
    if (sound_channel_is_playing(engine)) {
        sound_channel_stop(engine);
        return;
    }
    if (now.engine != 0)
        loop_start(engine, engine_name, craft, engine_loop_volume);
    stored.engine = now.engine;
    stored.slot = now.slot;
    stored.surface = now.surface;
}
