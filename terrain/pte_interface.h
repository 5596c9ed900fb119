// The game's interface to the planet terrain engine and the planet sphere seen from space.
#pragma once

void pte_init();
void pte_shutdown();
void planet_init();
void planet_free();

// How far the terrain engine draws (12..25); start-up sets it from "TerrainVisibility".
extern int pte_visibility;
