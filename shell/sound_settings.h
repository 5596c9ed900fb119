// The four sound settings and the ones the sound system was last started with, so that a change
// made on any page reaches the sound exactly once.
#pragma once

struct SoundSettings {
    bool sound_fx;
    bool music;
    int sound_fx_volume;
    int music_volume;

    // The settings as the configuration holds them now.
    static SoundSettings noted();
    bool operator==(const SoundSettings&) const = default;
};

// Starts the sound system again with the settings as they are now.
void restart_sound();
// The settings differ from those the sound system was last started with.
bool sound_settings_changed();
