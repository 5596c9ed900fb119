// The player's person's actions on foot that run every frame.
#pragma once

struct dynamic;

// The object the player's person is using or scanning, or null.
extern dynamic* fp_use_target;

// The radiation check, zoom and grenade pin of the player's person while it is busy.
void fp_actions(dynamic* person, int ms);
