// The player's person's actions on foot that run every frame.
#pragma once

struct dynamic;

// The object the player's person is using or scanning, or null.
extern dynamic* fp_use_target;

// Moves the station service the player's person is having (its radiation check, scans and
// treatment steps) on by ms.
void fp_actions(dynamic* person, int ms);
