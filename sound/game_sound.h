// The sound system as start-up, the message pump and the top loop use it.
#pragma once

void sound_init();
void sound_shutdown();
// One update of the sound device, when one exists.
void sound_device_update();
// Deletes the sound device (the end of shutdown).
void sound_device_delete();
void music_start();
void music_stop();
