/*
 * Restarts the sound system and remembers the settings it started with, so a later comparison
 * shows whether another restart is due.
 */
#include "shell/sound_settings.h"

#include "core/config_mgr.h"
#include "sound/game_sound.h"

namespace {

// Until the first restart_sound, comparisons run against false and 0.
SoundSettings running_sound_settings{};

}  // namespace

SoundSettings SoundSettings::noted()
{
    return {config_mgr.getSoundFX(), config_mgr.getMusic(), config_mgr.getSoundFXVolume(),
        config_mgr.getMusicVolume()};
}

void restart_sound()
{
    sound_shutdown();
    sound_init();
    running_sound_settings = SoundSettings::noted();
}

bool sound_settings_changed()
{
    return SoundSettings::noted() != running_sound_settings;
}
