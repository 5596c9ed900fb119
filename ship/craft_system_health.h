// Health of the player's craft systems as the object code scales its craft by them.
#pragma once

// Health percent (0-100) in the player record of the propulsion system of the command craft
// (slot 0) or the engine system of the fighter, shuttle or ground vehicle of slot 1-48.
int craft_engine_system_health(int slot);
// Health percent of the main gun system (slot 0) or the gun system (fighters and ground
// vehicles) of the craft of the slot.
int craft_gun_system_health(int slot);
