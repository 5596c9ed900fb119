// What the ship-system repairs need of the player record and its crew.
#pragma once

// The skill of the chief engineer (crew position 1) while he is on station (assignment 744,
// ASSIGN_ON_STATION); -1 when he is not.
int chief_engineer_station_skill();

// Starts a new repair of the system through the player record (GAMER_CLASS::startRepair with the
// system id and 0); nothing without a player record.
void gamer_restart_repair(int system_id);
