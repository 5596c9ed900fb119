// The region transitions the object code starts.
#pragma once

// Docking request of the player's craft with its selected target; says why it is refused.
void transit_dock_player();
