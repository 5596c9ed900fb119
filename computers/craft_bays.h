// The bays of the craft the ship-computer pages show: how many entries a selection kind has and
// what each bay of the selected craft holds.
#pragma once

// Entries of a selection kind: 4 decks for the capital ship (0), else the number of fighter (1),
// shuttle (2) or ground-vehicle (3) classes of the player's ship; 0 for any other kind.
int bay_count(int kind);

// Capacity of bay 0..3 of the craft selected by selected_craft_kind and selected_craft_index; 0
// where it has no such bay.
int bay_capacity(int bay);
