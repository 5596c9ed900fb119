// Which of the command craft's weapon slots carry guided weapons.
#pragma once

// The item in command-craft weapon slot n has an object type flagged both ground and space
// class; false for a negative or empty slot.
bool weapon_slot_is_guided(int weapon_slot);
