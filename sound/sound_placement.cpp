/*
 * Works out where a playing sound sits relative to the listener and passes position and velocity
 * to its buffer. A source with a model is placed in one of two ways: the player's own loops get a
 * fixed spot in the cockpit chosen by view_mode, other sounds get their position in the region
 * turned into the camera's view. Without a source or a model the default position and velocity are
 * sent. The game's answers come through sound_source_links.
 */
#include <algorithm>
#include <iterator>

#include "core/dv_math.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "model/dv_model.h"
#include "sound/sound_channel.h"
#include "sound/sound_manager.h"
#include "sound/sound_sources.h"

namespace {

// View codes by the way the cockpit view looks.
constexpr int placement_rear_views[] = {1, 7, 13, 19, 25};
constexpr int placement_left_views[] = {2, 8, 14, 26, 30};
constexpr int placement_right_views[] = {3, 9, 15, 21, 27};

template <size_t N>
bool placement_view_in(const int (&views)[N])
{
    // A view code found in none of the three tables leaves the cockpit sound centred.
    return std::find(std::begin(views), std::end(views), view_mode) != std::end(views);
}

// The player's own loops sound from inside the craft, on the side the view looks to.
bool placement_in_cockpit(const SoundChannel& channel)
{
    // Entries 3 to 6 qualify while the external view is off. Wind and rain are among them, but
    // weather loops play without a source, so the model test in sound_channel_update_3d passes
    // them by.
    const int entry = sound_manager->indexOf(channel);
    return entry >= sound_entry_engine && entry <= sound_entry_rain && external_view_on == 0;
}

// Half the mesh's own length, not the world box's, which changes as the craft turns.
platform::sndVector placement_cockpit(const dvModel& model)
{
    dvVector low;
    dvVector high;
    model.getMeshBounds(low, high);
    // A mesh from z = -6 to z = 10 gives h = 8: a rear view places the sound at z = -8, a left
    // view at x = -8, a right view at x = 8.
    const float h = (high.z - low.z) * 0.5f;
    platform::sndVector position;
    if (placement_view_in(placement_rear_views))
        position.z = -h;
    else if (placement_view_in(placement_left_views))
        position.x = -h;
    else if (placement_view_in(placement_right_views))
        position.x = h;
    // Only z is halved, so the rear spot of the example moves from -8 to -4 while the side spots
    // stay.
    if (sound_source_links.listener_in_command_craft())
        position.z *= 0.5f;
    return position;
}

platform::sndVector placement_in_view(const vec3d& position)
{
    vec3d relative;
    // The offset is taken before the narrowing to float, and the rotation must come before
    // camera.origin is added, or that origin would be turned too.
    vec3d_sub(relative, position, view_origin);
    frame3d_rotate(relative, camera, relative);
    vec3d_add(relative, relative, camera.origin);
    return {float(relative.x), float(relative.y), float(relative.z)};
}

}  // namespace

int sound_channel_update_3d(SoundChannel& channel)
{
    platform::sndVector position;
    platform::sndVector velocity;
    const SoundSource source =
        channel.source != nullptr ? sound_source_links.source(channel.source) : SoundSource{};
    if (source.model != nullptr) {
        if (placement_in_cockpit(channel)) {
            position = placement_cockpit(*source.model);
        } else {
            position = placement_in_view(source.position);
            // Relative to the player's craft, so a source flying alongside at the same velocity
            // gets zero. The cockpit branch leaves the default, as those sounds travel with the
            // listener.
            velocity = {source.velocity.x - listener_velocity.x, source.velocity.y - listener_velocity.y,
                source.velocity.z - listener_velocity.z};
        }
    }
    if (platform::sndBuffer* const bound = sound_channel_buffer(channel)) {
        bound->setPosition(position);
        bound->setVelocity(velocity);
    }
    return 0;
}
