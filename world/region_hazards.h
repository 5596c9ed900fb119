// What the bodies of its region do to the player's craft each frame: black-hole damage, the
// approach warnings, planetfall and jumps when it flies into a body, the climb out of a planet and
// the fall into nulspace.
#pragma once

// 0, or the shake a wormhole's middle ring adds to the player's steering this frame.
extern int wormhole_turbulence;
// The manual control's name for it: the push it adds to the roll stick.
inline int& hazard_roll = wormhole_turbulence;
