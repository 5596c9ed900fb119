#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/object_types.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "sound/frame_sound.h"
#include "world/anomalies.h"
#include "world/command_state.h"

namespace {

// anomaly.state values the traveller sets itself; the anomaly's own are in world/anomalies.h.
constexpr int32_t hyper_aligning = 1;
constexpr int32_t hyper_jump_effect = 2;
constexpr int32_t hyper_arrival_effect = 5;

// dynamic.cloak
constexpr int32_t hyper_cloak_fading_out = 1;
constexpr int32_t hyper_cloak_cloaked = 2;
constexpr int32_t hyper_cloak_fading_in = 3;

// The transition-effect bit serves the jump effects as it serves the cloak's.
constexpr uint8_t hyper_effect_running = COLL_CLOAK_FADE;

constexpr float hyper_braked_speed = 0.01f;
constexpr float hyper_align_scale = 2000.0f;
constexpr int hyper_align_limit = 0x800;
// A turn step below this means the nose is on the entry point.
constexpr int hyper_aligned_step = 64;
constexpr float hyper_timer_idle = -200.0f;
constexpr float hyper_unseen_wait_seconds = 5.0f;
constexpr int32_t hyper_effect_settle_ms = 5000;
constexpr float hyper_speed_cap = 262144.0f;

constexpr int hyper_jump_effect_kind = 1;
constexpr int hyper_closing_effect_kind = 0;
constexpr const char* hyper_closing_texture = "particle_silver.tga";

constexpr const char* hyper_entering_voice = "DVV21.WAV";
constexpr int hyper_entering_expiry_ms = 60000;
// The drive's readiness is announced this long before the travel ends, and the recharge starts
// that much later.
constexpr const char* hyper_leaving_voice = "DVV30.WAV";
constexpr int32_t hyper_leaving_warning_ms = 1500;

bool hyper_cloak_fading(const dynamic& object)
{
    return object.cloak == hyper_cloak_fading_out || object.cloak == hyper_cloak_fading_in;
}

// Jump effects are shown only on uncloaked objects where the camera looks.
bool hyper_effects_seen(const dynamic& object)
{
    const region* const viewed = shown_region();
    return object.cloak != hyper_cloak_cloaked && viewed != nullptr && object.region == viewed;
}

// The next object of the tow chain still held by `member`, or null. A chain that runs back to the
// traveller ends there.
dynamic* hyper_next_towed(const dynamic& traveller, const dynamic& member)
{
    dynamic* const next = member.towing;
    if (next == nullptr || next == &traveller || !next->is_held_by_tow())
        return nullptr;
    return next;
}

void hyper_start_effect(dynamic& object, int kind, const char* texture, bool flag)
{
    if (dvModel* const model = object.get_model_instance())
        model->setEffect(kind, 100.0f, 100, texture, flag, false, nullptr);
}

// Without a model there is no effect to wait for.
bool hyper_effect_done(dynamic& object)
{
    const dvModel* const model = object.get_model_instance();
    return model == nullptr || model->effectProgress() >= 1.0f;
}

// Starts the jump effect, or the arrival's with its flag, on the traveller and its tow chain.
void hyper_start_chain_effects(dynamic& traveller, bool arrival)
{
    for (dynamic* member = &traveller; member != nullptr; member = hyper_next_towed(traveller, *member)) {
        hyper_start_effect(*member, hyper_jump_effect_kind, nullptr, arrival);
        if (!arrival)
            member->coll_flags |= hyper_effect_running;
    }
}

void hyper_close_effect(dynamic& object)
{
    hyper_start_effect(object, hyper_closing_effect_kind, hyper_closing_texture, false);
    object.coll_flags = static_cast<uint8_t>(object.coll_flags & ~hyper_effect_running);
}

// Share of the way from entry to exit after elapsed of duration ms: a cubic easing in up to half
// way and out after. A travel without duration (a save can hold one) has arrived.
float hyper_travel_share(int32_t elapsed, int32_t duration)
{
    if (duration <= 0)
        return 1.0f;
    if (2LL * elapsed <= duration) {
        const float u = 2.0f * static_cast<float>(elapsed) / static_cast<float>(duration);
        return 0.5f * u * u * u;
    }
    const float u = 2.0f * static_cast<float>(duration - elapsed) / static_cast<float>(duration);
    return 1.0f - 0.5f * u * u * u;
}

void hyper_brake(dynamic& object, int ms)
{
    vec3d_scale_assign(object.vel, 0.5f);
    vec3d step;
    vec3d_add_assign(motion_vec_a, vec3d_scale(step, object.vel, static_cast<float>(ms) * 0.001f));
}

// Turns the nose toward the entry point; true once it points there and no cloak fade runs.
bool hyper_aligned(dynamic& object)
{
    vec3d to_entry;
    vec3d_sub(to_entry, object.anomaly->entry, motion_vec_a);
    vec3d_normalize(to_entry, to_entry);
    vec3d nose;
    frame3d_get_column(nose, object.orient, 0);
    const int step = object.turn_axis_toward(1, to_entry, nose, hyper_align_scale, hyper_align_limit, false, nullptr);
    return step < hyper_aligned_step && !hyper_cloak_fading(object);
}

// True when the traveller may leave the aligning phase this frame.
bool hyper_enter_jump(dynamic& object)
{
    ::anomaly& jump = *object.anomaly;
    if (hyper_effects_seen(object)) {
        hyper_start_chain_effects(object, false);
        jump.state = hyper_jump_effect;
        return true;
    }
    // Unseen, the jump takes as long as the effect would have; the object's update counts the
    // timer down.
    if (object.jump_fx_timer == hyper_timer_idle)
        object.jump_fx_timer = hyper_unseen_wait_seconds;
    if (object.jump_fx_timer > 0.0f)
        return false;
    object.jump_fx_timer = hyper_timer_idle;
    jump.state = ANOMALY_IN_TRANSIT;
    return true;
}

void hyper_align(dynamic& object)
{
    if (!hyper_aligned(object) || !hyper_enter_jump(object))
        return;
    if (&object == player_craft)
        queue_sound(hyper_entering_voice, hyper_entering_expiry_ms);
}

void hyper_wait_for_jump_effects(dynamic& object)
{
    for (dynamic* member = &object; member != nullptr; member = hyper_next_towed(object, *member)) {
        if (!hyper_effect_done(*member))
            return;
    }
    for (dynamic* member = &object; member != nullptr; member = hyper_next_towed(object, *member))
        member->fx_timer = hyper_effect_settle_ms;
    object.anomaly->state = ANOMALY_IN_TRANSIT;
}

void hyper_announce_arrival(dynamic& object, const ::anomaly& jump)
{
    if (&object != player_craft || object.jump_recharge != 0)
        return;
    if (jump.elapsed + hyper_leaving_warning_ms <= jump.duration)
        return;
    queue_sound(hyper_leaving_voice, hyper_leaving_warning_ms);
    object.jump_recharge = object.objdef->jump_recharge_ms + hyper_leaving_warning_ms;
}

bool hyper_streaks_shown(const dynamic& object)
{
    if (view_mode == view_mode_tactical_map)
        return false;
    return &object == player_craft || (view_mode == view_mode_external && viewed_object == &object);
}

void hyper_carry(dynamic& object, const ::anomaly& jump, float share)
{
    vec3d way;
    vec3d_sub(way, jump.exit, jump.entry);
    vec3d along;
    vec3d_add(motion_vec_b, jump.entry, vec3d_scale(along, way, share));
    steer_requested = true;
    // The speed shown is the mean over the travel so far, mirrored after half way.
    const float mirrored = share > 0.5f ? 1.0f - share : share;
    if (jump.elapsed != 0)
        object.speed = std::min(vec3d_length(way) * mirrored / (static_cast<float>(jump.elapsed) * 0.001f), hyper_speed_cap);
    vec3d heading;
    vec3d_normalize(heading, vec3d_sub(heading, motion_vec_b, motion_vec_a));
    vec3d_scale(object.vel, heading, object.speed);
    motion_vec_a = motion_vec_b;
    if (hyper_streaks_shown(object) && object.model_instance != nullptr)
        effects_manager.drawStarStreaks(object.model_instance->worldMatrix);
}

void hyper_travel(dynamic& object)
{
    const ::anomaly& jump = *object.anomaly;
    hyper_announce_arrival(object, jump);
    if (object.status == STATUS_ACTIVE)
        hyper_carry(object, jump, hyper_travel_share(jump.elapsed, jump.duration));
    else
        vec3d_scale_assign(object.vel, 0.5f);
}

void hyper_end_travel(dynamic& object)
{
    if (hyper_cloak_fading(object))
        return;
    object.attack_reported = 0;
    if (hyper_effects_seen(object) && (object.coll_flags & hyper_effect_running) != 0) {
        hyper_start_chain_effects(object, true);
        object.anomaly->state = hyper_arrival_effect;
        return;
    }
    object.anomaly->state = ANOMALY_REMOVE;
}

void hyper_wait_for_arrival_effects(dynamic& object)
{
    bool chain_done = true;
    for (dynamic* member = hyper_next_towed(object, object); member != nullptr;
         member = hyper_next_towed(object, *member)) {
        if ((member->coll_flags & hyper_effect_running) != 0) {
            if (hyper_effect_done(*member))
                hyper_close_effect(*member);
            else
                chain_done = false;
        }
        member->fx_timer = hyper_effect_settle_ms;
    }
    if (!chain_done || !hyper_effect_done(object))
        return;
    object.fx_timer = hyper_effect_settle_ms;
    object.attack_reported = 0;
    object.anomaly->state = ANOMALY_REMOVE;
    hyper_close_effect(object);
}

}  // namespace

void dynamic::hyperspace_travel(int ms)
{
    release_attached();
    effects_stop();
    // The object's update holds a speed of 0 on objects with this bit.
    coll_flags |= COLL_TOWED;
    move_mode = MOVE_FOLLOW;
    speed = vec3d_length(vel);
    if (speed > 0.0f) {
        speed *= 0.5f;
        vec3d nose;
        if (vec3d_dot(vel, frame3d_get_column(nose, orient, 0)) > 0.0f)
            speed = -speed;
    }
    switch (anomaly->state) {
    case ANOMALY_NEW:
        if (std::abs(speed) > hyper_braked_speed) {
            hyper_brake(*this, ms);
            return;
        }
        anomaly->set_endpoints(this);
        anomaly->state = hyper_aligning;
        hyper_align(*this);
        return;
    case hyper_aligning:
        hyper_align(*this);
        return;
    case hyper_jump_effect:
        hyper_wait_for_jump_effects(*this);
        return;
    case ANOMALY_IN_TRANSIT:
        hyper_travel(*this);
        return;
    case ANOMALY_TRANSIT_OVER:
        hyper_end_travel(*this);
        return;
    case hyper_arrival_effect:
        hyper_wait_for_arrival_effects(*this);
        return;
    default:
        return;
    }
}
