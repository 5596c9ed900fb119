#include <cstdint>
#include <cstdio>

#include "ai/item_manager.h"
#include "core/diagnostics.h"
#include "core/vec3d.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "sound/frame_sound.h"

namespace {

constexpr int motion_heavy_first = 18;
constexpr int motion_heavy_last = 22;
constexpr uint8_t motion_code_run_back = 6;
constexpr double motion_jump_up = 6.0;
constexpr float motion_eye_standing = 1.2f;
constexpr float motion_eye_crouched = 0.6f;
constexpr float motion_eye_low = 0.3f;
constexpr float motion_dive_sink_per_frame = 0.04f * 0.9f;
// A person who lies down stays in sight this long before the prone test hides it.
constexpr int32_t motion_prone_delay_ms = 5000;

// The launch velocity of a jump in the person's own axes (forward, right, up).
struct jump_launch {
    double forward_standing;
    double right_standing;
    double forward_low;
    double right_low;
};

constexpr jump_launch jump_launches[] = {
    {0, 0, 0, 0},    // stop
    {4, 0, 1, 0},    // walk
    {0, -2, 0, -1},  // walk left
    {0, 2, 0, 1},    // walk right
    {-4, 0, -1, 0},  // walk back
    {6, 0, 6, 0},    // run
    {-4, 0, -4, 0},  // run back
};

}  // namespace

// The eye height along the up axis: the name is older than its use; every caller wants the
// height of the person's eyes above its position.
float dynamic::fp_speed_factor() const
{
    if (items == nullptr)
        return motion_eye_standing;
    const int gait = items->motion();
    if (gait == GAIT_RUN || gait == GAIT_RUNBACK)
        return motion_eye_standing;
    switch (items->stance()) {
    case STANCE_CROUCH: return motion_eye_crouched;
    case STANCE_PRONE:
    case STANCE_SWIM: return motion_eye_low;
    case STANCE_PRONEDIVE: {
        const dvModel* const body = items->bodyModel();
        const int frame = body != nullptr ? body->getFrame(true) : 0;
        return motion_eye_standing - static_cast<float>(frame) * motion_dive_sink_per_frame;
    }
    default: return motion_eye_standing;
    }
}

void dynamic::fp_set_stance(int stance)
{
    if (items == nullptr)
        return;
    if (stance == STANCE_PRONE && !fp_light_weapon()) {
        items->selectWeapon(-1);
        if (disabled != 0)
            return;
    }
    const int current = items->stance();
    if (current == STANCE_DIE || (stance == STANCE_SWIM && current == STANCE_SWIM))
        return;
    if (stance == STANCE_JUMP && (on_ground == 0 || current >= STANCE_JUMP))
        return;
    if (on_ground != 0) {
        if (disabled != 0)
            stance = STANCE_PRONE;
    } else if (fp_flying != 0) {
        stance = STANCE_FLY;
    } else if (stance == STANCE_PRONE || stance == STANCE_CROUCH) {
        return;
    }
    if (stance == current)
        return;
    if (on_ground != 0)
        walk_speed = 0.0f;
    if (stance == STANCE_JUMP) {
        const int gait = fp_move_state == motion_code_run_back ? GAIT_RUNBACK : items->motion();
        if (gait >= GAIT_STOP && gait <= GAIT_RUNBACK) {
            const jump_launch& launch = jump_launches[gait];
            const bool low = current == STANCE_CROUCH || current == STANCE_PRONE;
            const vec3d local{low ? launch.forward_low : launch.forward_standing,
                low ? launch.right_low : launch.right_standing, motion_jump_up};
            frame3d_rotate(vel, orient, local);
            on_ground = 0;
            if (move_mode == MOVE_ON_SEABED) {
                move_mode = MOVE_FLOATING;
                fp_select_item(-1, -1);
            }
        }
    }
    if (stance == STANCE_JUMP || stance == STANCE_PRONEDIVE)
        play_sound("PLAYER_JUMP.WAV", nullptr, nullptr, 0.0f, 1.0f, 0.0f);
    if (stance == STANCE_PRONE) {
        prone_ms = motion_prone_delay_ms;
        if (debug_log != nullptr && debug_level >= 2)
            std::fprintf(debug_log, "%s lies prone, in sight for %d ms\n", object_display_name(this), prone_ms);
    }
    fp_anim = items->setStance(stance);
    if (fp_anim < 0) {
        // Only a body that lacks the track falls back to standing; without a body there is
        // nothing to show and the stance is kept.
        if ((stance == STANCE_FLY || stance == STANCE_FLOAT) && items->bodyModel() != nullptr)
            fp_anim = items->setStance(STANCE_STAND);
        return;
    }
    if ((stance == STANCE_JUMP || stance == STANCE_PRONEDIVE) && items->bodyModel() != nullptr)
        items->bodyModel()->setFrame(0);
}

bool dynamic::fp_light_weapon() const
{
    const int kind = items != nullptr ? items->getWeapon() : -1;
    return kind < motion_heavy_first || kind > motion_heavy_last;
}
