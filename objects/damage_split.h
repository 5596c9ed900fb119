// How a hit divides between the shield and what lies behind it, shared by the damage of world
// objects and of the player's vehicles.
#pragma once

struct dynamic;

struct shield_split {
    int shield_part = 0;  // taken by the shield
    int passed = 0;       // left for the hull and the levels or systems
};

// The shield takes the whole hit while it is larger than the hit, else all it has; bypassing
// leaves the shield out.
shield_split split_at_shield(int amount, int shield, bool bypass_shield);

// The reactions of a world object that survived a hit: break-off, the first hostile hit, the
// damage-level trigger, disabling and abandoning (damage_reactions.cpp).
void damage_reactions(dynamic& object, dynamic* credited, int old_low);
