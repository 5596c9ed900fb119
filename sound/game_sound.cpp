/*
 * Opens the sound device once, and builds and tears down the sound manager around it. An optional
 * sound_device_prefetch starts the opening on a thread; sound_init takes its result or opens the
 * device itself, then sets the music and effects switches from the settings. sound_init may be
 * called again, since it shuts the old state down first.
 */
#include "sound/game_sound.h"

#include <cstdio>
#include <future>
#include <string>
#include <utility>

#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "sound/music_list.h"
#include "sound/player_loop_sounds.h"
#include "sound/sound_manager.h"
#include "sound/voice_queue.h"

std::unique_ptr<platform::sndDevice> sound_device;
int music_enabled = 0;

namespace {

// A device that could not be opened is not asked for again: the log says so once.
bool sound_device_tried = false;

struct opened_sound_device {
    std::unique_ptr<platform::sndDevice> device;
    std::string failure;
};

// Runs on the prefetch thread or the caller's, so it returns device and failure text together and
// leaves the globals alone.
opened_sound_device open_sound_device()
{
    opened_sound_device opened;
    opened.device = platform::sndDevice::open(opened.failure);
    return opened;
}

// The opening sound_device_prefetch started, until sound_init takes it.
std::future<opened_sound_device> sound_device_opening;

void sound_log(const char* line)
{
    if (debug_log != nullptr)
        std::fprintf(debug_log, "%s\n", line);
}

bool sound_device_open()
{
    if (sound_device != nullptr || sound_device_tried)
        return sound_device != nullptr;
    sound_device_tried = true;
    // The get call waits for an opening still under way and leaves the future invalid, so the
    // result is taken once.
    opened_sound_device opened = sound_device_opening.valid() ? sound_device_opening.get() : open_sound_device();
    sound_device = std::move(opened.device);
    if (sound_device == nullptr) {
        sound_log(("Sound is off: " + opened.failure).c_str());
        return false;
    }
    sound_device->setFailureReport(sound_log);
    sound_device->setDopplerScale(0.01f);
    return true;
}

}  // namespace

void sound_device_prefetch()
{
    if (sound_device == nullptr && !sound_device_tried && !sound_device_opening.valid())
        sound_device_opening = std::async(std::launch::async, open_sound_device);
}

void sound_init()
{
    sound_shutdown();
    sfx_enabled = 0;
    music_enabled = 0;
    forget_loop_sound_state();
    if (sound_device_open()) {
        sound_device->setVolumeSettings(config_mgr.getSoundFXVolume(), config_mgr.getMusicVolume());
        if (sound_manager == nullptr)
            sound_manager = std::make_unique<SoundManager>();
    }
    music_enabled = config_mgr.getMusic() ? 1 : 0;
    // Effects go on only with a manager in place, which play_sound and others rely on when they
    // use sound_manager after testing sfx_enabled alone.
    if (sound_manager != nullptr)
        sfx_enabled = config_mgr.getSoundFX() ? 1 : 0;
}

void sound_shutdown()
{
    if (sound_manager == nullptr)
        return;
    // Must come before sfx_enabled is cleared, since sound_stop_all stops the channels only while
    // it is set.
    if (sfx_enabled != 0)
        sound_stop_all();
    music_release();
    if (sfx_enabled != 0) {
        voice_queue.clear();
        sound_manager.reset();
    }
    sfx_enabled = 0;
}

void sound_device_update()
{
    if (sound_device != nullptr)
        sound_device->update();
}

void sound_device_delete()
{
    // Buffers release their sounds on the device, so they go first.
    music_release();
    sound_manager.reset();
    sound_device.reset();
}
