// Crater shapes (".pcr" maps named by "[cratersystem]") and the craters of a planet.
#pragma once

#include <cstdint>

struct pte_planet_record;

// A ".pcr" file: 128 rows of 256 bytes, a profile half (bytes 0..127) and a material half.
inline constexpr int pte_crater_map_size = 32768;
inline constexpr int pte_max_craters = 32;

struct pte_crater_def {
    char name[32];
    uint8_t map[pte_crater_map_size];
};

// One crater of a planet, newest last.
struct crater_item {
    int32_t index;
    int32_t cell_u;  // absolute cell of the crater
    int32_t cell_v;
    double u;  // terrain position
    double v;
    int32_t radius;  // in cells
    float low_u;     // window-relative bounds of the last selection
    float low_v;
    float high_u;
    float high_v;
    crater_item* next;
};

extern pte_crater_def crater_table[pte_max_craters];
extern int crater_count;
// The craters of the current planet that touch the terrain window, at most 32, in list order.
extern crater_item* near_craters[pte_max_craters];
extern int near_crater_count;

// Reads the ".pcr" map of every crater definition.
void pte2LoadCraterMaps();
// Reads name + ".pcr" into definition i: a missing file ends the program ("PTE2 Error"); a file
// of another size is refused with a logged line and the map is cleared.
void pte2LoadCraterMap(const char* name, int i);
// Appends a crater to the planet's list and makes the next terrain update rebuild the window.
void pte2AddCrater(pte_planet_record& planet, double u, double v, int radius);
// Refreshes near_craters from the current planet's list around the view's cell; craters past the
// 32nd are left out.
void pte2SelectNearCraters();
// Frees the planet's crater list.
void pte_free_craters(pte_planet_record& planet);
