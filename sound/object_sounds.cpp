/*
 * Plays the sounds of objects firing. Gun and turret shots pick a random name and go through
 * play_sound, while play_object_sound drives one fixed channel of the manager directly. With
 * effects off, both ways return before sound_manager is touched.
 */
#include "sound/object_sounds.h"

#include <cstddef>

#include "core/random.h"
#include "sound/frame_sound.h"
#include "sound/sound_manager.h"

namespace {

constexpr float weapon_sound_volume = 0.655f;
constexpr int weapon_sound_loudness = 60;
constexpr const char* gun_sound_names[] = {"gun0.wav", "gun1.wav", "gun2.wav", "gun3.wav", "gun4.wav"};
constexpr const char* turret_sound_names[] = {"turret0.wav", "turret1.wav", "turret2.wav", "turret3.wav"};

template <size_t N>
void play_weapon_variant(const dynamic* source, const char* const (&names)[N])
{
    // No draw from the game's random numbers while effects are off.
    if (sfx_enabled == 0)
        return;
    // N is the length of the name table, so the draw follows when names are added: with five gun
    // names a draw of 13 picks index 3, "gun3.wav".
    play_sound(names[game_rand() % static_cast<int>(N)], nullptr, source, 0, weapon_sound_volume,
               weapon_sound_loudness);
}

}  // namespace

void play_object_sound(const dynamic* source, const char* name)
{
    if (sfx_enabled == 0)
        return;
    SoundChannel& channel = sound_manager->channels[sound_entry_object];
    // Loop and volume belong to the channel, not to the sound, so they are set anew each time.
    channel.loop = 0;
    sound_channel_set_volume(channel, 1.0f);
    sound_manager->playOnChannel(&channel, name, source, true, sound_default_min_distance,
        sound_default_max_distance);
}

void play_gun_sound(const dynamic* source)
{
    play_weapon_variant(source, gun_sound_names);
}

void play_gun_sound_b(const dynamic* source)
{
    play_gun_sound(source);
}

void play_gun_sound_c(const dynamic* source)
{
    play_gun_sound(source);
}

void play_turret_sound(const dynamic* source)
{
    play_weapon_variant(source, turret_sound_names);
}
