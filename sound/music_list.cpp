#include "sound/music_list.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <system_error>

#include "core/config_mgr.h"
#include "core/random.h"
#include "core/working_dir.h"
#include "platform/sys/file_search.h"
#include "sound/frame_sound.h"
#include "sound/game_sound.h"
#include "sound/sound_create.h"

std::vector<std::string> music_paths;
std::deque<int> music_playlist;
int music_index = -1;
std::unique_ptr<platform::sndBuffer> music_track;

namespace {

bool music_track_audible()
{
    return music_track != nullptr && music_enabled != 0;
}

void music_set_volume()
{
    // The stream scales again by the same setting: MusicVolume squared x 0.1 in all.
    music_track->setVolume(float(config_mgr.getMusicVolume()));
}

// The first track while music_prefetch's thread reads it: opening an Ogg stream decodes it whole
// once to find its loudest sample, which the menu need not wait for.
std::future<std::unique_ptr<platform::sndBuffer>> music_reading;

void play_track()
{
    music_track->play(false);
    music_set_volume();
}

// Takes the track read on its thread as the first of the playlist and plays it, once it is read
// or, when wait is set, after waiting for it.
void take_read_track(bool wait)
{
    if (!music_reading.valid())
        return;
    if (!wait && music_reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    music_track = music_reading.get();
    music_index = 0;
    if (music_track_audible())
        play_track();
}

}  // namespace

void music_build_playlist()
{
    const std::string prefix = working_dir + "/soundfx/music/";
    music_paths.clear();
    music_playlist.clear();
    for (const std::string& name : platform::find_files(prefix, "*.ogg"))
        music_paths.push_back(prefix + name);
    const int count = int(music_paths.size());
    for (int drawn = 0; drawn < count; ++drawn) {
        int index = game_rand() % count;
        while (std::find(music_playlist.begin(), music_playlist.end(), index) != music_playlist.end())
            index = game_rand() % count;
        if (music_paths[size_t(index)].find("MAIN_THEME.OGG") != std::string::npos)
            music_playlist.push_front(index);
        else
            music_playlist.push_back(index);
    }
}

void music_prefetch()
{
    if (music_enabled == 0 || sound_device == nullptr || music_playlist.empty() || music_track != nullptr ||
        music_reading.valid())
        return;
    platform::sndDevice* const device = sound_device.get();
    const std::string path = music_paths[size_t(music_playlist.front())];
    try {
        music_reading = std::async(std::launch::async, [device, path] { return device->createStream(path.c_str()); });
    } catch (const std::system_error&) {
        // No thread to be had: update_music reads the track itself.
    }
}

void music_release()
{
    // Dropping a future of std::async waits for its thread, and frees the track it read.
    music_reading = {};
    music_track.reset();
}

int update_music()
{
    if (music_enabled == 0 || sound_device == nullptr)
        return 0;
    if (music_reading.valid()) {
        take_read_track(false);
        return 0;
    }
    if (music_track == nullptr) {
        if (music_playlist.empty())
            return 1;
        music_index = 0;
    } else if (music_track->isPlaying()) {
        return 0;
    } else {
        music_index = int((unsigned(music_index) + 1u) % unsigned(music_playlist.size()));
    }
    music_track.reset();
    music_track = sound_create(music_paths[size_t(music_playlist[size_t(music_index)])].c_str(), sound_stream);
    play_track();
    return 0;
}

int music_start()
{
    update_music();
    if (music_track_audible())
        play_track();
    return 0;
}

int music_stop()
{
    take_read_track(true);
    if (music_track_audible()) {
        update_music();
        music_track->stop();
    }
    return 0;
}

int music_next()
{
    if (music_track != nullptr)
        music_track->stop();
    update_music();
    return 0;
}

int music_previous()
{
    if (music_track == nullptr)
        return 0;
    music_track->stop();
    music_index -= 2;
    if (music_index < 0)
        music_index += int(music_playlist.size());
    return 0;
}

int music_mute()
{
    if (!music_track_audible())
        return 1;
    music_track->setVolume(0.0f);
    return 0;
}

int music_unmute()
{
    if (!music_track_audible())
        return 1;
    music_set_volume();
    return 0;
}
