/*
 * Passes per-frame and one-off sound requests on to the sound manager and device. sfx_enabled
 * guards each use of sound_manager, while music still advances and sound_stop_all still forgets
 * the loop state with effects off.
 */
#include "sound/frame_sound.h"

#include "sound/game_sound.h"
#include "sound/player_loop_sounds.h"
#include "sound/sound_manager.h"
#include "sound/sound_sources.h"

void play_sound(const char* name, const char* follow_up, const dynamic* source, float pan, float volume,
    float loudness)
{
    if (sfx_enabled != 0)
        sound_manager->play(name, follow_up, source, pan, volume, loudness);
}

void sound_stop_all()
{
    forget_loop_sound_state();
    if (sfx_enabled != 0)
        sound_manager->stopAll();
}

void sound_mute_all()
{
    if (sfx_enabled == 0)
        return;
    // Channels keep playing at volume 0; nothing is stopped here.
    for (SoundChannel& channel : sound_manager->channels) {
        if (sound_channel_is_playing(channel))
            sound_channel_set_volume(channel, 0.0f);
    }
    forget_loop_sound_state();
}

void sound_update()
{
    update_music();
    if (sfx_enabled == 0)
        return;
    const dynamic* const listener = sound_source_links.listener();
    // Without a listener the velocity is set to zero, so that the last one's does not linger.
    listener_velocity = listener != nullptr ? sound_source_links.source(listener).velocity : platform::sndVector{};
    sound_manager->update();
    // The placed sounds are already relative to the camera.
    sound_device->setListenerPosition({0.0f, 0.0f, 0.0f});
    sound_device->setListenerOrientation({0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    sound_device->update();
}
