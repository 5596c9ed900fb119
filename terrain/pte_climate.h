// The planet's clock and darkness, the climate band at the view's latitude and the drifting
// weather, and the lighting colours built from them.
#pragma once

#include <cstdint>

#include "terrain/pte_definitions.h"

struct pte_terrain;

inline constexpr int pte_latitude_count = 256;

extern int weather_level;
extern float weather_value;
extern int weather_target;
extern float weather_rate;
extern float weather_hold;
extern int weather_last_time;
extern int weather_eta;
extern uint8_t view_weather_min;
extern uint8_t view_weather_max;
extern pte_weather_row current_weather;
extern int game_time_ms;
extern int view_latitude;
extern int local_time;
extern const uint8_t darkness_table[9];
extern int climate_counter;
extern int planet_light[3];
extern uint32_t sky_light_colour;  // 0xAARRGGBB
extern pte_tree_set* current_tree_sets;
extern pte_flock_set* current_flock_set;
extern float lat_height_scale[pte_latitude_count];
extern float lat_height_offset[pte_latitude_count];
extern int lat_ground_thresholds[pte_latitude_count][pte_max_thresholds];
extern int ground_threshold_count;

// Sets the clock in ticks; one day too many or too few is taken off or added once. A change makes
// the next climate update run at once.
void pte2SetClock(pte_terrain& state, int ticks);
// Sets the clock to a time of day given in minutes of a 1440-minute day.
void pte2SetClockMinutes(pte_terrain& state, int minutes);
int pte2GetClock(const pte_terrain& state);
// The game time (game minutes x 1000) that the weather drift measures elapsed time with.
void pte2SetGameTime(int milliseconds);
// Applies weather level 0..255: the weather table interpolated at that level.
void pte2ApplyWeather(int level);
// One step of the weather towards its target inside the view band's weather range.
void pte2DriftWeather();
// Fills the per-latitude height scale, height offset and ground thresholds of the current type.
void pte2BuildLatitudeTables();
// Takes colour, weather range and tree and flock sets from the band at `view_latitude`.
void pte2BlendClimateBand(pte_terrain& state);
// The climate and lighting update: runs every 60th call, or at once when forced.
void pte2UpdateClimate(pte_terrain& state);
