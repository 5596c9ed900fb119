/*
 * Does the manager's work for one frame: voices first, then chatter, then the placing of the
 * sounds that play. The chatter keeps one clip playing and one waiting as its follow-up, so clips
 * run on without a gap in the logic. Nothing happens while effects are off.
 */
#include "core/config_mgr.h"
#include "core/random.h"
#include "draw/camera_view.h"
#include "sound/sound_manager.h"
#include "sound/sound_sources.h"

namespace {

constexpr const char* chatter_clips[] = {
    "SHIP_CHATTER1.WAV", "SHIP_CHATTER2.WAV", "SHIP_CHATTER3.WAV", "SHIP_CHATTER4.WAV"};
constexpr float chatter_volume = 0.755f;
constexpr int chatter_external_view = 31;

const char* chatter_pick()
{
    // The divisor must equal the number of entries in chatter_clips.
    return chatter_clips[game_rand() % 4];
}

// The crew is heard aboard the command craft, from inside it.
bool chatter_heard()
{
    return sound_source_links.listener_in_command_craft() && view_mode != chatter_external_view
        && config_mgr.getCommsChatter();
}

}  // namespace

void SoundManager::update()
{
    if (sfx_enabled == 0)
        return;
    updateVoices();
    updateChatter();
    // The voice, chatter and object entries lie below this range and are not placed here. The
    // playing test also starts due follow-ups on the entries it visits.
    for (int entry = sound_entry_engine; entry < channel_count; ++entry) {
        if (sound_channel_is_playing(channels[entry]))
            sound_channel_update_3d(channels[entry]);
    }
}

void SoundManager::updateChatter()
{
    SoundChannel& channel = channels[sound_entry_chatter];
    channel.source = nullptr;
    if (chatter_heard()) {
        // Set every frame, because the branch for an unheard crew may have turned a clip that
        // still runs down to 0.
        sound_channel_set_volume(channel, chatter_volume);
        if (!sound_channel_is_playing(channel))
            playOnChannel(&channel, chatter_pick(), nullptr, false, sound_default_min_distance,
                sound_default_max_distance);
        if (channel.follow_up[0] == '\0')
            sound_channel_set_follow_up(channel, chatter_pick());
    } else if (sound_channel_is_playing(channel)) {
        // The clip runs out unheard and nothing follows it.
        channel.follow_up[0] = '\0';
        // Muted rather than stopped, so the clip becomes audible again if the listener returns
        // before it ends.
        sound_channel_set_volume(channel, 0.0f);
    }
}
