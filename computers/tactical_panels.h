// The storage panels of the TACTICAL loadout's sub-pages: the free room of the ship's bays, and
// the free mounts or the free load of the shown craft, each with its level bar.
#pragma once

#include "frontend/ui_toolkit.h"

// "slider05.bmp" and "slider06.bmp": a level bar's frame and fill.
extern ui_bitmap tactical_bar_frame;
extern ui_bitmap tactical_bar_fill;

// Bays 0 and 1 share the cargo capacity, 2 and 3 the weapon capacity, by the bays the ship's
// class has; 0 for a bay it lacks.
int ship_bay_capacity(int bay);
// The weapon bays, then the free mounts of the craft (kind 1, 3) or of the ship's sub-kind (kind 0,
// index 0 weapons, 1 probes, 2 mines). Without clearing, only the numbers and bars are redrawn.
void tactical_mounts_panel(bool no_clear, int kind, int index);
// The ship's bays down to the first without capacity, then the free load of the shuttle, vehicle
// or transporter (kind 4).
void tactical_cargo_panel(bool no_clear, int kind, int index);
