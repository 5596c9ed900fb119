/*
 * Lets the player's person take over or dock with the craft it has targeted. The first entry point
 * checks the person, the target and the reach, stores the target in board_target and branches on
 * whether that target has a control record. Craft that have one go on to the second entry point,
 * which reads board_target back and starts the docking, so board_target must be set before that
 * one is called directly.
 */
#include "world/boarding.h"

#include "core/command_switches.h"
#include "core/diagnostics.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/launch_kinds.h"
#include "ship/crew_models.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "world/dock_request.h"
#include "world/item_links.h"
#include "world/transitions.h"

dynamic* board_target = nullptr;

namespace {

constexpr int board_last_craft = 48;
constexpr int board_no_pilot = 255;
// Pilot indexes count from crew position 9.
constexpr int board_first_pilot_id = 9;
constexpr double board_cheat_reach = 250000.0;
constexpr double board_reach = 1.0;

bool board_in_reach(const dynamic& person, const dynamic& target)
{
    // An open debug log or enabled cheats widen the reach from 1 to 250000.
    const bool far_reach = debug_log != nullptr || cheats_enabled != 0;
    return within_reach(person, target, far_reach ? board_cheat_reach : board_reach);
}

// The fighter's pilot climbs out and waits beside it, armed, while the player takes his seat.
void board_pilot_steps_out(dynamic& fighter, int pilot)
{
    // Pilot 0 becomes crew id 9, pilot 3 crew id 12.
    const int16_t id = static_cast<int16_t>(pilot + board_first_pilot_id);
    dynamic* const person = fighter.launch(fighter.region, LAUNCH_BESIDE_PLUS_X, 0, nullptr, 0, crew_model_file(id),
                                           1.0f, id);
    // When the launch gives no person, the crew record stays as it was and the boarding still goes
    // ahead.
    if (person == nullptr)
        return;
    person->slot = -1;
    person->hold();
    vec3d_clear(person->vel);
    person->speed = 0.0f;
    person->set_script_ids(0, crew_class_id(id));
    person->flags |= DYN_FLAG_RECALL;
    person->fp_best_weapon(0);
    if (PERSON_CLASS* const member = gamer->crewMember(id)) {
        member->setAssignment(ASSIGN_AWAY);
        member->setMissionTarget(region_item_index_into(fighter.region));
    }
}

}  // namespace

void transit_board_craft()
{
    dynamic* const person = player_craft;
    craft_control* const control = craft_control_of(person);
    if (control == nullptr || gamer == nullptr || !person->is_player_person())
        return;
    dynamic* const target = control->target;
    if (target == nullptr || (target->flags & DYN_FLAG_LIVE) == 0 || !board_in_reach(*person, *target))
        return;
    board_target = target;
    if (craft_control_of(target) == nullptr) {
        person->commandeer(target);
        return;
    }
    // By now board_target already names the craft, even when it is refused here or below.
    if (target->slot > board_last_craft)
        return;
    if (craft_control_of(target)->is_fighter != 0) {
        // A fighter that is off the ground cannot be boarded.
        if (target->on_ground == 0)
            return;
        // Slots count from 1 here and the pilot query from 0, so slot 1 asks for entry 0.
        const int pilot = gamer->fcPilotAboard(target->slot - 1);
        if (pilot != board_no_pilot)
            board_pilot_steps_out(*target, pilot);
    }
    transit_board_target();
}

void transit_board_target()
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr || board_target == nullptr || craft_control_of(board_target) == nullptr)
        return;
    control->target = board_target;
    transit_dock_player();
}
