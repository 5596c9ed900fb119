// Choosing, advancing and reading the animation a model tree plays.
#include <cmath>
#include <strings.h>

#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/mesh_animation.h"

namespace {

// Scales the frame rate once a new track is chosen; finishing a blend sets the factor back to 1.
constexpr float playback_blend_speed = 0.6f;

// The current track of a node whose mesh has it, else null.
const AnimTrack* playback_current_track(const dvModel& node)
{
    return node.mesh != nullptr ? mesh_track(*node.mesh, node.currentAnimation) : nullptr;
}

int playback_frames_in(const AnimTrack& track)
{
    // endFrame lies one past the last frame: 10 to 20 is ten frames, 10 through 19.
    return track.endFrame - track.firstFrame;
}

void playback_stop(dvModel& node)
{
    node.currentAnimation = -1;
    node.nextAnimation = -1;
    node.keyFrame = 0;
    node.nextKeyFrame = 0;
    node.frameFraction = 0.0f;
}

// nextKeyFrame was set to the incoming track's first frame when the blend began, so the switch
// carries on from the pose being blended towards. frameFraction is left to the caller.
void playback_complete_blend(dvModel& node)
{
    node.keyFrame = node.nextKeyFrame;
    node.currentAnimation = node.nextAnimation;
    node.blending = 0;
    node.blendStarted = 0;
    node.blendFactor = 1.0f;
}

// Moves the key frame on by the whole frames of the fraction, wrapping or holding at the end of
// the track. Done by arithmetic rather than frame by frame, so a long step (or a file's huge
// rate) costs no more than a short one.
void playback_step_frames(dvModel& node, const AnimTrack& track)
{
    // Exactly 1.0 does not step yet, so the fraction rests in the range up to and including 1.
    // Written as a negation, the test also returns when the fraction is not a number.
    if (!(node.frameFraction > 1.0f))
        return;
    // An endless step counts as one pass over the track, which leaves it where a loop would.
    if (std::isinf(node.frameFraction))
        node.frameFraction = 1.0f + static_cast<float>(playback_frames_in(track));
    // Rounding up and taking one off keeps a remainder above 0: 2.5 steps 2 frames and leaves 0.5,
    // 3.0 steps 2 and leaves 1.0.
    const double whole = std::ceil(static_cast<double>(node.frameFraction)) - 1.0;
    const int length = playback_frames_in(track);
    const int from = node.keyFrame - track.firstFrame;
    if (track.loopMode == 1) {
        // In a track from 10 to 20, frame 18 moved on by 5 is offset 8 + 5 = 13, which wraps to 3,
        // so frame 13. The inner fmod cuts a huge step down before the offset is added.
        const double wrapped = std::fmod(from + std::fmod(whole, length), length);
        node.keyFrame = track.firstFrame + static_cast<int>(wrapped);
        node.frameFraction -= static_cast<float>(whole);
    } else if (from + whole > length - 1) {
        // Without looping, the same step passes offset 9 and holds at frame 19. The fraction stays
        // at 1.0, so the next advance lands here again.
        node.keyFrame = track.endFrame - 1;
        node.frameFraction = 1.0f;
    } else {
        node.keyFrame += static_cast<int>(whole);
        node.frameFraction -= static_cast<float>(whole);
    }
}

// In a track from 10 to 20, 18 gives 19, while 19 gives 10 when looping and 19 again when holding.
int playback_frame_after(const AnimTrack& track, int frame)
{
    if (frame + 1 <= track.endFrame - 1)
        return frame + 1;
    return track.loopMode == 1 ? track.firstFrame : track.endFrame - 1;
}

void playback_choose_next_frame(dvModel& node, const dvMesh& mesh, const AnimTrack& track)
{
    const AnimTrack* const next = mesh_track(mesh, node.nextAnimation);
    // While blending, the frame to mix towards is the first of the incoming track instead of the
    // following one. blendStarted tells advanceAnimation to finish the blend once the fraction
    // passes 1. If the mesh lacks the incoming track, the current one plays on.
    if (node.blending == 1 && next != nullptr) {
        node.nextKeyFrame = next->firstFrame;
        node.blendStarted = 1;
    } else {
        node.nextKeyFrame = playback_frame_after(track, node.keyFrame);
    }
}

// A vertex-animated mesh's box follows its frames.
void playback_follow_frame_boxes(dvModel& node, const dvMesh& mesh)
{
    if ((mesh.flags & MESH_VERTEX_ANIMATED) == 0)
        return;
    const FrameBox* const a = mesh_frame_box(mesh, node.keyFrame);
    const FrameBox* const b = mesh_frame_box(mesh, node.nextKeyFrame);
    // When a frame has no box, the node keeps the box it had.
    if (a == nullptr || b == nullptr)
        return;
    // Mixed by the fraction between the two key frames: lows of 0 and 4 at 0.25 give 1.
    const AnimFloat3 low = lerp_float3(a->min, b->min, node.frameFraction);
    const AnimFloat3 high = lerp_float3(a->max, b->max, node.frameFraction);
    node.boundsMin = dvVector(low[0], low[1], low[2]);
    node.boundsMax = dvVector(high[0], high[1], high[2]);
}

}  // namespace

// Track -1 asks for a stop. A node without a mesh, without tracks or without this track returns
// before its children are reached, so they keep what they were playing.
void dvModel::setAnimation(int track, uint32_t loopMode)
{
    if (mesh == nullptr || track < -1 || track >= mesh_track_count(*mesh) || mesh_track_count(*mesh) == 0)
        return;
    // The loop mode is written into the mesh, which trees read from the same file may share, so it
    // changes for them too.
    if (track >= 0)
        mesh->animation.tracks[static_cast<size_t>(track)].loopMode = loopMode;
    if (track == currentAnimation) {
        nextAnimation = track;
    } else if (track != nextAnimation) {
        // Asking again for the track already pending skips this branch, so repeated calls do not
        // restart its blend.
        nextAnimation = track;
        // There is nothing to mix when starting from a stop or going to one, so the track changes
        // at once.
        if (track == -1 || currentAnimation == -1) {
            blending = 0;
            currentAnimation = track;
        } else {
            blending = 1;
        }
        blendFactor = playback_blend_speed;
        blendTime = 0.0f;
    }
    for (int i = 0; i < childCount; ++i)
        children[i]->setAnimation(track, loopMode);
}

// Moves this node only; unlike setAnimation and setFrame it does not go on to the children. The
// order matters: a finished blend changes the track first, then whole frames are stepped in that
// track, and the next frame and the box follow from the new key frame.
void dvModel::advanceAnimation(float dt)
{
    const AnimTrack* track = playback_current_track(*this);
    // An empty track stops here too, before playback_step_frames would divide by its length.
    if (track == nullptr || nextAnimation == -1 || playback_frames_in(*track) <= 0) {
        playback_stop(*this);
        return;
    }
    // A track started from a stop begins at its own first frame, not at a frame of another track.
    if (keyFrame < track->firstFrame || keyFrame >= track->endFrame)
        keyFrame = track->firstFrame;
    // The fraction counts frames: rate 30 over 0.05 seconds adds 1.5 at factor 1, or 0.9 at factor
    // 0.6.
    frameFraction += static_cast<float>(track->rate) * dt * blendFactor;
    if (blendStarted == 1 && frameFraction > 1.0f) {
        playback_complete_blend(*this);
        // The blend has changed currentAnimation, so the track must be looked up again before it
        // is stepped.
        track = playback_current_track(*this);
        if (track == nullptr || playback_frames_in(*track) <= 0) {
            playback_stop(*this);
            return;
        }
        if (keyFrame < track->firstFrame)
            keyFrame = track->firstFrame;
    }
    playback_step_frames(*this, *track);
    playback_choose_next_frame(*this, *mesh, *track);
    playback_follow_frame_boxes(*this, *mesh);
}

// Case does not matter and the first match wins. The -1 for no match means stop to setAnimation,
// so check it before passing it on.
int dvModel::findAnimation(const char* animationName) const
{
    if (mesh == nullptr || animationName == nullptr)
        return -1;
    for (int i = 0; i < mesh_track_count(*mesh); ++i)
        if (strcasecmp(mesh_track(*mesh, i)->name.c_str(), animationName) == 0)
            return i;
    return -1;
}

// The text belongs to the mesh's track, so it must not be used after the mesh is gone. Null when
// there is no such track.
const char* dvModel::getAnimationName(int track) const
{
    const AnimTrack* const found = mesh != nullptr ? mesh_track(*mesh, track) : nullptr;
    return found != nullptr ? found->name.c_str() : nullptr;
}

// The frame counts from the start of the current track. If this node has no track or the frame is
// out of range, the children are not reached either.
void dvModel::setFrame(int frame)
{
    const AnimTrack* const track = playback_current_track(*this);
    if (track == nullptr || frame < 0 || frame >= playback_frames_in(*track))
        return;
    const int at = track->firstFrame + frame;
    frameFraction = 0.0f;
    keyFrame = at;
    // After the last frame this picks the first, whatever the loop mode; the next advanceAnimation
    // chooses again by that mode.
    nextKeyFrame = at + 1 < track->endFrame ? at + 1 : track->firstFrame;
    for (int i = 0; i < childCount; ++i)
        children[i]->setFrame(frame);
}

// In a track starting at 10, key frame 13 gives 3 when relative and 13 otherwise.
int dvModel::getFrame(bool relative) const
{
    if (mesh == nullptr || mesh_track_count(*mesh) == 0)
        return 0;
    if (!relative)
        return keyFrame;
    const AnimTrack* const track = playback_current_track(*this);
    return track != nullptr ? keyFrame - track->firstFrame : 0;
}

int dvModel::getAnimationLength(int track) const
{
    // The limit is this model's animationCount, not the mesh's own track count.
    if (mesh == nullptr || track < 0 || track >= animationCount)
        return 0;
    const AnimTrack* const found = mesh_track(*mesh, track);
    return found != nullptr ? playback_frames_in(*found) : 0;
}

float dvModel::getAnimationProgress() const
{
    const AnimTrack* const track = playback_current_track(*this);
    if (track == nullptr)
        return 0.0f;
    // In a track from 10 to 20, frame 14 at 0.5 gives 5.5 / 11 = 0.5. The first frame at 0 gives
    // 1/11, and a track held at its end, frame 19 at 1.0, gives exactly 1.
    return (static_cast<float>(keyFrame - track->firstFrame + 1) + frameFraction) /
           static_cast<float>(playback_frames_in(*track) + 1);
}
