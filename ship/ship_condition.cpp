/*
 * Rates the ship's condition from its vital systems and the dangers aboard, and carries out the
 * loss of the whole ship. The rating reads the health values once and tests them from the worst
 * grade to the best, so the first match decides. The loss runs in a fixed order: persons, craft,
 * vehicles and teams, stocks, and last the career status and the ship's state, which build on what
 * went before.
 */
#include <algorithm>

#include "ship/gamer.h"
#include "ship/rooms.h"
#include "ship/ship_damage.h"

namespace {

constexpr int condition_aux_life_support = 5;
constexpr int condition_main_life_support = 14;
constexpr int condition_reactor = 51;
constexpr int condition_reactor_core = 54;
constexpr int condition_hull = 63;
constexpr int condition_shield = 64;

constexpr int16_t ship_state_destroyed = 3;
constexpr int16_t career_status_killed = 2;

// The health of the vital systems the condition is read from.
struct condition_health {
    int core;
    int reactor;
    int life_support;  // the weaker of the two
    int hull;
    int shield;
};

condition_health condition_read(const GAMER_CLASS& record)
{
    return {record.systems[condition_reactor_core].health, record.systems[condition_reactor].health,
        std::min(record.systems[condition_main_life_support].health, record.systems[condition_aux_life_support].health),
        record.systems[condition_hull].health, record.systems[condition_shield].health};
}

// One system at its limit is enough, however healthy the others are.
bool condition_evacuating(const condition_health& h)
{
    return h.core <= 25 || h.reactor <= 15 || h.life_support <= 0 || h.hull <= 10 || h.shield <= 10;
}

// Also true for values that call for evacuation, so that test has to come first.
bool condition_red_systems(const condition_health& h)
{
    return h.core <= 50 || h.reactor <= 50 || h.life_support <= 25 || h.hull <= 25 || h.shield <= 25;
}

// Every system must pass. The gap to the red limits gives yellow: a core at 60 is neither red nor
// green.
bool condition_green_systems(const condition_health& h)
{
    return h.core > 75 && h.reactor > 75 && h.life_support > 50 && h.hull > 35 && h.shield > 35;
}

// The member pointer lets one search serve both vehicles and teams; the shuttle's state is not
// looked at.
bool condition_carried_by_shuttle(const GAMER_CLASS& record, int index, uint8_t SC_CLASS::*carried)
{
    return std::any_of(std::begin(record.shuttles), std::end(record.shuttles),
        [&](const SC_CLASS& shuttle) { return shuttle.*carried == index; });
}

}  // namespace

int16_t GAMER_CLASS::updateCondition()
{
    const condition_health health = condition_read(*this);
    if (condition_evacuating(health))
        condition = condition_evacuate;
    else if (condition_red_systems(health) || anyDeckIrradiated())
        condition = condition_red;
    else if (condition_green_systems(health) && countEscapedCaptives() == 0 && countIntrudersAboard() == 0)
        condition = condition_green;
    else
        condition = condition_yellow;
    return condition;
}

int16_t GAMER_CLASS::shipDestroyed()
{
    // Any origin but -1 carries the killing beyond the bridge through its exits.
    if (LOCATION* const bridge = ship_room(*this, room_bridge))
        bridge->killAll(room_bridge);
    for (int n = 0; n < craft_records_per_kind; ++n) {
        if (fighters[n].isOperational())
            fighterLost(n);
        if (shuttles[n].isOperational())
            shuttleLost(n);
    }
    for (int n = 0; n < craft_records_per_kind; ++n) {
        if (vehicles[n].state == CRAFT_READY && !condition_carried_by_shuttle(*this, n, &SC_CLASS::vehicle))
            vehicleLost(n);
    }
    for (int n = 0; n < gamer_team_count; ++n) {
        if (teams[n].state == CRAFT_READY && !condition_carried_by_shuttle(*this, n, &SC_CLASS::team))
            teams[n].state = CRAFT_DESTROYED;
    }
    std::fill(std::begin(cargo), std::end(cargo), int16_t{0});
    std::fill(std::begin(transporterItems), std::end(transporterItems), int16_t{0});
    recomputeBays();
    // Has to follow the killing above, which can set the dead flag; if crew member 0 is absent or
    // alive, the status stays.
    const PERSON_CLASS* const self = crewMember(0);
    if (self != nullptr && (self->getFlags() & PERSON_DEAD) != 0)
        status = career_status_killed;
    dockLocation[0] = '\0';
    currentLocation[0] = '\0';
    shipState = ship_state_destroyed;
    return shipState;
}
