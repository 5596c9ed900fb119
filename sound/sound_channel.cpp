/*
 * Runs the sound bound to one channel entry: starting, stopping, adjusting, and moving on to a
 * queued follow-up. One cached buffer may carry plays of several entries, so stopping, adjusting
 * or asking goes through sound_channel_buffer, which first selects the entry's own play. Volume
 * and pan are stored even while the entry is silent, and sound_channel_start hands them to the
 * next play. Asking whether an entry plays is not a pure query, since it can start the follow-up.
 */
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
    // The buffer belongs to the manager's cache, so the cache must still be alive when an entry is
    // destroyed.
    if (platform::sndBuffer* const bound = sound_channel_buffer(*this))
        bound->stop();
}

platform::sndBuffer* sound_channel_buffer(SoundChannel& channel)
{
    if (channel.buffer != nullptr)
        channel.buffer->selectPlay(channel.play);
    return channel.buffer;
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
    // Taken straight after play, before another entry can start the same buffer and become its
    // latest play.
    channel.play = buffer->latestPlay();
    buffer->setVolume(channel.volume);
    buffer->setPan(channel.pan);
    channel.playing = 1;
    return 1;
}

int sound_channel_stop(SoundChannel& channel)
{
    channel.playing = 0;
    if (platform::sndBuffer* const bound = sound_channel_buffer(channel))
        bound->stop();
    return 0;
}

void sound_channel_set_volume(SoundChannel& channel, float volume)
{
    channel.volume = volume;
    // After a stop the buffer stays bound but playing is 0, so the value is only stored and waits
    // for the next start.
    if (channel.playing == 1 && channel.buffer != nullptr)
        sound_channel_buffer(channel)->setVolume(volume);
}

void sound_channel_set_pan(SoundChannel& channel, float pan)
{
    channel.pan = pan;
    if (channel.playing == 1 && channel.buffer != nullptr)
        sound_channel_buffer(channel)->setPan(pan);
}

bool sound_channel_is_playing(SoundChannel& channel)
{
    if (channel.buffer == nullptr)
        return false;
    if (sound_channel_buffer(channel)->isPlaying())
        return true;
    if (channel.follow_up[0] != '\0' && sound_manager != nullptr) {
        // The name is cleared before the start, so a follow-up plays once; whoever wants a chain
        // must set a new one.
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
    // Emptied first because strncat appends: a 40-character name then leaves its first 31
    // characters and the terminator.
    channel.follow_up[0] = '\0';
    if (name != nullptr)
        std::strncat(channel.follow_up, name, sizeof(channel.follow_up) - 1);
}
