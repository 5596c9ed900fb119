// Race and caste codes: categories resolved to one race or caste, and a caste's threat level.
#pragma once

#include <cstdint>

struct dynamic;

// Race categories (judged against race 1) and the caste categories.
enum : uint16_t {
    RACE_ANY = 0,
    RACE_ALLIED = 15,
    RACE_NEUTRAL = 16,
    RACE_HOSTILE = 17,
    RACE_ANY_CATEGORY = 18,
    CASTE_HARMLESS = 20,
    CASTE_AGGRESSIVE = 21,
    CASTE_ANY = 22,
};

// A race for a race code: a category picks one of the twelve races, any other code stands for
// itself.
uint8_t race_pick(uint16_t code);
// A caste for a caste code: a category picks one of its castes, any other code stands for itself.
uint8_t caste_pick(uint16_t code);
// Picks the caste and the race for the object; an object of caste 4 is always of race 1.
void assign_race_and_caste(dynamic* object, uint16_t race_code, uint16_t caste_code);
// How dangerous the caste is, 1 to 5; 0 for a code outside the table.
int caste_threat_level(uint8_t caste);
