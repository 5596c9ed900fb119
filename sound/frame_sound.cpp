#include "sound/frame_sound.h"

#include "objects/recorded_calls.h"
#include "sound/game_sound.h"

// TODO(stand-in): the sound manager is not built yet; effects are silent.
void play_sound(const char* name, const char* follow_up, const dynamic* source, int pan, float volume, int loudness)
{
    (void)name;
    (void)follow_up;
    (void)source;
    (void)pan;
    (void)volume;
    (void)loudness;
}

// TODO(stand-in): no sound queue yet; the request is only recorded, the voice as the reason
// (callers pass names that last).
void queue_sound(const char* name, int expiry_ms)
{
    record_call({"queue_sound", nullptr, nullptr, expiry_ms, name, {}});
}

// TODO(stand-in): effects are silent; there is nothing to stop.
void sound_stop_all()
{
}

// TODO(stand-in): no listener or sound manager yet; only the music and the device are updated.
void sound_update()
{
    update_music();
    sound_device_update();
}

// TODO(stand-in): no engine or gun loops yet.
void update_player_loop_sounds(const dynamic* player)
{
    (void)player;
}
