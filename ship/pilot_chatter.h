// Radio chatter of the pilots of the player's craft.
#pragma once

// The pilot of the craft slot says the text over the radio.
void pilot_chatter(int slot, const char* text);
