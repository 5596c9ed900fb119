// A channel entry of the sound manager: the cached buffer bound to it and the settings every
// play on it gets. The entries keep their settings between plays.
#pragma once

#include <cstdint>

#include "platform/audio/sound_buffer.h"

struct dynamic;

// Longest follow-up name an entry holds; a longer one is cut.
inline constexpr int sound_follow_up_size = 32;

struct SoundChannel {
    platform::sndBuffer* buffer = nullptr;  // belongs to the manager's cache
    uint8_t loop = 0;
    const dynamic* source = nullptr;  // the object the sound comes from, null for none
    int playing = 0;
    char follow_up[sound_follow_up_size] = {};  // started here when the current sound ends
    float volume = 0.0f;
    float pan = 0.0f;
    // This entry's play of the buffer: another entry may play the same buffer meanwhile.
    platform::sndChannel play;

    SoundChannel() = default;
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;
};

// Binds the buffer and plays it with the entry's loop, volume and pan; 1 when started, else 0
// (a null buffer or a failed play leaves the entry without one).
int sound_channel_start(SoundChannel& channel, platform::sndBuffer* buffer);
// Stops the bound buffer's play; the buffer stays bound. Returns 0.
int sound_channel_stop(SoundChannel& channel);
// Stores the setting and applies it to the sound that plays there now.
void sound_channel_set_volume(SoundChannel& channel, float volume);
void sound_channel_set_pan(SoundChannel& channel, float pan);
// True while the bound sound plays; a sound that has ended gives way to the pending follow-up,
// which then counts as playing.
bool sound_channel_is_playing(SoundChannel& channel);
// The bound buffer with this entry's play as its latest, or null.
platform::sndBuffer* sound_channel_buffer(SoundChannel& channel);
// Keeps the follow-up name, cut to fit; null or "" for none.
void sound_channel_set_follow_up(SoundChannel& channel, const char* name);
// Places the bound sound relative to the listener: at the source in the camera's view, or for
// the player's loops in the cockpit on the side the view looks to. Returns 0.
int sound_channel_update_3d(SoundChannel& channel);
