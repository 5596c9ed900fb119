// The tactical map over a planet: the whole planet at half scale with its climate bands, hour
// lines, sites and zones growing in, and the zone and local maps with the zone's scene placements.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

struct pte_mzone;
struct pte_site;

// Set while the zone or local map is shown: the planet map loads the region's texture again.
extern uint8_t tacops_planet_reload;

// Two opposite corners in map x and y.
struct tacops_map_rect {
    double x0;
    double y0;
    double x1;
    double y1;
};

// The rectangle grown from its centre to step d of `steps`.
tacops_map_rect tacops_grow_rect(const tacops_map_rect& full, int d, int steps);
// A site's rectangle and a zone's cell on the half-scale planet map.
tacops_map_rect tacops_site_rect(const pte_site& site, double half);
tacops_map_rect tacops_zone_rect(const pte_mzone& zone, double half);

// Planet-map steps (64 ms) since site k (from 1) appeared; 0 or less while it is not shown yet.
int tacops_site_age(uint32_t ms, int k);
// Growth step 0..24 of zone k (from 0) on the planet map, or of scene placement k (from 1) on the
// zone map; -1 while it is not shown.
int tacops_zone_growth(uint32_t ms, int k);
int tacops_placement_growth(uint32_t ms, int k);
// The palette colour of a zone's cell by the bases placed in it, and of a placement's box (black
// once grown while the HUD is hidden).
int tacops_zone_colour(const pte_mzone& zone);
int tacops_placement_colour(const char* model, int growth, bool hud_shown);

// The planet's clock as minutes of a 24-hour day.
int tacops_map_minute();
// Map y of hour h's line on the planet map at that minute of the day, and its label's grey.
double tacops_hour_line_y(int hour, int minute, double half);
int tacops_hour_grey(int hour);
// Map x (one side, half scale) of a climate latitude on the 0..255 scale.
double tacops_band_x(double latitude, double half);

// Loads the region's planet into the terrain when it holds another; whether a planet is loaded.
bool tacops_take_planet();
// A text at a map point, cut to `cut` characters when 0 <= cut < its length; colour 0x00BBGGRR.
void tacops_draw_label(const char* text, const vec3d& position, int align, int font, uint32_t colour, int cut);
// The planet map (mode 1) and the zone or local map (modes 2 and 3) of `map_region`.
void tacops_draw_planet_map(uint32_t ms);
void tacops_draw_zone_map(uint32_t ms);
