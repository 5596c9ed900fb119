#include "sound/sound_channel.h"

#include <cstring>

#include "sound/sound_manager.h"

namespace {

// Entries with fixed roles keep their sources when the device runs out of them.
bool sound_channel_kept(const SoundChannel& channel)
{
    return sound_manager != nullptr && sound_manager->indexOf(channel) >= 0
        && sound_manager->indexOf(channel) < sound_kept_entries;
}

}  // namespace

SoundChannel::~SoundChannel()
{
    if (buffer != nullptr)
        buffer->stop();
}

int sound_channel_start(SoundChannel& channel, platform::sndBuffer* buffer)
{
    channel.buffer = buffer;
    if (buffer == nullptr)
        return 0;
    // The settings go to the new play only: the buffer's earlier play may be another entry's.
    if (buffer->play(channel.loop != 0, sound_channel_kept(channel)) != platform::snd_ok) {
        channel.playing = 0;
        channel.buffer = nullptr;
        return 0;
    }
    buffer->setVolume(channel.volume);
    buffer->setPan(channel.pan);
    channel.playing = 1;
    return 1;
}

int sound_channel_stop(SoundChannel& channel)
{
    channel.playing = 0;
    if (channel.buffer != nullptr)
        channel.buffer->stop();
    return 0;
}

void sound_channel_set_volume(SoundChannel& channel, float volume)
{
    channel.volume = volume;
    if (channel.playing == 1 && channel.buffer != nullptr)
        channel.buffer->setVolume(volume);
}

void sound_channel_set_pan(SoundChannel& channel, float pan)
{
    channel.pan = pan;
    if (channel.playing == 1 && channel.buffer != nullptr)
        channel.buffer->setPan(pan);
}

bool sound_channel_is_playing(SoundChannel& channel)
{
    if (channel.buffer == nullptr)
        return false;
    if (channel.buffer->isPlaying())
        return true;
    if (channel.follow_up[0] != '\0' && sound_manager != nullptr) {
        platform::sndBuffer* const next = sound_manager->getBuffer(channel.follow_up, nullptr, false);
        // One that cannot be loaded leaves the entry without a buffer: the next ask answers false.
        channel.follow_up[0] = '\0';
        sound_channel_start(channel, next);
        return true;
    }
    channel.playing = 0;
    return false;
}

void sound_channel_set_follow_up(SoundChannel& channel, const char* name)
{
    channel.follow_up[0] = '\0';
    if (name != nullptr)
        std::strncat(channel.follow_up, name, sizeof(channel.follow_up) - 1);
}
