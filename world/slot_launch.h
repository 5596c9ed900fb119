// Launching the player's craft from the command craft by craft class: fighter class n from slot
// n + 1, shuttle class n from slot n + 17.
#pragma once

void launch_fighter_slot(int n);
void launch_shuttle_slot(int n);
