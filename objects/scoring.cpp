/*
 * Turns the fate of other objects into changes of the player record in gamer. The three score
 * functions do nothing unless both gamer and player_craft exist. Kills and recoveries are sorted
 * by race, side and relation into a column, and the amount is looked up by object type in a
 * constant table. Sides come from player_craft, while hostility, friendship and known regions are
 * asked of the craft in slot 0. Captured stations raise player_score, which triggers the
 * milestones.
 */
#include "objects/scoring.h"

#include <cstdint>

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "world/relations.h"

uint32_t player_score = 0;

namespace {

// Experience columns of a destroyed object: killed by the player as a race-10 object, as an
// enemy, as a friend; a friend lost near the player to someone else.
enum scoring_column : int { SCORE_KILL_RACE_10, SCORE_KILL, SCORE_FRIEND_KILLED, SCORE_FRIEND_LOST };

struct scoring_destroyed_row {
    int16_t type;
    int32_t experience[4];
};

// The four numbers follow the order of scoring_column, which indexes them directly. A type 24
// object killed as a friend costs experience[2] = 2500 points. A type without a row scores 0.
constexpr scoring_destroyed_row scoring_destroyed_table[] = {
    {3, {125, 125, -1000, -250}},      {5, {100, 100, -500, -200}},       {7, {50, 50, -500, -100}},
    {8, {50, 50, -500, -100}},         {9, {75, 75, -500, -150}},         {10, {15, 15, -50, -30}},
    {11, {500, 500, -2500, -850}},     {12, {5, 5, -100, -10}},           {13, {100, 100, -1500, -200}},
    {14, {150, 150, -500, -300}},      {15, {150, 150, -350, -300}},      {17, {250, 250, -1000, -500}},
    {18, {150, 125, -500, -250}},      {19, {50, 50, -150, -100}},        {21, {100, 100, -500, -200}},
    {22, {50, 50, -75, -100}},         {23, {500, 350, -500, -700}},      {24, {2000, 1500, -2500, -3000}},
    {25, {5500, 3500, -7500, -7000}},  {26, {7500, 5500, -8500, -8500}},  {28, {25, 25, -100, -50}},
    {32, {500, 500, -2500, -500}},     {33, {25, 25, -25, -25}},          {34, {75, 75, -500, -75}},
    {35, {150, 150, -500, -150}},      {36, {100, 100, -500, -100}},      {37, {50, 50, -500, -50}},
};

// Recovery columns: a race-10 craft, a side-7 or side-0 craft of the other camp, a hostile craft,
// another craft that was disabled.
struct scoring_award {
    int32_t experience;
    int32_t money;
};

struct scoring_recovery_row {
    int16_t type;
    scoring_award award[4];
};

constexpr scoring_recovery_row scoring_recovery_table[] = {
    {OBJTYPE_TRANSPORT, {{250, 2500}, {300, 5000}, {200, 2500}, {500, 3500}}},
    {OBJTYPE_FIGHTER, {{150, 1000}, {250, 500}, {100, 250}, {250, 500}}},
    {OBJTYPE_CRUISER, {{500, 15000}, {750, 12500}, {500, 7500}, {750, 15000}}},
    {OBJTYPE_CARRIER, {{1500, 50000}, {2000, 75000}, {1000, 25000}, {1000, 50000}}},
};

constexpr int32_t scoring_diplomatic_penalty = -5000;
// An otherwise unrewarded craft counts as disabled up to and including 15; at 16 its recovery
// earns nothing.
constexpr int16_t scoring_disabled_integrity = 15;
constexpr int32_t scoring_station_experience = 5000;

// commander_only holds back the medal alone; the experience is paid whatever the career.
struct scoring_milestone {
    uint32_t stations;
    int32_t experience;
    int medal;
    bool commander_only;
};

constexpr scoring_milestone scoring_milestones[] = {
    {3, 10000, MEDAL_ORDER_OF_THE_WRAITH, false},
    {6, 20000, MEDAL_COMMANDERS_SHIELD, false},
    {9, 30000, MEDAL_STAR_OF_MERIT, false},
    {10, 50000, MEDAL_ORDER_OF_THE_UNIVERSE, true},
};

// An object without a type record gives -1, which no row of the destroyed table carries, so it
// scores nothing.
int16_t scoring_type_of(const dynamic& object)
{
    const objdef* const def = object.type_record();
    return def != nullptr ? def->type : -1;
}

int32_t scoring_destroyed_experience(const dynamic& victim, scoring_column column)
{
    const int16_t type = scoring_type_of(victim);
    for (const scoring_destroyed_row& row : scoring_destroyed_table) {
        if (row.type == type)
            return row.experience[column];
    }
    return 0;
}

const dynamic* scoring_command_craft()
{
    return &craft_slots[0];
}

bool scoring_region_known(const dynamic& victim)
{
    return victim.region != nullptr && region_known(victim.region->index, scoring_command_craft());
}

// Fleet craft and crew members count as the player too, since a slot or a crew index of 0 or more
// is enough.
bool scoring_by_player(const dynamic* killer)
{
    return killer != nullptr && (killer->slot >= 0 || killer->crew_index >= 0);
}

bool scoring_side_in(int side, std::initializer_list<int> sides)
{
    for (const int s : sides) {
        if (side == s)
            return true;
    }
    return false;
}

// The column a kill by the player scores, or -1 for none.
int scoring_player_kill_column(const dynamic& victim, const dynamic& player)
{
    // Race 10 is tested before the sides because its column can pay more: type 23 gives 500 here
    // against 350 as an ordinary kill.
    if (scoring_side_in(player.side, {0, 7, 4}) && victim.race == 10)
        return SCORE_KILL_RACE_10;
    // Sides 0 and 7 are enemies here in both directions, without asking the relations.
    if ((victim.side == 7 && player.side == 0) || (victim.side == 0 && player.side == 7))
        return SCORE_KILL;
    if (is_hostile(scoring_command_craft(), &victim, false))
        return SCORE_KILL;
    if (is_friendly(scoring_command_craft(), &victim))
        return SCORE_FRIEND_KILLED;
    return -1;
}

void scoring_give_medal(int medal)
{
    ++gamer->medals[medal];
}

// Apart from the two fixed pairings of sides 0 and 7, the hostility must be mutual: each side has
// to regard the other as hostile.
bool scoring_station_counts(const dynamic& station, const dynamic& player)
{
    if (station.side == 7 && player.side == 0 && player.race == 1)
        return true;
    if (station.side == 0 && station.race == 1 && player.side == 7)
        return true;
    return codes_hostile(station.race, station.side, player.race, player.side) &&
        codes_hostile(player.race, player.side, station.race, station.side);
}

}  // namespace

bool region_known(int index, const dynamic* craft)
{
    // A null list counts as empty whatever n_known_regions says. The craft itself must not be
    // null.
    for (int i = 0; craft->known_regions != nullptr && i < craft->n_known_regions; ++i) {
        if (craft->known_regions[i] == index)
            return true;
    }
    return false;
}

void score_destroyed(const dynamic* victim, const dynamic* killer)
{
    if (gamer == nullptr || player_craft == nullptr)
        return;
    const dynamic& player = *player_craft;
    const bool near_player = victim->region == player.region || scoring_region_known(*victim);
    // This comes before the killer is looked at, so the loss of a side-9 object costs a player of
    // side 0 or 5 the penalty whoever destroyed it, and nothing else is scored.
    if (near_player && (player.side == 0 || player.side == 5) && victim->side == 9) {
        gamer->experience += scoring_diplomatic_penalty;
        return;
    }
    if (scoring_by_player(killer)) {
        const int column = scoring_player_kill_column(*victim, player);
        if (column >= 0)
            gamer->experience += scoring_destroyed_experience(*victim, static_cast<scoring_column>(column));
        return;
    }
    // Being in the player's own region is not enough here; slot 0 must know the region.
    if (player.side == 0 && scoring_region_known(*victim) && is_friendly(scoring_command_craft(), victim))
        gamer->experience += scoring_destroyed_experience(*victim, SCORE_FRIEND_LOST);
}

void score_recovered_craft(const dynamic* craft)
{
    if (gamer == nullptr || player_craft == nullptr)
        return;
    const dynamic& player = *player_craft;
    // Column 3 stands unless an earlier case fits, and only that last case asks for low integrity.
    // A fighter of side 7 recovered by a player of side 0 takes column 1: 250 experience and 500
    // money.
    int column = 3;
    if (scoring_side_in(player.side, {0, 4, 7}) && craft->race == 10)
        column = 0;
    else if ((player.side == 0 && craft->side == 7) || (player.side == 7 && craft->side == 0))
        column = 1;
    else if (is_hostile(scoring_command_craft(), craft, false))
        column = 2;
    else if (craft->integrity_low > scoring_disabled_integrity)
        return;
    const int16_t type = scoring_type_of(*craft);
    for (const scoring_recovery_row& row : scoring_recovery_table) {
        if (row.type == type) {
            gamer->experience += row.award[column].experience;
            gamer->finances += row.award[column].money;
        }
    }
}

void score_station_taken(const dynamic* station)
{
    if (gamer == nullptr || player_craft == nullptr || scoring_type_of(*station) != OBJTYPE_STATION)
        return;
    const dynamic& player = *player_craft;
    if (!scoring_station_counts(*station, player))
        return;
    const bool medals = scoring_side_in(player.side, {0, 4, 7}) || player.side > 18;
    gamer->experience += scoring_station_experience;
    if (medals)
        scoring_give_medal(MEDAL_COMBAT_SHIELD);
    // The count rises before the comparison and by one at a time, so each milestone is met once on
    // the way up. The third station brings 5000 + 10000 = 15000 experience.
    ++player_score;
    for (const scoring_milestone& milestone : scoring_milestones) {
        if (player_score != milestone.stations)
            continue;
        gamer->experience += milestone.experience;
        if (medals && (!milestone.commander_only || gamer->career == 0))
            scoring_give_medal(milestone.medal);
    }
}
