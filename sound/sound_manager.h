// The sound manager: effects loaded once into a cache by name, the channel entries the game's
// sound calls address by number, the queued voices and the ship chatter.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/sound_buffer.h"
#include "sound/sound_channel.h"

struct dynamic;

// The entries with fixed roles.
enum SoundEntry : int {
    sound_entry_voice = 0,
    sound_entry_chatter = 1,
    sound_entry_object = 2,
    sound_entry_engine = 3,
    sound_entry_player_loop = 4,
    sound_entry_wind = 5,
    sound_entry_rain = 6,
    sound_entry_effect = 7,
};
// Entries below this hold sounds the device may not take for a new one-shot.
inline constexpr int sound_kept_entries = 7;
// Fall-off distances of a 3-D sound unless its loudness says otherwise.
inline constexpr float sound_default_min_distance = 1000.0f;
inline constexpr float sound_default_max_distance = 10000.0f;

class SoundManager {
public:
    static constexpr int channel_count = 100;

    // Builds the music play list; the sound device must exist.
    SoundManager();
    // Clears sfx_enabled; the entries stop their sounds before the cache lets them go.
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The cached buffer of that name (any letter case, of whatever kind it was made), else a new
    // one, 3-D when asked; null when the file gives no sound. Stored through out when not null.
    platform::sndBuffer* getBuffer(const char* name, platform::sndBuffer** out, bool is3d);
    // The entry of one-shots; -1 while effects are off.
    int effectChannel() const;
    // Plays the named sound on the entry from the object; the distances go to a placed sound.
    void playOnChannel(SoundChannel* channel, const char* name, const dynamic* source, bool is3d,
        float min_distance, float max_distance);
    // A one-shot on the effect entry; loudness 0 keeps the default distances.
    void play(const char* name, const char* follow_up, const dynamic* source, float pan, float volume,
        float loudness);
    // Once per frame: the voice queue, the chatter and the placing of the sounds in the world.
    void update();
    // The object's sounds play on where they are, no longer following it.
    void forgetObject(const dynamic* object);
    void stopAll();

    // The entry's number.
    int indexOf(const SoundChannel& channel) const { return int(&channel - channels); }

    // Declared after the cache, so the entries are destroyed (and stop) first.
    std::vector<std::unique_ptr<platform::sndBuffer>> cache;  // oldest first
    SoundChannel channels[channel_count];

private:
    void updateVoices();
    void updateChatter();
};

// The one manager while sound effects are on; null before sound_init.
extern std::unique_ptr<SoundManager> sound_manager;
// Sound effects on: the setting SoundFX is on and a manager exists.
extern int sfx_enabled;
// The velocity of the player's craft, taken each frame; the velocities of placed sounds are
// relative to it.
extern platform::sndVector listener_velocity;
