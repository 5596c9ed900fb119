// The relation tables between races, castes and object types. They are built at start-up and at
// every restart, so the race relations differ from game to game.
#pragma once

#include <cstdint>

inline constexpr int race_code_count = 15;
inline constexpr int caste_code_count = 20;
inline constexpr int engage_type_count = 43;

// Race relation levels: at least allied, at least friendly, at least tolerated (below it hostile).
inline constexpr int race_allied = 166;
inline constexpr int race_friendly = 133;
inline constexpr int race_tolerated = 66;

// Caste relation kinds: the races decide, friendly, hostile; any other kind is indifferent.
inline constexpr int caste_kind_races = 1;
inline constexpr int caste_kind_friendly_first = 2;
inline constexpr int caste_kind_friendly_last = 4;
inline constexpr int caste_kind_hostile_first = 5;
inline constexpr int caste_kind_hostile_last = 10;

// How race a regards race b, 0 to 255. Saved with the game and changed by scripts.
extern uint8_t race_relations[race_code_count][race_code_count];

// Builds every table and, while the debug log is open, writes the race relations to
// "race_alliance.log" in the working directory.
void alliance_init();

// race_relations[a][b]. A code from data or a save outside the table is indifferent: 100 both ways.
int race_relation(int a, int b);

// The relation kind of caste a toward caste b; 0 for a code outside the table.
int caste_relation(int a, int b);

// An object of type code a may engage one of type code b; never for a code outside the table.
bool type_may_engage(int type_a, int type_b);
