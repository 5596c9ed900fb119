#include "sound/object_sounds.h"

#include <cstddef>

#include "core/random.h"
#include "objects/recorded_calls.h"
#include "sound/frame_sound.h"

namespace {

constexpr float weapon_sound_volume = 0.655f;
constexpr int weapon_sound_loudness = 60;
// Names live as long as the program: the sound layer may keep them.
constexpr const char* gun_sound_names[] = {"gun0.wav", "gun1.wav", "gun2.wav", "gun3.wav", "gun4.wav"};
constexpr const char* turret_sound_names[] = {"turret0.wav", "turret1.wav", "turret2.wav", "turret3.wav"};

template <size_t N>
void play_weapon_variant(const dynamic* source, const char* const (&names)[N])
{
    play_sound(names[game_rand() % static_cast<int>(N)], nullptr, source, 0, weapon_sound_volume,
               weapon_sound_loudness);
}

}  // namespace

// TODO(stand-in): the sound channels that follow objects are not built yet; the call is recorded.
void play_object_sound(const dynamic* source, const char* name)
{
    record_call({.what = "play_object_sound", .object = source, .reason = name});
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
