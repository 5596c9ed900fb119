#include "sound/game_sound.h"

#include <cstdio>
#include <string>

#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "sound/music_list.h"

std::unique_ptr<platform::sndDevice> sound_device;
int music_enabled = 0;

namespace {

// A device that could not be opened is not asked for again: the log says so once.
bool sound_device_tried = false;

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
    std::string failure;
    sound_device = platform::sndDevice::open(failure);
    if (sound_device == nullptr) {
        sound_log(("Sound is off: " + failure).c_str());
        return false;
    }
    sound_device->setFailureReport(sound_log);
    sound_device->setDopplerScale(0.01f);
    return true;
}

}  // namespace

void sound_init()
{
    sound_shutdown();
    music_enabled = 0;
    if (!sound_device_open())
        return;
    sound_device->setVolumeSettings(config_mgr.getSoundFXVolume(), config_mgr.getMusicVolume());
    // TODO(stand-in): the sound manager is not built yet; its construction will build the play list.
    music_build_playlist();
    music_enabled = config_mgr.getMusic() ? 1 : 0;
}

void sound_shutdown()
{
    music_track.reset();
}

void sound_device_update()
{
    if (sound_device != nullptr)
        sound_device->update();
}

void sound_device_delete()
{
    // Buffers release their sounds on the device, so they go first.
    music_track.reset();
    sound_device.reset();
}
