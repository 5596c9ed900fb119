// The player's navigation route as the HUD holds it.
#pragma once

// Cancels the player's navigation route.
void clear_nav_route();
