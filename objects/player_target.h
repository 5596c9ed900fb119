// The player's weapons target, followed by the camera and the HUD.
#pragma once

struct dynamic;

// Null when the player has none.
extern dynamic* player_target;
