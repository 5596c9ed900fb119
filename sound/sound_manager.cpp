/*
 * Owns the loaded sounds and starts them on the channel entries. A play request looks its name up
 * in the cache, loads it through sound_create on a miss, and hands the buffer to
 * sound_channel_start on the chosen entry. The entries hold plain pointers into the cache, so a
 * buffer must stay there as long as an entry is bound to it.
 */
#include "sound/sound_manager.h"

#include <strings.h>

#include <cmath>

#include "sound/game_sound.h"
#include "sound/music_list.h"
#include "sound/sound_create.h"

std::unique_ptr<SoundManager> sound_manager;
int sfx_enabled = 0;
platform::sndVector listener_velocity;

SoundManager::SoundManager()
{
    music_build_playlist();
}

SoundManager::~SoundManager()
{
    // Callers test this flag before they use sound_manager, so clearing it keeps them away from a
    // manager that is going.
    sfx_enabled = 0;
}

platform::sndBuffer* SoundManager::getBuffer(const char* name, platform::sndBuffer** out, bool is3d)
{
    if (name == nullptr)
        return nullptr;
    // The whole name counts: a long name cut short would never match and load again each play.
    for (auto cached = cache.rbegin(); cached != cache.rend(); ++cached) {
        if (strcasecmp((*cached)->name().c_str(), name) == 0)
            return cached->get();
    }
    std::unique_ptr<platform::sndBuffer> made = sound_create(name, is3d ? sound_3d : 0);
    if (made == nullptr)
        return nullptr;
    if (is3d) {
        made->setMinDistance(sound_default_min_distance);
        made->setMaxDistance(sound_default_max_distance);
    }
    platform::sndBuffer* const buffer = made.get();
    // The vector holds pointers, so its growth moves those and not the buffers; addresses held by
    // entries stay valid.
    cache.push_back(std::move(made));
    if (out != nullptr)
        *out = buffer;
    return buffer;
}

int SoundManager::effectChannel() const
{
    return sfx_enabled != 0 ? sound_entry_effect : -1;
}

void SoundManager::playOnChannel(SoundChannel* channel, const char* name, const dynamic* source, bool is3d,
    float min_distance, float max_distance)
{
    if (channel == nullptr || name == nullptr)
        return;
    platform::sndBuffer* const buffer = getBuffer(name, nullptr, is3d);
    channel->source = source;
    // Fall-off distances belong to the buffer rather than the entry, and matter only for a sound
    // that comes from an object.
    if (buffer != nullptr && source != nullptr) {
        buffer->setMinDistance(min_distance);
        buffer->setMaxDistance(max_distance);
    }
    sound_channel_start(*channel, buffer);
}

void SoundManager::play(const char* name, const char* follow_up, const dynamic* source, float pan, float volume,
    float loudness)
{
    const int entry = effectChannel();
    if (entry < 0)
        return;
    SoundChannel& channel = channels[entry];
    // Volume, pan and follow-up go into the entry before playOnChannel, because the start reads
    // volume and pan from there.
    sound_channel_set_volume(channel, volume);
    sound_channel_set_pan(channel, pan);
    channel.source = source;
    sound_channel_set_follow_up(channel, follow_up);
    float min_distance = sound_default_min_distance;
    float max_distance = sound_default_max_distance;
    if (source != nullptr && loudness != 0.0f) {
        min_distance = 1.0f;
        // Ten units of loudness multiply the reach by ten: 90 gives 10^3 = 1000 and 100 gives 10^4
        // = 10000, with full volume only within distance 1.
        max_distance = std::pow(10.0f, (loudness - 60.0f) * 0.1f);
    }
    playOnChannel(&channel, name, source, source != nullptr, min_distance, max_distance);
}

void SoundManager::forgetObject(const dynamic* object)
{
    // Several entries may follow one object, so the search does not end at the first match.
    for (SoundChannel& channel : channels) {
        if (channel.source == object)
            channel.source = nullptr;
    }
}

void SoundManager::stopAll()
{
    for (SoundChannel& channel : channels) {
        // The query may start a pending follow-up; it then answers true, so that sound is stopped
        // as well.
        if (sound_channel_is_playing(channel))
            sound_channel_stop(channel);
    }
}
