// Whether a person on foot needs care: the tests a hit person's reaction and the end of a gesture
// sequence ask.
#pragma once

struct dynamic;

// Needs healing with a pack at hand (health below 60, ailment above 80, infected or radiated), is
// hungry, or has low armour with a repair unit at hand.
bool fp_needs_care(const dynamic& person);
