/*
 * Turns a sound's name into a device buffer owned by the caller: streams go to the device by name,
 * effects are read whole first.
 */
#include "sound/sound_create.h"

#include "core/file_layer.h"
#include "sound/game_sound.h"

std::unique_ptr<platform::sndBuffer> sound_create(const char* name, int flags)
{
    if (sound_device == nullptr)
        return nullptr;
    if ((flags & sound_stream) != 0)
        return sound_device->createStream(name);
    VfsFile file(name);
    const auto bytes = file.readAll();
    if (!bytes)
        return nullptr;
    return sound_device->createSound(name, *bytes, (flags & sound_3d) != 0);
}
