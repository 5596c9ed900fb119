// The player's rewards for what happens to other objects: experience, money and medals for
// destroyed, recovered and captured objects. Nothing else awards them.
#pragma once

#include <cstdint>

struct dynamic;

// Stations taken in this game; 0 at restart, saved with the game.
extern uint32_t player_score;

// Medals of the player record, by index.
enum : int {
    MEDAL_ORDER_OF_THE_UNIVERSE = 0,
    MEDAL_STAR_OF_MERIT = 1,
    MEDAL_EYE_OF_ANDROMEDA = 2,
    MEDAL_COMMANDERS_SHIELD = 3,
    MEDAL_PLANETARY_SHIELD = 4,
    MEDAL_ORDER_OF_THE_WRAITH = 5,
    MEDAL_COMBAT_SHIELD = 6,
    MEDAL_AWARD_FOR_GALLANTRY = 7,
};

// The region index is one the craft knows.
bool region_known(int index, const dynamic* craft);

// The victim exploded; the killer may be null.
void score_destroyed(const dynamic* victim, const dynamic* killer);
// A disabled or foreign craft was brought home.
void score_recovered_craft(const dynamic* craft);
// The player took the station.
void score_station_taken(const dynamic* station);
