/*
 * Keeps the wind and rain loops running on their own entries, where repeated calls change only the
 * volume as long as the loop plays and the volume is positive.
 */
#include "sound/weather_sounds.h"

#include "sound/sound_manager.h"

namespace {

void weather_loop(int entry, const char* name, float volume)
{
    if (sfx_enabled == 0)
        return;
    SoundChannel& channel = sound_manager->channels[entry];
    if (volume <= 0.0f)
        sound_channel_stop(channel);
    // Must be set before playOnChannel, since the start reads the loop flag from the entry.
    channel.loop = 1;
    sound_channel_set_volume(channel, volume);
    if (!sound_channel_is_playing(channel))
        sound_manager->playOnChannel(&channel, name, nullptr, false, sound_default_min_distance,
            sound_default_max_distance);
}

}  // namespace

void play_wind_sound(float volume)
{
    weather_loop(sound_entry_wind, "WIND_HEAVY.WAV", volume);
}

void play_rain_sound(float volume)
{
    weather_loop(sound_entry_rain, "RAIN.WAV", volume);
}
