// The ship-computer pages the front end's dispatcher runs; each returns the next screen code.
#pragma once

int navitron_screen();
int tradcom_screen();
int commlink_screen();
int logistix_screen();
int tactical_screen();

// Re-arms the crew when a game starts from a base.
void reset_crew_on_game_start();
