// How far the player's scans have identified an object.
#pragma once

struct dynamic;

// Identification progress in percent: 100 once identified (and for no object at all).
int object_identified_percent(const dynamic* object);
