// Making a device buffer from a sound's name: effects come whole from the data files, music
// streams from a disk path.
#pragma once

#include <memory>

#include "platform/audio/sound_buffer.h"

enum SoundCreateFlags : int {
    sound_stream = 1,  // the name is a disk path, streamed while it plays
    sound_3d = 2,  // an effect placed in the world (mixed to mono)
};

// Null without a sound device, when the data file is missing or it holds no sound that plays;
// a stream that cannot be read still gives a buffer that never plays.
std::unique_ptr<platform::sndBuffer> sound_create(const char* name, int flags);
