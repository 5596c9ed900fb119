// A carrier or base sends shuttles to bring home its stranded units.
#pragma once

struct dynamic;

// For each unit of the object's bays that is out and stranded (derelict, disabled or without
// engines), and that no other unit of the bays already tows, one shuttle goes out to fetch it.
void rescue_units(dynamic& object);
