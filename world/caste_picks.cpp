/*
 * Turns race and caste codes into concrete values by random draw, and tests objects against the
 * same codes. Race categories are worked out from the relation table at each call, so a changed
 * relation affects both picks and matches, while caste categories are fixed lists.
 * assign_race_and_caste combines the two draws under the rule that ties caste 4 to race 1.
 */
#include "world/caste_picks.h"

#include <algorithm>
#include <iterator>

#include "core/random.h"
#include "objects/dynamic.h"
#include "world/alliance.h"

namespace {

constexpr int race_terran = 1;
constexpr int picked_races = 12;
constexpr int caste_earth = 4;
// Bounds the redraws of a caste 4 object whose race code cannot give race 1.
constexpr int earth_caste_draws = 64;

// The two lists share no caste and leave out 19, which only CASTE_ANY or the plain code 19 can
// give.
constexpr uint8_t harmless_castes[] = {1, 2, 3, 9, 11, 12, 13, 15, 16, 17, 18};
constexpr uint8_t aggressive_castes[] = {0, 4, 5, 6, 7, 8, 10, 14};

// Indexed by caste: castes 4 and 8 have the highest level, 5.
constexpr uint8_t caste_threat_levels[caste_code_count] = {4, 1, 1, 1, 5, 3, 4, 4, 5, 1,
                                                           4, 1, 2, 1, 2, 3, 1, 1, 1, 1};

bool is_race_category(int code)
{
    return code == RACE_ALLIED || code == RACE_NEUTRAL || code == RACE_HOSTILE;
}

bool is_any_race(int code)
{
    return code == RACE_ANY || code == RACE_ANY_CATEGORY;
}

// How race 1 and the race regard each other puts the race in a category.
bool race_in_category(int race, int category)
{
    // The table need not be symmetric, so the relation is read both ways.
    const int toward = race_relation(race, race_terran);
    const int from = race_relation(race_terran, race);
    switch (category) {
    case RACE_ALLIED:
        // One direction is enough for allied or hostile, so a race with 170 one way and 50 the
        // other is in both categories. Neutral needs both values from 66 to 165 and therefore
        // excludes the other two.
        return toward >= race_allied || from >= race_allied;
    case RACE_NEUTRAL:
        return std::min(toward, from) >= race_tolerated && std::max(toward, from) < race_allied;
    default:
        return toward < race_tolerated || from < race_tolerated;
    }
}

uint8_t any_race()
{
    // Gives 1 to 12, never race 0 or the codes above 12.
    return static_cast<uint8_t>(game_rand() % picked_races + 1);
}

template <size_t N>
uint8_t pick_from(const uint8_t (&castes)[N])
{
    return castes[static_cast<size_t>(game_rand()) % N];
}

template <size_t N>
bool holds(const uint8_t (&castes)[N], int caste)
{
    return std::find(std::begin(castes), std::end(castes), caste) != std::end(castes);
}

}  // namespace

uint8_t race_pick(uint16_t code)
{
    if (is_any_race(code))
        return any_race();
    if (!is_race_category(code))
        return static_cast<uint8_t>(code);
    uint8_t candidates[picked_races];
    int count = 0;
    for (int race = 1; race <= picked_races; ++race) {
        if (race_in_category(race, code))
            candidates[count++] = static_cast<uint8_t>(race);
    }
    // Scripts may empty a category; then any race will do.
    if (count == 0)
        return any_race();
    return candidates[game_rand() % count];
}

uint8_t caste_pick(uint16_t code)
{
    switch (code) {
    case CASTE_HARMLESS:
        return pick_from(harmless_castes);
    case CASTE_AGGRESSIVE:
        return pick_from(aggressive_castes);
    case CASTE_ANY:
        return static_cast<uint8_t>(game_rand() % caste_code_count);
    default:
        return static_cast<uint8_t>(code);
    }
}

void assign_race_and_caste(dynamic* object, uint16_t race_code, uint16_t caste_code)
{
    uint8_t caste = 0;
    uint8_t race = 0;
    int draws = 0;
    // Both values are redrawn together, so a mixed caste code may settle on another caste. With
    // the fixed codes caste 4 and race 3 all 64 draws fail, and the race is then forced to 1.
    do {
        caste = caste_pick(caste_code);
        race = race_pick(race_code);
    } while (caste == caste_earth && race != race_terran && ++draws < earth_caste_draws);
    // A fixed race code other than 1 would never give race 1.
    if (caste == caste_earth)
        race = race_terran;
    // The caste is kept in the side field, which caste_matches reads.
    object->side = caste;
    object->race = race;
}

int caste_threat_level(uint8_t caste)
{
    return caste < caste_code_count ? caste_threat_levels[caste] : 0;
}

bool dynamic::race_matches(int code) const
{
    // Code 0 means any race, so it cannot be used to ask for race 0 alone.
    if (is_any_race(code))
        return true;
    if (is_race_category(code))
        return race_in_category(race, code);
    return race == code;
}

bool dynamic::caste_matches(int code) const
{
    switch (code) {
    case CASTE_HARMLESS:
        return holds(harmless_castes, side);
    case CASTE_AGGRESSIVE:
        return holds(aggressive_castes, side);
    case CASTE_ANY:
        return true;
    default:
        return side == code;
    }
}
