// The tree kinds and flock kinds of "ptetypes.ini" and the tree and flock sets of the climate
// bands that name them.
#pragma once

#include <cstdint>

struct pte_climate_band;
struct pte_tree_set;
struct pte_flock_set;
class dvModel;

// One "[treelist]" line.
struct pte_tree_list_entry {
    char name[32];
    int32_t index;
    char second[32];
    int32_t atlas_index;  // tile variant of the tree atlas, 0..20
    float size;           // billboard width and height
    pte_tree_list_entry* next;
};

// One "[flocklist]" line.
struct pte_flock_list_entry {
    char name[32];
    int32_t index;
    char model_name[32];
    dvModel* model;  // none until the flock is first drawn
    int32_t kind;    // 0 ground, 1 air, 2 water, else low hover
    float lowest_speed;
    float highest_speed;
    float turn_scale;
    int32_t seventh;
    int32_t member_count;
    int32_t ninth;
    int32_t half_range;
    int32_t altitude;
    pte_flock_list_entry* next;
};

// The tree templates hold 20 kinds, four variants of each.
inline constexpr int pte_max_tree_list = 20;
inline constexpr int pte_tree_group = 4;
// A tree kind frames one of the 21 tiles of the tree atlas.
inline constexpr int pte_tree_atlas_tiles = 21;
// A flock lives in a square around the view no wider than the terrain window, whose ground it
// walks on and whose wrap a float position can still step through.
inline constexpr int pte_flock_widest_half_range = 102400;
// A flock's speeds (thousandths of a unit a frame) keep a member's step a small part of its
// square; its turn scale keeps a frame's turn under a quarter circle, and its altitude keeps its
// members in the sky above the ground.
inline constexpr float pte_flock_fastest = 100000.0f;
inline constexpr float pte_flock_widest_turn_scale = 10000.0f;
inline constexpr int pte_flock_highest_altitude = 100000;

extern pte_tree_list_entry* tree_list;
extern int tree_list_count;
extern pte_flock_list_entry* flock_list;

// Appends a tree kind; false (nothing added) when the list is full.
bool pte2AddTreeListEntry(const char* name, const char* second, int atlas_index, float size);
// Drops the entries of an unfinished group of four at the end of the list; their number.
int pte_trim_tree_list();
// The first kind whose name contains the text, else the first kind; null for an empty list.
pte_tree_list_entry* pte2FindTreeListEntry(const char* text);
// Appends a new, zeroed tree set to the band and returns it.
pte_tree_set* pte2AddTreeSet(pte_climate_band& band);
void pte2FreeTreeList();

void pte2AddFlockListEntry(const char* name, const char* model_name, int kind, float lowest_speed,
    float highest_speed, float turn_scale, int seventh, int member_count, int ninth, int half_range, int altitude);
// The first kind whose name contains the text, else the first kind; null for an empty list.
pte_flock_list_entry* pte2FindFlockListEntry(const char* text);
// Appends a new, zeroed flock set to the band and returns it.
pte_flock_set* pte2AddFlockSet(pte_climate_band& band);
// Frees the flock kinds (the flocks' shutdown, once their models are released).
void pte_free_flock_list();
