#include "objects/sound_source_links.h"

#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "sound/sound_sources.h"

namespace {

// The object's velocity in engine axes (z, -x, y); objects that do not move (without flag bits
// 0x60000000) give none.
platform::sndVector sound_object_velocity(const dynamic& object)
{
    if ((object.flags & 0x60000000u) == 0)
        return {};
    return {float(object.vel.z), float(-object.vel.x), float(object.vel.y)};
}

SoundSource sound_source_of(const dynamic* object)
{
    if (object == nullptr)
        return {};
    return {object->model_instance, object->pos, sound_object_velocity(*object)};
}

}  // namespace

void link_sound_sources()
{
    sound_source_links = {
        .source = sound_source_of,
        .listener = []() -> const dynamic* { return player_craft; },
        .listener_in_command_craft = [] { return player_craft != nullptr && player_craft->is_command_craft(); },
    };
}
