// Meshes and tracks put together in code for the animation tests, so they need no model file;
// trees are built with the object kit's nodes.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>

#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/mesh_animation.h"

namespace anim_kit {

inline dvMesh* mesh(const std::string& name, int vertices = 0, uint32_t flags = 0)
{
    auto* const made = new dvMesh;
    made->name = name;
    made->vertexCount = vertices;
    made->flags = flags;
    made->addRef();
    return made;
}

// Tracks given as (first frame, end frame, rate), with frame storage for all of them.
struct TrackSpec {
    int first;
    int end;
    int rate;
};

inline void give_tracks(dvMesh& target, std::initializer_list<TrackSpec> specs)
{
    int frames = 0;
    for (const TrackSpec& spec : specs)
        frames = std::max(frames, spec.end);
    target.allocateAnimation(static_cast<int>(specs.size()), frames);
    for (const TrackSpec& spec : specs) {
        AnimTrack& track = target.animation.tracks[static_cast<size_t>(target.animationCount++)];
        track.firstFrame = static_cast<int16_t>(spec.first);
        track.endFrame = static_cast<int16_t>(spec.end);
        track.rate = spec.rate;
        track.loopMode = 1;
    }
    target.animation.framesLoaded = frames;
}

}  // namespace anim_kit
