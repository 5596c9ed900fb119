// The tactical operations map.
#pragma once

// Runs one frame of the map in place of the scene.
void tacops_map(int ms);
// Leaves the map; control goes back to the player's craft.
void tacops_exit();
