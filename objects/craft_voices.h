// What the crew and the ship computer say about the player's craft: the display text of a key,
// spoken with the voice file of the same name or only shown.
#pragma once

struct dynamic;

// Speaker 0 is the ship computer, 1-8 the officers.
void crew_say(int speaker, const char* key, int duration_ms, int mode = 4);
void crew_show(int speaker, const char* key, int duration_ms, int mode = 4);
// Plays an effect once at the craft.
void craft_sound(const dynamic& craft, const char* name);
