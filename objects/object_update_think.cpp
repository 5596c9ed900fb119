/*
 * Decides what an object does in one step of ms milliseconds, entered through update_behaviour. An
 * object that is neither stranded nor tied to an anomaly either flies its transition or goes
 * through three stages in order: the timed think point, which may pick a new target, then the
 * tactical step, then turret fire. Guns are advanced last on both paths. The transition path works
 * through the shared motion scratch vectors, so motion_vec_a has to be filled before it runs.
 */
#include <cstdio>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/random.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_names.h"
#include "objects/object_update_steps.h"
#include "world/contact_list.h"
#include "world/relations.h"
#include "world/world_tick.h"

namespace {

// Diagnostic switch that stops turret tracking.
constexpr int think_no_turrets = 4;
// dynamic.craft_control.autopilot: engaged, following waypoints (which also stops the contacts).
constexpr uint8_t think_autopilot_on = 0x1;
constexpr uint8_t think_autopilot_waypoints = 0x2;
constexpr int32_t think_grudge_limit = 100;
constexpr int16_t think_slow_type = 14;

// Friendly fire taken since the last think point turns into a grudge that fades by a quarter at
// each; past the limit the friend becomes an enemy.
void think_fold_grudges(dynamic& o)
{
    for (relation_node* node = o.relations; node != nullptr; node = node->next) {
        if (node->hostile != 0)
            continue;
        // New damage is added before the fade: a grudge of 100 with a tally of 40 becomes 140 * 75
        // / 100 = 105 and passes the limit, while the same grudge with no tally drops to 75.
        node->word_b = (node->word_b + node->tally) * 75 / 100;
        node->tally = 0;
        if (node->word_b <= think_grudge_limit)
            continue;
        alliance_link(&o, node->other, true);
        if (debug_log != nullptr)
            std::fprintf(debug_log, "%s is now hostile to %s due to Friendly Fire\n", object_display_name(&o),
                         object_display_name(node->other));
        contact_count = -1;
    }
}

void think_decide(dynamic& o, int ms)
{
    const craft_control* const control = craft_control_of(&o);
    if (&o == player_craft && control != nullptr && (control->autopilot & think_autopilot_waypoints) == 0)
        o.update_contacts();
    else if (o.is_person())
        o.fp_ai(ms);
    else
        o.ai(ms);
}

void think_point(dynamic& o, int ms)
{
    // The timer may run below zero, and the decision then waits for the next call: 10 left and a
    // step of 16 gives -6 and returns.
    if (o.think_ms >= 1) {
        o.think_ms -= ms;
        return;
    }
    think_fold_grudges(o);
    o.renew_group_keepalive();
    // With a non-negative game_rand the pause is 4000 to 9999 ms, or 15000 to 29999 for the slow
    // type. The random part spreads the think points of different objects over time.
    o.think_ms = o.objdef->type == think_slow_type ? 15000 + game_rand() % 15000 : 4000 + game_rand() % 6000;
    o.think_period = o.think_ms;
    // Kept for comparison and never dereferenced, so it does not matter what became of the old
    // target.
    const dynamic* const before = o.target;
    think_decide(o, ms);
    if (debug_log != nullptr && o.target != nullptr && o.target != before)
        std::fprintf(debug_log, "%s targetting %s\n", object_display_name(&o), object_display_name(o.target));
    // Starts the counter that upkeep_activity advances; a count already running is left alone.
    if (o.status == STATUS_ACTIVE && o.order != ORDER_HOLD && o.activity == 0)
        o.activity = 1;
}

// The player's vehicle flown by hand gets no tactical step; on autopilot or beaming up it does.
bool think_flown_by_ai(dynamic& o)
{
    const craft_control* const control = craft_control_of(&o);
    // Without a control block even the player's craft counts as flown by the AI.
    if (&o != player_craft || control == nullptr)
        return true;
    return (control->autopilot & (think_autopilot_on | think_autopilot_waypoints)) != 0 ||
           o.ai_state == AI_STATE_BEAM_UP;
}

void think_tactical(dynamic& o, int ms)
{
    if (o.towed_by != nullptr || !think_flown_by_ai(o))
        return;
    if (o.is_person()) {
        o.tactical_person(ms);
    } else {
        o.tactical(ms);
        // Evaluated after the tactical step, so it sees the mode now in force: yaw align starts
        // the timer at 5000 or keeps a running value, and another mode clears it.
        o.align_timer = o.move_mode == MOVE_YAW_ALIGN ? (o.align_timer == 0 ? 5000 : o.align_timer) : 0;
    }
    if (o.order == ORDER_PATROL || o.order == ORDER_LAY || o.order == ORDER_SAR || o.order == ORDER_SWEEP)
        o.area_order_step();
}

void think_turret_fire(dynamic& o)
{
    if (o.objdef->turret_count <= 0 || diagnostic_flags[think_no_turrets] != 0)
        return;
    if (&o == player_craft) {
        const craft_control* const control = craft_control_of(&o);
        // The player's turrets need all three settings at once; a missing control block also keeps
        // them silent.
        if (control == nullptr || control->turret_auto == 0 || control->pta_level == 0 || control->weapons_armed == 0)
            return;
    }
    // Stations fire through their turrets like any other object.
    o.turret_control();
}

void think_transition(dynamic& o, const craft_control& control, int ms)
{
    motion_vec_b = control.autopilot_goal;
    steer_requested = true;
    vec3d apart;
    o.goal_range = vec3d_length(vec3d_sub(apart, motion_vec_b, motion_vec_a));
    o.hyperspace_jump(nullptr);
    o.steer_to_goal(static_cast<float>(ms) * 0.001f);
}

// True only when a control block exists, which is what lets update_behaviour dereference control.
bool think_in_transition(const dynamic& o, const craft_control* control)
{
    return &o == player_craft && control != nullptr && (control->in_transition != 0 || transit_state != 0);
}

}  // namespace

void update_behaviour(dynamic& o, int ms)
{
    const bool stranded = o.is_stranded();
    if (stranded && o.on_ground != 0) {
        // Each call keeps nine tenths of the velocity whatever ms is, so about 35 percent is left
        // after ten calls.
        vec3d_scale_assign(o.vel, 0.9f);
        if (o.is_person())
            o.fp_stop();
    }
    // Leaves before update_guns, so gun beams and recharge stand still for such an object here.
    if (o.anomaly != nullptr || stranded)
        return;
    const craft_control* const control = craft_control_of(&o);
    if (think_in_transition(o, control)) {
        think_transition(o, *control, ms);
    } else {
        think_point(o, ms);
        think_tactical(o, ms);
        think_turret_fire(o);
    }
    update_guns(o, ms);
}
