// Radio chatter of the fighters' pilots.
#pragma once

// The pilot or copilot aboard the fighter of the craft slot says one of the messages of the key,
// a text "N,M" (message group N, M variants); 1 when a message was queued.
int pilot_chatter(int slot, const char* key);
