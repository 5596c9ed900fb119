// What the sound engine asks of the game about the objects its sounds come from. The game hands
// the answers in at start-up (it sits above the engine); until then no sound is placed in space
// and nobody listens from a craft.
#pragma once

#include "core/vec3d.h"
#include "platform/audio/sound_device.h"

class dvModel;
struct dynamic;

// A sound's source as the engine places it.
struct SoundSource {
    const dvModel* model = nullptr;  // null: the object has no model, and sounds from it are not placed
    vec3d position{};                // in the region
    platform::sndVector velocity{};  // in engine axes; zero for an object that does not move
};

struct SoundSourceLinks {
    SoundSource (*source)(const dynamic* object);
    // The object the listener rides (the player's craft), or null.
    const dynamic* (*listener)();
    // The listener rides the command craft: the crew's chatter is heard and the cockpit's own
    // sounds sit nearer.
    bool (*listener_in_command_craft)();
};

extern SoundSourceLinks sound_source_links;
