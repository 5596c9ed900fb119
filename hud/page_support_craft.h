// The status of the command craft's support craft by craft slot (0 the command craft, 1-16
// fighters, 17-32 shuttles, 33-48 ground vehicles), for the panels that colour and label them.
#pragma once

// The record's state, 17 for a ready craft that cannot launch, 10 for slot 0; 9 (offline)
// outside slots 0-48.
int craft_slot_status(int slot);
// The palette index of a status code.
int craft_slot_colour(int slot_status);
// The text of the slot's status.
const char* craft_slot_status_text(int slot);
// Ground vehicle 0-15: destroyed, ready or unmanned, the place it is deployed to, else available.
const char* vehicle_status_text(int v);
