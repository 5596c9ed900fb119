/*
 * Runs a tow from both ends. The tower's towing pointer names the wanted load, and the load's
 * towed_by is set once the lock takes, so the two together tell a pending tow from a held one.
 * tractor_beam_step releases the load of a stranded tower, carries on a held tow, or tries to
 * lock, which can end in the load's destruction instead. While the tow holds, the tower's step
 * also updates the load, and follow_tower draws a load toward its tower's anchor.
 */
#include <cstdio>

#include "core/diagnostics.h"
#include "core/random.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_names.h"
#include "objects/object_update_steps.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "terrain/ground_probe.h"

namespace {

constexpr int tractor_reach = 1000;
constexpr int tractor_person_reach = 2000;
// After this long over a planet a load that drags under the ground tears loose.
constexpr int32_t tractor_ground_check_ms = 10000;
// Systems the resisting crew of a towed craft damages: the command craft's tractor, a shuttle's.
constexpr int tractor_cc_system = 29;
constexpr int beam_shuttle_system = 10;
constexpr int tractor_first_shuttle_slot = 17;
constexpr int16_t tractor_cargo_pod = OBJTYPE_CARGO;
constexpr int tractor_prompt_colour = 0x10F;
constexpr double tractor_follow_ahead = 2000.0;
constexpr double tractor_follow_side = 1500.0;

bool tractor_over_surface(const dynamic& o)
{
    return o.region != nullptr && o.region->surface_kind != 0;
}

// The load is under when its position is lower than the terrain plus its own ground_height(), with
// terrain below zero counted as zero. With h 50 and below 5 the limit is 55; with h -30 it is 5,
// not -25.
bool tractor_dragged_under(dynamic& held)
{
    const float h = pte_height_at(held.pos);
    if (terrain_hit == 0)
        return false;
    const float below = held.ground_height();
    return held.pos.z < h + below || (h < 0.0f && held.pos.z < below);
}

void tractor_hold(dynamic& tower, dynamic& held, int ms)
{
    tower.tow_ms += ms;
    held.effects_stop();
    held.update(ms);
    // The check follows the update so that it reads the position the update left. Letting go
    // clears both ends, since a towed_by left behind would make tractor_may_lock refuse the load
    // to a later tower.
    if (tower.tow_ms > tractor_ground_check_ms && tractor_over_surface(tower) && tractor_dragged_under(held)) {
        held.towed_by = nullptr;
        tower.towing = nullptr;
        return;
    }
    held.renew_abandon_countdown();
}

// A lock onto an object that holds the tower, directly or up the tower's chain, would leave both
// held and neither updated again.
bool tractor_ring(const dynamic& tower, const dynamic& held)
{
    // The step limit ends the walk if the chain above loops without passing through the load.
    int steps = 0;
    for (const dynamic* up = tower.towed_by; up != nullptr && steps < craft_slot_count * 4; up = up->towed_by, ++steps) {
        if (up == &held)
            return true;
    }
    return false;
}

bool tractor_may_lock(dynamic& tower, dynamic& held)
{
    if (held.towed_by != nullptr || tower.tow_chain_loops() || tractor_ring(tower, held))
        return false;
    // Reach is measured from the tow anchor, not the tower's position, and the limit itself is
    // out: a craft at exactly 1000 is refused.
    vec3d anchor;
    tower.tow_anchor(anchor);
    vec3d apart;
    const float distance = vec3d_length(vec3d_sub(apart, held.pos, anchor));
    const float reach = static_cast<float>(held.is_person() ? tractor_person_reach : tractor_reach);
    return distance < reach && held.is_towable();
}

void tractor_prompt(const char* key, int mode)
{
    comm_message(0, text_lookup(key), "BEEP01.WAV", 0, tractor_prompt_colour, mode, "BEEP02.WAV");
}

// What a tower does once it has its load, when the player is not asked.
void tractor_carry_on(dynamic& tower)
{
    // 4 reports and then holds like 1; other values, 2 among them, send the tower to its tow_goal
    // if it has one and otherwise change nothing.
    switch (tower.order_param2) {
    case 0:
        tower.return_to_base();
        return;
    case 3:
        tower.escort_target = tower.leader = tower.set_target(tower.tow_goal);
        return;
    case 4:
        tower.report_awaiting_orders();
        [[fallthrough]];
    case 1:
        tower.order_target = tower.set_target(nullptr);
        tower.hold();
        return;
    default:
        if (tower.tow_goal == nullptr)
            return;
        tower.order_target = tower.set_target(tower.tow_goal);
        tower.ai_state = AI_STATE_COLLIDE;
        return;
    }
}

void tractor_locked(dynamic& tower, dynamic& held)
{
    held.towed_by = &tower;
    if (tower.is_command_craft())
        comm_message(8, text_lookup("DVV88HTO"), "DVV88HTO.WAV", 500, 15, 4);
    if (debug_log != nullptr)
        std::fprintf(debug_log, "%s tractor lock on \n", object_display_name(&tower));
    if (held.in_player_fleet())
        held.shields_down();
    craft_control* const control = craft_control_of(&tower);
    if (&tower == player_craft && control != nullptr && control->is_command_craft != 0 && held.in_player_fleet()) {
        tractor_prompt("DYNAMIC_RECOVER?", 10);
    } else if (&tower == player_craft && control != nullptr && control->is_shuttle != 0 && held.objdef != nullptr &&
               held.objdef->type == tractor_cargo_pod) {
        tractor_prompt("DYNAMIC_TRANSFER_CARGO?", 7);
        control->mfd_toggle_b = 1;
        control->mfd1_page = 2;
        control->mfd_focus = 2;
    } else {
        tractor_carry_on(tower);
    }
}

// The crew of the load, when it resists, blows it up rather than be taken, hurting the tower's
// beam; a person is never taken.
void tractor_resisted(dynamic& tower, dynamic& held, bool crew_resists)
{
    // A person who does not resist is killed without damage to the tower; a resisting crew costs
    // the beam at most 49.
    if (crew_resists && gamer != nullptr) {
        if (tower.is_command_craft())
            gamer->damageSystem(tractor_cc_system, game_rand() % 50);
        else if (tower.is_shuttle_slot())
            gamer->damageShuttleSystem(tower.slot - tractor_first_shuttle_slot, beam_shuttle_system, game_rand() % 50);
    }
    held.kill(&tower, true, "Suicidal Crew");
    // The load's towed_by was still null when the lock was tried, so the tower's pointer is the
    // one to clear.
    tower.towing = nullptr;
}

}  // namespace

void tractor_beam_step(dynamic& tower, int ms)
{
    dynamic* const held = tower.towing;
    if (tower.is_stranded()) {
        held->towed_by = nullptr;
        tower.towing = nullptr;
        return;
    }
    if (held->towed_by == &tower) {
        tractor_hold(tower, *held, ms);
        return;
    }
    // A refusal leaves towing set, so the lock is tried again on the next call.
    if (!tractor_may_lock(tower, *held))
        return;
    // One roll decides both whether the crew resists and whether the beam takes the damage.
    const bool crew_resists = held->crew_resists_tow();
    if (!held->is_person() && !crew_resists)
        tractor_locked(tower, *held);
    else
        tractor_resisted(tower, *held, crew_resists);
}

void dynamic::follow_tower()
{
    watch_target = nullptr;
    leave_support();
    vec3d anchor;
    towed_by->tow_anchor(anchor);
    motion_vec_b = anchor;
    steer_requested = true;
    if (towed_by->anomaly == nullptr) {
        // Closes half of the gap per call whatever the elapsed time, so with a still anchor 800
        // becomes 400, then 200. A tower with an anomaly gets its load put on the anchor at once.
        vec3d half;
        vec3d_scale(half, vec3d_sub(half, anchor, motion_vec_a), 0.5f);
        vec3d_add_assign(motion_vec_a, half);
    } else {
        motion_vec_a = anchor;
    }
    // Lining up the nose alone would leave roll free, so the side axis is turned to match as well.
    vec3d ahead;
    frame3d_get_column(ahead, towed_by->orient, 0);
    vec3d nose;
    frame3d_get_column(nose, orient, 0);
    turn_axis_toward(1, ahead, nose, static_cast<float>(tractor_follow_ahead), 0x8000, false, nullptr);
    vec3d side;
    frame3d_get_column(side, towed_by->orient, 1);
    vec3d lateral;
    frame3d_get_column(lateral, orient, 1);
    turn_axis_toward(2, side, lateral, static_cast<float>(tractor_follow_side), 0x8000, false, nullptr);
}
