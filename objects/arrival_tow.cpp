// TOW: a tower reached the goal of its tow, or the object it was sent to take in its beam.
#include <cstdint>

#include "objects/arrival_steps.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/scoring.h"
#include "world/transitions.h"

namespace {

// dynamic.order_param of a tow: what happens to the load at the goal.
constexpr int16_t tow_release_at_goal = 1;
constexpr int16_t tow_keep_at_goal = 2;
// dynamic.order_param2: what the tower does afterwards.
constexpr int16_t tow_then_hold = 1;
constexpr int16_t tow_then_dock = 2;
constexpr int16_t tow_then_escort = 3;
constexpr int16_t tow_then_report = 4;

void tow_release(dynamic& tower, dynamic& load)
{
    load.towed_by = nullptr;
    tower.towing = nullptr;
}

// The load is handed over at the goal: docked into it, or kept by the fleet and stowed aboard the
// command craft when it is the command craft's. False when the docking rules refuse the delivery
// (the tower then has a new order).
bool tow_deliver(dynamic& tower, dynamic& load, dynamic& goal)
{
    if (!tower.check_tow_docking(&goal))
        return false;
    if (!arrival_live(goal))
        return true;
    if (tower.tow_is_recovery(&load, &goal))
        score_recovered_craft(&load);
    tow_release(tower, load);
    if (!tower.in_player_fleet()) {
        load.dock(&goal);
        return true;
    }
    load.hold();
    if (load.in_player_fleet())
        load.dock(&craft_slots[0]);
    if (load.player_aboard())
        transit_dock_player();
    return true;
}

void tow_at_goal(dynamic& tower, dynamic& goal)
{
    dynamic* const load = tower.towing;
    if (load != nullptr && tower.is_towing()) {
        if (tower.order_param == tow_release_at_goal)
            tow_release(tower, *load);
        else if (tower.order_param != tow_keep_at_goal && !tow_deliver(tower, *load, goal))
            return;
    }
    switch (tower.order_param2) {
    case tow_then_dock:
        if (arrival_live(goal))
            tower.dock(&goal);
        break;
    case tow_then_escort:
        tower.escort_target = tower.leader = tower.set_target(&goal);
        break;
    case tow_then_report:
        tower.report_awaiting_orders();
        tower.hold();
        break;
    case tow_then_hold:
        tower.hold();
        break;
    default:
        tower.return_to_base();
        break;
    }
    tower.tow_goal = nullptr;
    tower.order_param = 0;
    tower.order_param2 = 0;
}

// Reached the object to tow: the beam takes it from here, and the tow order ends.
void tow_at_load(dynamic& tower)
{
    if (tower.towing != nullptr && tower.towing->towed_by != &tower)
        return;
    if (tower.in_player_fleet())
        tower.shields_down();
    tower.set_target(nullptr);
    tower.order = ORDER_NONE;
    tower.ai_state = AI_STATE_WAYFOLLOW;
    if (!tower.is_stranded())
        tower.move_mode = MOVE_FOLLOW;
}

}  // namespace

void arrival_tow(dynamic& object, dynamic& obj)
{
    if (&obj == object.tow_goal)
        tow_at_goal(object, obj);
    else
        tow_at_load(object);
}
