// Weapon queries on the player record that need no vehicle.
#pragma once

// The item on command-craft hardpoint 0-19; for 20 the paired device 438, when the stores hold it
// and its partner 439; 9999 otherwise.
int hardpoint_item(int hardpoint);
