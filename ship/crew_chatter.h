// Radio calls of the crews (marine teams) aboard the player's craft.
#pragma once

// The crew of the craft slot says one of the messages of the key; 1 when a message was queued.
int crew_chatter(int slot, const char* key);
