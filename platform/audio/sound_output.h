// The OpenAL device and context behind a sndDevice (only the audio files include this).
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/audio/sound_device.h"

namespace platform {

struct sndOutput {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;  // set for a loopback device

    ~sndOutput();
};

// The game's axes are left-handed (z forward), OpenAL's right-handed (z backward): z turns over
// both ways.
inline sndVector flip_z(const sndVector& v)
{
    return {v.x, v.y, -v.z};
}

}  // namespace platform
