// What the ship-system repairs need of the player record and its crew.
#pragma once

// The skill of the chief engineer (crew position 1) while he is on station (assignment 744,
// ASSIGN_ON_STATION); -1 when he is not.
int chief_engineer_station_skill();
