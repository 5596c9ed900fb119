// The break-apart of a destroyed model: every node below the root flies off as a piece.
#include "model/dv_model.h"

#include <algorithm>
#include <new>
#include <strings.h>

#include "core/diagnostics.h"
#include "core/random.h"
#include "draw/camera_view.h"
#include "effects/contrails.h"
#include "effects/effects_manager.h"
#include "model/model_tag.h"
#include "model/redraw_passes.h"

namespace {

// The smoke of a breaking piece.
constexpr int break_apart_smoke_kind = 2;

dvVector unit(dvVector v)
{
    v.normalize();
    return v;
}

}  // namespace

// The factor is read once, when startPiece works out the velocity, so it has to be set before
// breakApart to have an effect.
void dvModel::setScatter(float factor)
{
    debrisSpeed = factor;
    for (int i = 0; i < childCount; ++i)
        children[i]->setScatter(factor);
}

void dvModel::setDebrisGravity(float gravity)
{
    debrisGravity = gravity;
    for (int i = 0; i < childCount; ++i)
        children[i]->setDebrisGravity(gravity);
}

// A node is set up before its children because startPiece copies the gravity from the parent; in
// this order the root's value reaches the whole tree. The root itself gets no motion of its own.
void dvModel::breakApart()
{
    if (parent != nullptr)
        startPiece();
    debrisTrailChecked = false;
    int lowest = 0;
    for (const ModelTag* tag = tags; tag != nullptr; tag = tag->next) {
        if (tag->kind == TAG_ANIMATE)
            lowest = std::min(lowest, tag->secondValue);
    }
    // `lowest` is never above 0, so the end is never negative: a lowest tag value of -3 gives 3000
    // and a count base of 3001, and no such tag gives 0 and 1.
    debrisEnd = -1000 * lowest;
    debrisCountBase = debrisEnd + 1;
    // A clock of 0 means the node is not breaking up, so advanceBreakApart would ignore it.
    // Starting at 1 sets it running.
    debrisClock = 1;
    for (int i = 0; i < childCount; ++i)
        children[i]->breakApart();
}

void dvModel::startPiece()
{
    // The object code sets the gravity on the root; every piece falls by it.
    debrisGravity = parent->debrisGravity;
    // Milliseconds on the parent's clock, below 15 seconds.
    debrisDelay = game_rand() % 15000;
    // From -50 to 49, so pieces turn either way about their axis.
    debrisSpinRate = static_cast<float>(game_rand() % 100 - 50);
    const float ax = static_cast<float>(game_rand());
    const float ay = static_cast<float>(game_rand());
    const float az = static_cast<float>(game_rand());
    debrisSpinAxis = unit(dvVector(ax, ay, az));
    debrisOffset = boxCentre - parent->boxCentre;
    dvVector low;
    dvVector high;
    getBounds(low, high);
    // A piece flies straight away from the centre of its parent's box, and faster the larger its
    // own box is. With a box diagonal of 20 and a factor of 1.5 the speed is 30, which
    // applyBreakApart scales by 0.1 to 3 units a second.
    debrisVelocity = unit(debrisOffset) * (high - low).length() * debrisSpeed;
    // With gravity on, the ground lies at y = 0, so a piece that starts below is mirrored above
    // it. This comes after the velocity, which keeps its original direction.
    if (debrisGravity != 0.0f && debrisOffset.y < 0.0f)
        debrisOffset.y = -debrisOffset.y;
}

void dvModel::advanceBreakApart(int dt)
{
    // The delay runs on the parent's clock, so a piece inside another piece starts only after both
    // waits. Returning here holds back the whole subtree.
    if (parent != nullptr && parent->debrisClock <= debrisDelay)
        return;
    if (debrisClock == 0)
        return;
    if (redraw_pass_flags[redraw_pass_trails] != 0 && parent != nullptr && !debrisTrailChecked)
        startPieceTrail();
    // Set whether or not a trail was started, so only the first step after the delay can start
    // one.
    debrisTrailChecked = true;
    debrisClock += dt;
    for (int i = 0; i < childCount; ++i)
        children[i]->advanceBreakApart(dt);
}

void dvModel::startPieceTrail()
{
    const char* const meshName = getMeshName();
    // Only meshes whose name begins with "body", in any case, leave smoke, and a node that already
    // has a trail keeps it.
    if (meshName == nullptr || strncasecmp(meshName, "body", 4) != 0 || trailEffect != nullptr)
        return;
    // Its points move with the view origin, as a flying craft's trails do.
    auto* const trail = new (std::nothrow) dvFastSmokeContrail(
        break_apart_smoke_kind, this, &view_origin.x, &view_origin.y, &view_origin.z, false, false);
    if (trail == nullptr)
        alloc_failed(".\\dvModel", __LINE__);
    effects_manager.addEffect(trail);
    trailEffect = trail;
}

void dvModel::applyBreakApart(dvMatrix& local)
{
    // Seconds since the piece started or last bounced; debrisBase is moved to the current clock at
    // each bounce.
    const float tau = static_cast<float>(debrisClock - debrisBase) * 0.001f;
    dvVector at = debrisOffset + debrisVelocity * (tau * 0.1f);
    if (debrisGravity != 0.0f) {
        at.y -= debrisGravity * tau * tau * 0.01f;
        if (at.y <= 0.0f) {
            // The ground plane: the piece bounces from here at half its speed and spin.
            at.y = 0.00001f;
            // Position, time base, speed and spin change together, so the next call continues from
            // the point of contact. The tiny height above 0 keeps a second call at the same clock
            // value from counting as another bounce.
            debrisOffset = at;
            debrisBase = debrisClock;
            debrisVelocity = debrisVelocity * 0.5f;
            debrisSpinRate *= 0.5f;
        }
    }
    dvMatrix motion;
    motion.rotateAxis(debrisSpinAxis, debrisSpinRate * tau);
    motion.setTranslation(at);
    local = local * motion;
    // Opacity falls in a straight line over 30 seconds: 0.5 at 15, and 0 from 30 on.
    setOpacity(std::clamp(1.0f - tau / 30.0f, 0.0f, 1.0f), false);
}
