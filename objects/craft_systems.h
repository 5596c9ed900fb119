// The player record's records behind the player's vehicle slots: their systems and their state.
#pragma once

#include <cstdint>

class AssetClass;
struct ship_system;

// The systems of the vehicle of craft slot 0-48 (the command craft's 65, a fighter's 16, a
// shuttle's 12, a ground vehicle's 14) with their count; null for other slots or without a
// player record.
ship_system* craft_systems_of(int slot, int& count);
// The record state of the fighter, shuttle or ground vehicle of slot 1-48; null otherwise.
const int16_t* craft_record_state(int slot);
// The charge gauge (percent of a full charge) of the fighter, shuttle or ground vehicle of slot
// 1-48; null otherwise.
int16_t* craft_record_charge(int slot);
// Damages system `system` of the vehicle of slot 0-48 through the player record (which caps the
// amount at 0..100).
void craft_system_damage(int slot, int system, int amount);
// A system 0..count-1 that the craft's class has (every one without a class), drawn at random;
// -1 when the class excludes every one.
int craft_pick_damaged_system(const AssetClass* craft_class, int count);
