// Equipping persons on foot and choosing the kind in their hands.
#pragma once

#include <cstdint>

class dvItemMgr;
struct dynamic;

// The armour limit of the armour the inventory holds: 100, 75, 50 or 25 by the heaviest, else 0.
int person_armor_limit(const int16_t* inventory);
// The kind is carried and has a shot loaded or one to load in that mode (unlimited counts).
bool fp_item_usable(const dvItemMgr& items, int kind, int mode);
// Shots the mode is short of its most (packs and magazine together); 0 when full or when its
// count cannot be told (no pack size, unlimited).
int fp_shots_missing(const dvItemMgr& items, int kind, int mode);
// Heals, re-arms and refills the person: armour to its limit, health and systems to full, the
// crew member (not the player's) cured, every carried weapon's modes full, two medical packs and
// one armour repair unit.
void fp_full_restock(dynamic& person);
// The best usable weapon: kind 23 for a flying person, none for a swimmer, else the first usable
// of the long arms (heavy ones not while prone) and then the side arms; -1 none.
int fp_best_kind(const dvItemMgr& items, bool flying, bool swimming);
