// The terrain engine's life: start-up, the load, reload and destruction of a planet, shutdown.
#pragma once

#include <cstdint>

struct pte_planet_record;
struct pte_planet_type;
struct pte_terrain;

// The loaded planet and its type; null when none.
extern pte_planet_record* pte_planet;
extern pte_planet_type* pte_current_type;
// When set, a planet load also builds the display state (climate colours, first terrain update).
extern uint8_t pte_full_load;
// "tmap.tga", the planet map image, and the window land mask made at each load.
extern int planet_map_texture;
extern int land_mask_texture;

// Reads the definition files and the crater maps, unless they are read already.
void pte2LoadDefinitions();
// Frees what pte2LoadDefinitions read.
void pte2FreeDefinitions();
// Reads the definitions (pte2LoadDefinitions) and sets up the engine's resources. Needs the
// renderer.
void pte2Init();
// Makes the planet of that name (without regard to case; a part of the name, then the first
// planet, when none has it whole) current and reads its maps.
void pte2LoadPlanet(pte_terrain& state, const char* name, uint8_t full);
void pte2ReloadPlanet(pte_terrain& state, const char* name, double u, double height, double v, uint8_t full);
// Turns the named planet into a destroyed one; reloads it when it is the loaded planet.
void pte2DestroyPlanet(const char* name);
// Releases the sky dome and the planet's textures when a planet is ready.
void pte2ReleasePlanet(pte_terrain& state);
void pte2Shutdown();
