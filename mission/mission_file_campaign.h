// The campaign steps of the mission, read from "%s.MIS" at every restart.
#pragma once

#include <cstdint>
#include <span>

// The gear profile a career action chose for the next restart; -1 for none.
extern int script_gear_profile;

// Resets the gear profile and the campaign position and reads the player's scenario's steps; a
// missing file ends the game.
void script_load_campaign();

// The steps from a whole mission file image; a damaged section leaves none (logged) and gives false.
bool mission_campaign_load_image(std::span<const uint8_t> image, const char* file_name);

// Frees the steps and clears the campaign position.
void script_campaign_free();
