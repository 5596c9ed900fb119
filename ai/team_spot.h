// A person's place among the six around a supply platform.
#pragma once

struct dynamic;

// Spots around one platform.
inline constexpr int team_spots_per_platform = 6;

// Sends the person to the lowest free spot of the nearest supply platform that will have it: the
// first platform of the region at any distance, a later one only within 5000 units and no farther
// than the best so far. A platform is refused when a person headed there is hostile to this one
// or this one to it; a platform whose model marks fewer spots offers only those.
void take_team_spot(dynamic& person);
