// Deployable teams: set down from their shuttle, picked up again, and worn down by hits.
#include <algorithm>

#include "ship/craft_crew.h"
#include "ship/item_loads.h"
#include "ship/reports.h"

namespace {

constexpr int team_carried_item = 188;
constexpr int team_chief_engineer = 1;
constexpr int team_deploy_report = 445;
constexpr int team_load_report = 446;
constexpr int team_lost_report = 447;
// A team worn down to this strength or below is lost.
constexpr int team_last_strength = 14;
constexpr int team_hit_max = 100;

bool team_valid(int t)
{
    return t >= 0 && t < gamer_team_count;
}

}  // namespace

void GAMER_CLASS::deployTeam(int a, int place)
{
    if (!craft_index_valid(a) || !team_valid(shuttles[a].team))
        return;
    // Taken before the shuttle's team field is cleared below, which would lose the index.
    TEAM_CLASS& team = teams[shuttles[a].team];
    report_once_on_station(*this, team_chief_engineer, team_deploy_report);
    team.state = CRAFT_DEPLOYED;
    // TEAM_CLASS::tick gathers material only while this is nonzero, so place 0 sets down a team
    // that collects nothing.
    team.collecting = static_cast<int16_t>(place);
    shuttles[a].team = carried_none;
}

int GAMER_CLASS::loadTeam(int t, int shuttle)
{
    // Returns 1 on refusal and 0 on success. The team must be deployed, and the shuttle must carry
    // no team and have room for its load.
    if (!team_valid(t) || !craft_index_valid(shuttle) || teams[t].state != CRAFT_DEPLOYED ||
        shuttles[shuttle].team != carried_none || shuttleFreeLoad(shuttle) < item_unit_load(team_carried_item))
        return 1;
    teams[t].collecting = 0;
    shuttles[shuttle].team = static_cast<uint8_t>(t);
    teams[t].state = CRAFT_READY;
    report_once_on_station(*this, team_chief_engineer, team_load_report);
    return 0;
}

void GAMER_CLASS::damageTeam(int t, int amount)
{
    // A team already destroyed is skipped, so its loss is not reported again.
    if (!team_valid(t) || teams[t].state == CRAFT_DESTROYED)
        return;
    TEAM_CLASS& team = teams[t];
    // With condition 60 a hit of 40 leaves 20 and the team survives; a hit of 50 leaves 10, and it
    // is lost.
    const int left = team.condition - std::clamp(amount, 0, team_hit_max);
    if (left > team_last_strength) {
        team.condition = static_cast<uint8_t>(left);
        return;
    }
    report_once_on_station(*this, team_chief_engineer, team_lost_report);
    team.state = CRAFT_DESTROYED;
    // A carrier must not keep the index of a lost team, or deployTeam could set it down again.
    for (SC_CLASS& carrier : shuttles) {
        if (carrier.team == t)
            carrier.team = carried_none;
    }
}
