// Radio chatter of the marines aboard the shuttles and vehicles or on foot.
#pragma once

// Crew slot id of the marine who speaks for a craft slot: the first occupant of a shuttle or
// vehicle who stands in its room, or the crew member a slot's object is; -1 none.
int marine_speaker(int slot);
// The marine speaking for the slot says one of the messages of the key, a text "N,M" (message
// group N, M variants); 1 when a message was queued.
int marine_chatter(int slot, const char* key);
