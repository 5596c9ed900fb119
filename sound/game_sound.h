// The sound system as start-up, the message pump and the top loop use it.
#pragma once

#include <memory>

#include "platform/audio/sound_device.h"

// The sound output, opened by the first sound_init and kept to the end of the program; null when
// there is none, and the game then runs silent.
extern std::unique_ptr<platform::sndDevice> sound_device;
// Music on: the setting Music (it plays only while there is a sound device).
extern int music_enabled;

// Starts opening the sound output on a thread of its own, for the first sound_init to take: a
// sound server can take tens of milliseconds to answer, which start-up spends on its other work.
void sound_device_prefetch();
// Builds the sound manager when none exists (opening the device the first time) and turns music
// and effects on as the settings say.
void sound_init();
// Stops the sounds and the music; with effects on, empties the voice queue and deletes the
// manager. With effects off the manager stays for the next sound_init.
void sound_shutdown();
// One update of the sound device, when one exists.
void sound_device_update();
// Deletes the sound device (the end of shutdown).
void sound_device_delete();
