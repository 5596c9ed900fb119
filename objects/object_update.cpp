/*
 * Runs one object's frame: dynamic::update calls the steps in a fixed order, from timers and links
 * through life time, weapons and cloak to motion, behaviour and the committed position. A step
 * that returns false ends the frame, because the object has left play, sleeps or has flown as a
 * munition, and nothing below it runs. The opening step stores the position before anything moves
 * it and fills scratch vectors shared by all objects, which the range limit reads later, so the
 * updates of two objects must not be interleaved.
 */
#include <cmath>
#include <cstdio>

#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "mission/script_triggers.h"
#include "model/dv_model.h"
#include "model/redraw_passes.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_names.h"
#include "objects/object_update_steps.h"
#include "ship/jump_readiness.h"
#include "ship/pilot_chatter.h"
#include "world/contact_list.h"
#include "world/group_members.h"

namespace {

constexpr float update_jump_fx_idle = -200.0f;
constexpr int32_t update_stranded_ms = 900000;
constexpr int32_t update_fade_ms = 5000;
// Beyond this distance from the origin on any axis an object has left the world.
constexpr double update_world_edge = 53687091200.0;
// A disabled craft of these types blows itself up 5 to 10 minutes later.
constexpr int16_t update_scuttled_types[] = {OBJTYPE_FIGHTER,  OBJTYPE_SHUTTLE, OBJTYPE_CRUISER,
                                             OBJTYPE_CARRIER,  OBJTYPE_TRANSPORT, OBJTYPE_CLOSEAIR};
// Terrain following runs in slices of this many ms.
constexpr int update_terrain_slice_ms = 50;
constexpr float update_landing_range = 750.0f;
constexpr int32_t update_terrain_grace_ms = 1000;

bool update_on_surface(const dynamic& o)
{
    return o.region != nullptr && o.region->surface_kind != 0;
}

// -1 stands for a record without a type.
int16_t update_type_code(const dynamic& o)
{
    return o.objdef != nullptr ? o.objdef->type : -1;
}

// Counts a timer down by ms, stopping at 0; true when it ran out in this call.
bool update_count_down(int32_t& timer, int ms)
{
    // A timer at 0 is not running, so the end is reported once: 16 less 20 gives -4, is set to 0
    // and returns true, and the next call returns false.
    if (timer == 0)
        return false;
    timer -= ms;
    if (timer > 0)
        return false;
    timer = 0;
    return true;
}

void update_opening_timers(dynamic& o, int ms)
{
    // This timer is in seconds, unlike the others: a frame of 50 ms takes off 0.05. It stops at
    // the first value below 0.
    if (o.jump_fx_timer >= 0.0f && o.jump_fx_timer != update_jump_fx_idle)
        o.jump_fx_timer -= ms / 1000.0f;
    if (update_count_down(o.prone_ms, ms)) {
        contact_count = -1;
        if (debug_log != nullptr && debug_level >= 2 && o.fp_is_prone())
            std::fprintf(debug_log, "%s lies low, out of sight\n", object_display_name(&o));
    }
    o.gas_damage();
    if (redraw_pass_flags[redraw_pass_damage_smoke] != 0)
        o.update_damage_smoke();
    // Must come before any step that moves the object: prev_pos and sweep_from keep where the
    // frame began, and motion_vec_a carries the same point to update_range_limit.
    o.prev_pos = o.pos;
    o.sweep_from = o.prev_pos;
    motion_vec_a = o.sweep_from;
    steer_requested = false;
    motion_vec_b = motion_vec_a;
    update_count_down(o.hold_ms, ms);
}

// A craft that keeps waiting to dock for a quarter of an hour gives up for good.
bool update_stranded_watchdog(dynamic& o, int ms)
{
    // Objects of the player's fleet and those with a script id are exempt, however long they wait.
    if (o.status != STATUS_ACTIVE || o.in_player_fleet() || o.has_script_id())
        return true;
    // Any other order clears the count, so only an unbroken wait adds up.
    if (o.order != ORDER_DOCK) {
        o.stranded_ms = 0;
        return true;
    }
    if (o.stranded_ms == 0)
        o.stranded_ms = update_stranded_ms;
    o.stranded_ms -= ms;
    if (o.stranded_ms >= 0)
        return true;
    o.kill(&o, false, "Stranded");
    return false;
}

void update_arrival_shimmer(dynamic& o)
{
    if ((o.coll_flags & COLL_CLOAK_FADE) == 0 || o.anomaly != nullptr || o.is_cloaked())
        return;
    if (dvModel* const model = o.get_model_instance())
        model->setEffect(0, 100.0f, 100, "particle_silver.tga", true, false, nullptr);
    // Cleared even when there is no model to show the effect; otherwise this step would run again
    // each frame and keep resetting fx_timer.
    o.coll_flags &= static_cast<uint8_t>(~COLL_CLOAK_FADE);
    o.fx_timer = update_fade_ms;
}

bool update_abandoned(dynamic& o, int ms)
{
    // 0 or less means that no count is running; a running one ends with the object vanishing and
    // the frame cut short.
    if (o.abandon_ms <= 0)
        return true;
    o.abandon_ms -= ms;
    if (o.abandon_ms > 0)
        return true;
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Disabled/SOS object %s was destroyed\n", object_display_name(&o));
    o.abandon_ms = 0;
    o.vanish();
    return false;
}

// True when the watch has to end. Any cloak state but 0 hides the watched object unless the
// watcher's cloak_ready() holds, and the watched object must also be active, untowed and in the
// region of the player's craft.
bool update_watch_lost(dynamic& o, const dynamic& watched)
{
    if (watched.cloak != 0 && !o.cloak_ready())
        return true;
    if (watched.towed_by != nullptr || watched.status != STATUS_ACTIVE)
        return true;
    if (player_craft == nullptr || watched.region != player_craft->region)
        return true;
    // An object without craft control keeps its watch; one with it keeps the watch only while the
    // watched object is also its target.
    const craft_control* const control = craft_control_of(&o);
    return control != nullptr && control->target != &watched;
}

void update_links(dynamic& o, int ms)
{
    if (o.watch_target != nullptr && update_watch_lost(o, *o.watch_target))
        o.watch_target = nullptr;
    // Region 0 is never a navigation goal.
    if (o.nav_region > 0 && o.nav_region < region_count && &regions[o.nav_region] == o.region) {
        // The goal counts as reached once the object is in that region. The range tests above come
        // first because they guard the index into regions.
        o.nav_region = -1;
        o.goal_object = nullptr;
    }
    if (o.group_member != nullptr)
        o.group_member->keepalive_ms -= ms;
}

bool update_scuttles(const dynamic& o)
{
    const int16_t type = update_type_code(o);
    for (const int16_t code : update_scuttled_types) {
        if (type == code)
            return true;
    }
    return false;
}

void update_disabled_craft(dynamic& o)
{
    // A life time already running is left alone, so the random delay is drawn once and not anew
    // each frame. A craft under tow does not start one.
    if (o.towed_by != nullptr || o.disabled == 0 || o.life_ms != 0 || !update_scuttles(o))
        return;
    o.order_target = nullptr;
    o.set_target(nullptr);
    // Gives 300000 to 599940 ms. update_life_time runs next in the same frame and already takes
    // its first share.
    o.life_ms = (5000 + game_rand() % 5000) * 60;
}

// The life time of a timed object runs out: it blows itself up.
bool update_life_time(dynamic& o, int ms)
{
    // 0 means no limit, so a count that lands exactly on 0 is moved to -1: 16 ms left in a frame
    // of 16 ms would otherwise turn into an endless life.
    if (o.life_ms != 0) {
        o.life_ms -= ms;
        if (o.life_ms == 0)
            o.life_ms = -1;
    }
    if (o.life_ms >= 0)
        return true;
    if (o.is_missile_like() && o.launcher != nullptr)
        pilot_chatter(o.launcher->slot, text_lookup("PILOT_MISSED"));
    if (o.status == STATUS_ACTIVE) {
        o.life_ms = o.objdef->life_ms;
        o.kill(nullptr, true, "Self-Detonation");
    }
    // The false below ends the update before its own call for the flashes, so they are aged here.
    o.age_muzzle_flashes();
    return false;
}

void update_range_limit(dynamic& o)
{
    if (o.in_player_fleet() || o.status != STATUS_ACTIVE)
        return;
    // Tests the position stored at the start of the frame, before this frame's motion.
    if (std::fabs(motion_vec_a.x) > update_world_edge || std::fabs(motion_vec_a.y) > update_world_edge ||
        std::fabs(motion_vec_a.z) > update_world_edge)
        o.kill(nullptr, false, "Range Limit");
}

uint32_t update_spin_angle(int32_t spin, double scale)
{
    // The step through int64_t is needed for negative spins, as converting a negative double
    // straight to uint32_t is undefined. A spin of -1 at scale 65536 wraps to 0xFFFF0000, a turn
    // the other way.
    return static_cast<uint32_t>(static_cast<int64_t>(spin * scale));
}

// Asteroids tumble in space, slower the more cargo they hold.
void update_tumble(dynamic& o, int ms)
{
    if (!update_on_surface(o)) {
        // The 1 added keeps an empty asteroid from dividing by zero. With n_cargo 3 the scale is
        // 65536 / 4 = 16384, a quarter of the empty one's turn.
        const double scale = 65536.0 / (o.n_cargo + 1);
        const int32_t* const spin = o.objdef->spin;
        if (spin[0] != 0)
            frame3d_rotate_x(o.orient, update_spin_angle(spin[0], scale));
        if (spin[1] != 0)
            frame3d_rotate_y(o.orient, update_spin_angle(spin[1], scale));
        if (spin[2] != 0)
            frame3d_rotate_z(o.orient, update_spin_angle(spin[2], scale));
    }
    if (o.spin_rate == 0)
        return;
    // The extra spin dies away in proportion to itself: a rate of 1000 over 50 ms turns by 50 and
    // leaves 950.
    const double turn = o.spin_rate * ms / 1000.0;
    frame3d rotation{};
    frame3d_set_axis_angle(rotation, o.spin_axis.x, o.spin_axis.y, o.spin_axis.z,
                           static_cast<uint32_t>(static_cast<int64_t>(turn * 65536.0)));
    frame3d_compose(o.orient, o.orient, rotation);
    o.spin_rate -= static_cast<int32_t>(turn);
    // Rates from -15 to 15 count as stopped, and at 0 the whole turn is skipped.
    if (o.spin_rate > -16 && o.spin_rate < 16)
        o.spin_rate = 0;
}

void update_small_timers(dynamic& o, int ms)
{
    if (o.ground_timer != 0) {
        // Levelling is confined to the last three seconds of the timer, and runs before the count
        // so that it sees the time still left.
        if (o.ground_timer < 3000)
            o.level_up(ms);
        update_count_down(o.ground_timer, ms);
    }
    update_count_down(o.sweep_timer, ms);
    update_count_down(o.capture_timer, ms);
    if (update_count_down(o.jink_timer, ms))
        o.jink_count = 0;
    // 0 means not running, so an exact hit on 0 becomes -1; an expired timer stays negative and
    // can be told from an idle one.
    if (o.align_timer != 0) {
        o.align_timer -= ms;
        if (o.align_timer == 0)
            o.align_timer = -1;
    }
}

void update_jump_recharge(dynamic& o, int ms)
{
    if (o.jump_recharge == 0)
        return;
    int32_t used = 0;
    // A ready command craft recharges at a rate that makes the full jump_recharge_ms of the
    // player's craft type last 1500 ms: with 30000, a frame of 50 ms takes off 1000. Without a
    // player craft the rate is 0 and nothing is taken off.
    if (o.is_command_craft() && cc_jump_ready(&o)) {
        const int32_t rate = player_craft != nullptr && player_craft->objdef != nullptr ? player_craft->objdef->jump_recharge_ms : 0;
        used = static_cast<int32_t>(static_cast<int64_t>(ms) * rate / 1500);
    } else {
        // With an engine level of 100 and a tow speed of 50 percent, 50 ms count as 25. The
        // product is formed in 64 bits so that it cannot overflow before the division.
        used = static_cast<int32_t>(static_cast<int64_t>(ms) * o.engine_level() * o.tow_speed_percent() / 10000);
    }
    o.jump_recharge = o.jump_recharge > used ? o.jump_recharge - used : 0;
}

void update_motion(dynamic& o, int ms)
{
    if (o.towed_by != nullptr) {
        // A towed object makes no motion of its own; dynamic::update later calls follow_tower for
        // it and, because of this flag, sets its speed to 0.
        o.coll_flags |= COLL_TOWED;
        return;
    }
    if (o.is_person()) {
        // A long arm drawn from the back keeps the back's place until the hand takes it back to
        // rest; the AI's aim may pitch it again after this.
        o.fp_reset_weapon_pose();
        // Written to the type record and not to the object, ahead of each motion step of a person.
        o.objdef->ground_height = -1.0f;
        o.fp_motion_step(ms);
        return;
    }
    o.motion_step(ms);
}

void update_aim_mounts(dynamic& o)
{
    const craft_control* const control = craft_control_of(&o);
    // Under craft control only the selected mount is aimed, at the control's target; other objects
    // aim all their mounts at their own.
    if (control != nullptr) {
        o.aim_mounts(control->target, o.weapon_group, o.weapon_mount_index);
        return;
    }
    // A group's mounts are numbered from 0 without gaps: the first missing one ends the group.
    const uint8_t groups = o.mounted_groups();
    // Bit n of the mask stands for group n: a mask of 5 aims groups 0 and 2.
    for (int group = 0; group < 3; ++group) {
        if ((groups & (1 << group)) == 0)
            continue;
        for (int index = 0; index < 4 && o.has_mount(group, index); ++index)
            o.aim_mounts(o.target, group, index);
    }
}

bool update_follows_terrain(const dynamic& o)
{
    if (o.anomaly != nullptr || !update_on_surface(o) || (o.objdef->flags & OBJDEF_FLAG_FLIES) == 0)
        return false;
    if (o.grace_ms >= update_terrain_grace_ms || o.disabled != 0 || o.support != nullptr || o.on_ground != 0)
        return false;
    if (o.move_mode == MOVE_FLOATING || o.move_mode == MOVE_SUNK || o.is_stranded() || o.ground_timer != 0)
        return false;
    // A landing craft is released from the terrain within 750 of its goal, so that it can come
    // down to the ground.
    return o.ai_state != AI_STATE_LAND || o.goal_range > update_landing_range;
}

void update_terrain_following(dynamic& o, int ms)
{
    if (!update_follows_terrain(o))
        return;
    // A frame of 120 ms runs as slices of 50, 50 and 20, so a slow frame does not follow the
    // ground in one coarse step.
    for (int left = ms; left > 0; left -= update_terrain_slice_ms)
        o.terrain_follow(left < update_terrain_slice_ms ? left : update_terrain_slice_ms);
}

}  // namespace

// One frame of ms milliseconds. The order matters: a new step belongs above or below the early
// returns depending on whether sleeping objects and munitions need it.
void dynamic::update(int ms)
{
    // A record not yet set up from a type (a slot that was never deployed) has nothing to run.
    if (objdef == nullptr)
        return;
    update_opening_timers(*this, ms);
    if (!update_stranded_watchdog(*this, ms))
        return;
    update_arrival_shimmer(*this);
    update_count_down(fx_timer, ms);
    if (!update_abandoned(*this, ms))
        return;
    update_links(*this, ms);
    if (!update_dormancy(*this, ms))
        return;
    // The last collider is remembered only for as long as the grace time runs.
    if (update_count_down(grace_ms, ms))
        last_collider = nullptr;
    update_disabled_craft(*this);
    if (!update_life_time(*this, ms))
        return;
    update_range_limit(*this);
    update_tumble(*this, ms);
    // Most munitions fly and finish here, so they never reach the weapon, motion or commit steps
    // below.
    if (!update_munition(*this, ms))
        return;
    // Cleared before the tubes run, so the flag lasts past this frame only if a later step sets it
    // again.
    fx_flags &= static_cast<uint8_t>(~FX_TUBE_LOCKING);
    update_tubes(*this, ms);
    update_small_timers(*this, ms);
    update_gun_charge(*this, ms);
    update_turrets(*this, ms);
    update_cloak();
    // Counts updates, not milliseconds.
    if (fire_cooldown != 0)
        --fire_cooldown;
    update_stamina(*this, ms);
    update_jump_recharge(*this, ms);
    if (script != nullptr && move_pc == nullptr)
        script_next_movement(this);
    update_upkeep(*this, ms);
    update_motion(*this, ms);
    update_aim_mounts(*this);
    if (!update_on_surface(*this))
        planet_keep_out();
    age_muzzle_flashes();
    update_behaviour(*this, ms);
    update_person(*this, ms);
    // Comes after the object's own motion and behaviour, so that the tower has the last word, and
    // before the position is committed.
    if (towed_by != nullptr)
        follow_tower();
    if ((coll_flags & COLL_TOWED) != 0)
        speed = 0.0f;
    commit_position();
    update_tractor_beam(*this, ms);
    update_terrain_following(*this, ms);
}
