// The detail level the planet drawing last used for the player's selected target.
#pragma once

// TODO(stand-in): the planet drawing does not record its detail level yet; it stays 0.
extern int target_planet_lod;
