// DEPLOY TEAM: a landed shuttle or ground vehicle lets its people out, one every half second.
#include <algorithm>

#include "objects/dynamic.h"
#include "ship/crew_models.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "world/item_links.h"

namespace {

constexpr int32_t team_step_ms = 500;
constexpr int team_shuttle_seats = 20;
constexpr int team_vehicle_seats = 4;
constexpr int team_no_occupant = 255;
// A craft slot's room on the ship is its slot number plus this.
constexpr int16_t team_room_offset = 58;
// People step out behind the craft.
constexpr int team_exit_kind = 10;

int team_seats(const dynamic& craft)
{
    if (craft.is_shuttle_slot())
        return team_shuttle_seats;
    return craft.in_atv_slots() ? team_vehicle_seats : 0;
}

// The crew id of the first occupant who may go out here and sits in the craft's room; -1 none.
int team_next_out(const dynamic& craft)
{
    const int seats = team_seats(craft);
    for (int k = 0; k < seats; ++k) {
        const int id = craft.craft_occupant(k);
        if (id == team_no_occupant || id == 0 || !craft.occupant_may_go_out(id))
            continue;
        const PERSON_CLASS* const person = crew_member(id);
        if (person != nullptr && person->getCurrentLocationId() == craft.slot + team_room_offset)
            return id;
    }
    return -1;
}

void team_put_out(dynamic& craft, int id)
{
    dynamic* const person =
        craft.launch(craft.region, team_exit_kind, 0, nullptr, 0, crew_model_file(id), 1.0f, static_cast<int16_t>(id));
    if (person == nullptr)
        return;
    craft.gun_charge = team_step_ms;
    person->set_script_ids(0, crew_class_id(id));
    person->ai_state = AI_STATE_DEPLOYING;
    PERSON_CLASS* const member = crew_member(id);
    member->setMissionTarget(region_item_index_into(craft.region));
    member->setAssignment(ASSIGN_AWAY);
}

}  // namespace

void dynamic::tactical_deploy_team(int dt_ms)
{
    if (gun_charge > 0) {
        gun_charge = std::max(gun_charge - dt_ms, 0);
        return;
    }
    if (const int id = team_next_out(*this); id >= 0)
        team_put_out(*this, id);
    // The team waypoint's action brings the craft back here while anyone is left to go out.
    ai_state = is_shuttle_slot() ? AI_STATE_LANDING_OPS : AI_STATE_WAYFOLLOW;
}
