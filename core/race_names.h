// The races' and castes' names as the game shows and logs them: fixed three-letter forms and the
// localised names, which are filled once when the race relations are set up.
#pragma once

#include <cstdint>

inline constexpr int race_table_size = 15;
inline constexpr int caste_table_size = 23;

// The three-letter form of a race 0-14 or caste 0-22; "---" outside the table.
const char* race_abbrev(int race);
const char* caste_abbrev(int caste);

// The localised name of a race or caste; "---" outside the table.
const char* race_name(int race);
const char* caste_name(int caste);

// The first race or caste whose localised name equals the text in any letter case; 0 when none
// does, the same answer as for the first entry.
uint8_t race_from_name(const char* text);
uint8_t caste_from_name(const char* text);

// Fill the localised tables from the display texts.
void race_names_init();
void caste_names_init();
