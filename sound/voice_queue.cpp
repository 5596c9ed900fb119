/*
 * Holds spoken messages in order and plays them one at a time on the voice entry. queue_sound adds
 * a name or renews one that waits, and updateVoices starts the head once the entry falls silent.
 */
#include "sound/voice_queue.h"

#include <strings.h>

#include "core/frame_clock.h"
#include "sound/frame_sound.h"
#include "sound/sound_manager.h"

std::deque<QueuedSound> voice_queue;

namespace {

constexpr float voice_volume = 0.955f;

}  // namespace

void queue_sound(const char* name, int lifetime)
{
    if (sfx_enabled == 0 || name == nullptr)
        return;
    // Queued at minute 100 with lifetime 5, a voice expires at 105: it may still start during
    // minute 105 and is dropped from 106 on.
    const int expiry = game_minute + lifetime;
    for (QueuedSound& queued : voice_queue) {
        if (strcasecmp(queued.name.c_str(), name) == 0) {
            // A repeated name keeps its place in the queue and only gets the new expiry, even an
            // earlier one.
            queued.expiry = expiry;
            return;
        }
    }
    voice_queue.push_back({name, expiry});
}

void SoundManager::updateVoices()
{
    SoundChannel& channel = channels[sound_entry_voice];
    if (sound_channel_is_playing(channel))
        return;
    while (!voice_queue.empty()) {
        // A reference into the queue: it dies with pop_front, so the name must not be used after
        // that.
        const QueuedSound& head = voice_queue.front();
        // A voice whose file is missing would block every later one until it expired.
        if (head.expiry < game_minute || getBuffer(head.name.c_str(), nullptr, false) == nullptr) {
            voice_queue.pop_front();
            continue;
        }
        sound_channel_set_volume(channel, voice_volume);
        playOnChannel(&channel, head.name.c_str(), nullptr, false, sound_default_min_distance,
            sound_default_max_distance);
        // A voice that did not start stays at the head and is tried again on the next update until
        // it expires.
        if (sound_channel_is_playing(channel))
            voice_queue.pop_front();
        return;
    }
}
