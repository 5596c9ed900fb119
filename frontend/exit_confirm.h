// The page that asks whether to leave the game.
#pragma once

// True when the player confirms; a screen chosen from the menu meanwhile counts as no.
bool confirm_exit_screen();
