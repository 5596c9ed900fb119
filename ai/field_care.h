// Field care of persons on foot: medical packs, rations and armour repair units used on oneself
// or on a person in front.
#pragma once

struct dynamic;

// Whether the person needs healing: health below the limit, ailment above its limit, or an infected
// or radiated crew member; the player's person whenever he is not fully well. With need_pack, an
// AI person must have a pack at hand.
bool fp_needs_healing(const dynamic& person, bool need_pack, int health_limit, int ailment_limit);
// Only the player's person gets hungry.
bool fp_hungry(const dynamic& person);
// The player's armour below its limit, another person's below half of it (with need_unit, and a
// repair unit at hand).
bool fp_armor_low(const dynamic& person, bool need_unit);
// The patient is healed, fed or repaired from the source's stock; true when something was used.
bool fp_heal(dynamic& patient, dynamic& source);
bool fp_eat(dynamic& patient, dynamic& source);
bool fp_repair_armor(dynamic& patient, dynamic& source);
// The player's Medkit and Toolkit commands and the DIE switch are declared with the other
// on-foot services (ai/fp_services.h).
