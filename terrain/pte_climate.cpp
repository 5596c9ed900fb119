/*
 * Turns the view's position and the planet's clock into darkness, band colour and weather, and
 * mixes these into the sky colour. pte2UpdateClimate drives it: the weather drifts first, latitude
 * and local time then give the darkness, the band at that latitude is blended, and the light is
 * computed last. Results are kept in globals and in pte_terrain, whose rebuild and relight flags
 * force work that would otherwise wait. The per-latitude tables are built separately from the
 * current type. day_length must not be zero, since the clock arithmetic divides by it.
 */
#include "terrain/pte_climate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/random.h"
#include "terrain/gas_layers.h"
#include "terrain/pte_planet_load.h"
#include "terrain/sky_dome.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_view.h"

// -1 lies outside 0..255, so the first level applied counts as a change. Value and target start
// out equal, so the first drift step with a non-empty weather range picks a target.
int weather_level = -1;
float weather_value = -1.0f;
int weather_target = -1;
float weather_rate = 0.3f;
float weather_hold = 0.0f;
int weather_last_time = 0;
int weather_eta = 0;
uint8_t view_weather_min = 0;
uint8_t view_weather_max = 0;
pte_weather_row current_weather{};
int game_time_ms = 0;
int view_latitude = 0;
int local_time = 0;
// One value for every three hours from midnight, larger being darker. The ninth repeats the first,
// so the last slot runs back into midnight without a jump.
const uint8_t darkness_table[9] = {255, 200, 80, 60, 40, 60, 80, 200, 255};
int climate_counter = 0;
int planet_light[3] = {};
uint32_t sky_light_colour = 0;
pte_tree_set* current_tree_sets = nullptr;
pte_flock_set* current_flock_set = nullptr;
float lat_height_scale[pte_latitude_count];
float lat_height_offset[pte_latitude_count];
int lat_ground_thresholds[pte_latitude_count][pte_max_thresholds];
int ground_threshold_count = 0;

namespace {

constexpr int climate_update_period = 60;
constexpr int climate_minutes_per_day = 1440;
constexpr int climate_minutes_per_slot = 180;
// Weather colour shifts are bytes centred on 200: 200 changes nothing, 180 takes 20 off a channel
// and 220 adds 20.
constexpr int climate_no_shift = 200;
constexpr float climate_seconds_per_minute = 60.0f;
constexpr float climate_ms_per_unit = 1000.0f;

// What the last full lighting update saw, so that an unchanged view skips the colours.
int climate_last_darkness = -1;
int climate_last_latitude = -1;

bool climate_gaseous()
{
    return pte_current_type != nullptr && pte_current_type->gaseous == 1;
}

// Brings a value into [0, period).
int climate_wrap(int value, int period)
{
    // The remainder takes the sign of the value: -30 over a period of 1440 gives -30, which
    // becomes 1410.
    const int r = value % period;
    return r < 0 ? r + period : r;
}

bool climate_band_contains(const pte_climate_band& band, int latitude)
{
    return band.lat_min <= latitude && latitude <= band.lat_max;
}

int climate_thresholds_of(const pte_climate_band& band)
{
    // Held to the array size, because the count decides how many thresholds are copied and
    // blended.
    return std::clamp(band.threshold_count, 0, pte_max_thresholds);
}

// The blend t x a + (1 - t) x b, truncated.
int climate_mix(float t, int a, int b)
{
    return static_cast<int>(t * static_cast<float>(a) + (1.0f - t) * static_cast<float>(b));
}

// Weather row interpolation between two table rows; h = 1 gives the lower row.
void climate_mix_rows(float h, const pte_weather_row& lower, const pte_weather_row& upper)
{
    const auto mix = [h](uint8_t a, uint8_t b) { return static_cast<uint8_t>(climate_mix(h, a, b)); };
    current_weather.haze = mix(lower.haze, upper.haze);
    current_weather.snow = mix(lower.snow, upper.snow);
    current_weather.rain = mix(lower.rain, upper.rain);
    current_weather.shift_r = mix(lower.shift_r, upper.shift_r);
    current_weather.shift_g = mix(lower.shift_g, upper.shift_g);
    current_weather.shift_b = mix(lower.shift_b, upper.shift_b);
}

// Takes the band unblended. The tree and flock lists still belong to the band, so these pointers
// last only as long as the type's own lists.
void climate_take_band(pte_terrain& state, const pte_climate_band& band)
{
    state.band_colour[0] = band.tint_r;
    state.band_colour[1] = band.tint_g;
    state.band_colour[2] = band.tint_b;
    view_weather_min = band.weather_min;
    view_weather_max = band.weather_max;
    ground_threshold_count = band.threshold_count;
    current_tree_sets = band.tree_sets;
    current_flock_set = band.flock_sets;
}

// Latitude 0 at either map edge, 255 in the middle.
int climate_latitude(const pte_terrain& state)
{
    // The map is 510 steps across, folded at 255: a quarter of the way gives 127, three quarters
    // gives 382, which folds to 128. The clamp catches positions beyond either edge.
    const int raw = static_cast<int>(view_v / state.map_width * 510.0);
    const int folded = raw >= 255 ? 510 - raw : raw;
    return std::clamp(folded, 0, 255);
}

int climate_local_time(const pte_terrain& state)
{
    const double half = state.map_width / 2.0;
    // The middle of the map runs on the planet clock and u = 0 half a day behind it: with a day of
    // 1440 and a clock of 100, -720 + 100 wraps to 820.
    const int offset = static_cast<int>((view_u - half) / state.map_width * state.day_length);
    return climate_wrap(offset + state.clock, state.day_length);
}

int climate_darkness(const pte_terrain& state, int time)
{
    // The product is 64-bit because ticks x 1440 may not fit in 32 bits. Minute 270 falls in slot
    // 1 with f = 0.5, halfway from 200 to 80, giving 140. Capping the slot at 7 keeps slot + 1
    // inside the table.
    const int minutes = static_cast<int>(static_cast<int64_t>(time) * climate_minutes_per_day / state.day_length);
    const int slot = std::min(minutes / climate_minutes_per_slot, 7);
    const float f = static_cast<float>(minutes - climate_minutes_per_slot * slot) / climate_minutes_per_slot;
    const int low = darkness_table[slot];
    const int high = darkness_table[slot + 1];
    return static_cast<int>(static_cast<float>(low) + static_cast<float>(high - low) * f);
}

// Sky colour from the planet tint, the band colour, the darkness and the weather shift.
void climate_light(const pte_terrain& state)
{
    const uint8_t shifts[3] = {current_weather.shift_r, current_weather.shift_g, current_weather.shift_b};
    // Gas planets and planets with a sky layer use the plain average of planet light and band
    // colour, untouched by night or weather. Elsewhere an average of 180 with darkness 40 and
    // shift 200 gives 140.
    const bool unlit = climate_gaseous() || (pte_planet != nullptr && pte_planet->sky_layer);
    int sky[3];
    for (int c = 0; c < 3; ++c) {
        const int m = (planet_light[c] + state.band_colour[c]) / 2;
        const int ground = m - state.darkness + shifts[c] - climate_no_shift;
        sky[c] = unlit ? m : ground;
        pte2ClampOrWrap(0, 255, &sky[c], true);
    }
    sky_dome_set_colour(sky[0], sky[1], sky[2], 255);
    sky_light_colour = sky_dome.dome_colour;
}

}  // namespace

void pte2SetClock(pte_terrain& state, int ticks)
{
    // A clock exactly equal to day_length is stored as it is; pte2UpdateClimate later wraps it to
    // 0, along with anything still out of range.
    int clock = ticks;
    if (clock > state.day_length)
        clock -= state.day_length;
    else if (clock < 0)
        clock += state.day_length;
    if (clock != state.clock)
        climate_counter = climate_update_period;
    state.clock = clock;
}

void pte2SetClockMinutes(pte_terrain& state, int minutes)
{
    pte2SetClock(state, static_cast<int>(static_cast<int64_t>(state.day_length) * minutes / climate_minutes_per_day));
}

int pte2GetClock(const pte_terrain& state)
{
    return state.clock;
}

void pte2SetGameTime(int milliseconds)
{
    game_time_ms = milliseconds;
}

void pte2ApplyWeather(int level)
{
    if (level == weather_level)
        return;
    // Returns before weather_level is stored, so a later call with the same level still reads the
    // table once the planet is not gaseous.
    if (climate_gaseous()) {
        current_weather.rain = 0;
        current_weather.snow = 0;
        return;
    }
    weather_level = std::clamp(level, 0, 255);
    const int rows = std::min(weather_count, static_cast<int>(weather_table.size()));
    if (rows > 0) {
        // Keeps the last row below the level, which relies on the rows being in rising order. With
        // rows at 0 and 100, level 25 gives h = 0.75 in favour of the lower row, and level 100
        // gives h = 0, the upper row alone.
        int lower = 0;
        for (int k = 0; k < rows; ++k)
            if (weather_table[k].level < weather_level)
                lower = k;
        // Past the last row, or with one row, the lower row stands alone.
        const int upper = std::min(lower + 1, rows - 1);
        const pte_weather_row& low = weather_table[lower];
        const pte_weather_row& high = weather_table[upper];
        const int span = high.level - low.level;
        // Below the first row h would leave [0, 1]; the first row is used as it is.
        const float h = span > 0 ? std::clamp(static_cast<float>(high.level - weather_level) / span, 0.0f, 1.0f) : 1.0f;
        climate_mix_rows(h, low, high);
    }
    terrain.relight = 1;
}

void pte2DriftWeather()
{
    // A target counts as reached once the whole parts agree, so a value falling through 50.7 has
    // arrived at 50. The remainder stays below the width of the range: 10 and 60 give at most 59.
    // An empty range is skipped, as it would mean a remainder by zero.
    if (static_cast<int>(weather_value) == weather_target && view_weather_max != view_weather_min) {
        const int target = view_weather_min + game_rand() % (view_weather_max - view_weather_min);
        weather_target = std::max(static_cast<int>(view_weather_min), std::min(target, static_cast<int>(view_weather_max)));
        weather_value = static_cast<float>(weather_level);
    }
    const bool timed = weather_last_time > 0;
    // Subtracting as unsigned keeps the difference right when the game time wraps around. Without
    // an earlier time the step counts as zero elapsed.
    const float elapsed_ms = timed ? static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(game_time_ms) - static_cast<uint32_t>(weather_last_time))) : 0.0f;
    // The rate is in levels per game minute: 0.3 over 10,000 ms moves 3 levels. At the target
    // itself the step is negative, and the overshoot test below puts the value back.
    float step = (weather_value < weather_target ? weather_rate : -weather_rate) * (elapsed_ms / climate_ms_per_unit);
    // The hold counts down in game seconds. The call that ends it does not move the weather
    // either, and the time is still recorded, so held time is not made up afterwards.
    if (weather_hold > 0.0f) {
        weather_hold -= elapsed_ms * climate_seconds_per_minute / climate_ms_per_unit;
        step = 0.0f;
        if (weather_hold <= 0.0f)
            weather_hold = 0.0f;
    }
    weather_last_time = game_time_ms;
    weather_value += step;
    // Game minutes left: a hold of 120 with 15 levels to go at a rate of 0.5 makes 2 + 30 = 32.
    weather_eta = static_cast<int>(std::trunc(weather_hold / climate_seconds_per_minute) +
        std::trunc(std::fabs(weather_value - weather_target)) / weather_rate);
    const float target = static_cast<float>(weather_target);
    // An overshoot lands exactly on the target, which lets the next call draw a new one: 49.9 plus
    // 0.3 becomes 50, not 50.2.
    if ((step < 0.0f && weather_value < target) || (step > 0.0f && weather_value > target))
        weather_value = target;
    pte2ApplyWeather(static_cast<int>(weather_value));
}

// Latitudes inside a band copy its values, those in the gap between two neighbours blend both, and
// those before the first or after the last band stay zero. The bands must be in rising latitude
// for the gaps to be found.
void pte2BuildLatitudeTables()
{
    std::memset(lat_height_scale, 0, sizeof lat_height_scale);
    std::memset(lat_height_offset, 0, sizeof lat_height_offset);
    std::memset(lat_ground_thresholds, 0, sizeof lat_ground_thresholds);
    if (pte_current_type == nullptr)
        return;
    const int bands = std::clamp(pte_current_type->climate_count, 0, pte_max_climates);
    for (int lat = 0; lat < pte_latitude_count; ++lat) {
        for (int i = 0; i < bands; ++i) {
            const pte_climate_band& band = pte_current_type->climates[i];
            const int count = climate_thresholds_of(band);
            if (climate_band_contains(band, lat)) {
                lat_height_scale[lat] = band.height_scale;
                lat_height_offset[lat] = band.water;
                std::copy_n(band.ground_thresholds, count, lat_ground_thresholds[lat]);
                ground_threshold_count = band.threshold_count;
                continue;
            }
            if (i + 1 >= bands)
                continue;
            const pte_climate_band& next = pte_current_type->climates[i + 1];
            if (lat <= band.lat_max || lat > next.lat_min)
                continue;
            // The tests above leave a divisor of at least 1. In a gap from 100 to 110, latitude
            // 104 gives the lower band a weight of 0.6. At 110 the weight is 0, and the next band
            // then writes its own values over the entry.
            const float t = static_cast<float>(next.lat_min - lat) / static_cast<float>(next.lat_min - band.lat_max);
            lat_height_scale[lat] = t * band.height_scale + (1.0f - t) * next.height_scale;
            lat_height_offset[lat] = t * band.water + (1.0f - t) * next.water;
            for (int k = 0; k < count; ++k)
                lat_ground_thresholds[lat][k] =
                    static_cast<uint8_t>(climate_mix(t, band.ground_thresholds[k], next.ground_thresholds[k]));
        }
    }
}

void pte2BlendClimateBand(pte_terrain& state)
{
    if (pte_current_type == nullptr)
        return;
    const int bands = std::clamp(pte_current_type->climate_count, 0, pte_max_climates);
    if (bands == 0)
        return;
    const pte_climate_band* const first = pte_current_type->climates;
    // The first matching band wins here, whereas in the latitude tables a later band overwrites an
    // earlier one.
    const auto found = std::find_if(first, first + bands,
        [](const pte_climate_band& band) { return climate_band_contains(band, view_latitude); });
    if (found != first + bands) {
        climate_take_band(state, *found);
        return;
    }
    int lower_index = 0;
    for (int i = 0; i < bands; ++i)
        if (first[i].lat_max < view_latitude)
            lower_index = i;
    // With a single band there is no band 1 to blend towards: band 0 stands alone.
    const int upper_index = lower_index + 1 < bands ? lower_index + 1 : std::min(1, bands - 1);
    const pte_climate_band& lower = first[lower_index];
    const pte_climate_band& upper = first[upper_index];
    // Lists and the threshold count cannot be mixed, so they stay those of the lower band; only
    // colour and weather range are replaced by the blend below.
    climate_take_band(state, lower);
    const int span = upper.lat_min - lower.lat_max;
    if (upper_index == lower_index || span == 0)
        return;
    const float t = static_cast<float>(upper.lat_min - view_latitude) / static_cast<float>(span);
    state.band_colour[0] = climate_mix(t, lower.tint_r, upper.tint_r);
    state.band_colour[1] = climate_mix(t, lower.tint_g, upper.tint_g);
    state.band_colour[2] = climate_mix(t, lower.tint_b, upper.tint_b);
    view_weather_min = static_cast<uint8_t>(climate_mix(t, lower.weather_min, upper.weather_min));
    view_weather_max = static_cast<uint8_t>(climate_mix(t, lower.weather_max, upper.weather_max));
}

void pte2UpdateClimate(pte_terrain& state)
{
    ++climate_counter;
    // The two flags are read but not cleared here, so while either is set each call does the work.
    if (climate_counter < climate_update_period && !state.rebuild && !state.relight)
        return;
    climate_counter = 0;
    // Drifts within the weather range left by an earlier pass, since the band is blended further
    // down. A new level raises relight on the global terrain, which the tests below see when state
    // is that terrain.
    pte2DriftWeather();
    const int latitude = climate_latitude(state);
    const bool latitude_changed = latitude != view_latitude;
    view_latitude = latitude;
    state.clock = climate_wrap(state.clock, state.day_length);
    const int time = climate_local_time(state);
    state.darkness = climate_darkness(state, time);
    // Local time changes with the clock and with the view's u, and the sky colour has to follow
    // either.
    if (time != local_time)
        state.relight = 1;
    local_time = time;
    // Painted before the exit below, so a gas planet gets it even when the colours are skipped.
    if (climate_gaseous())
        pte2PaintGasMap();
    if (state.darkness == climate_last_darkness && view_latitude == climate_last_latitude && !state.rebuild &&
        !state.relight)
        return;
    // Must come before climate_light, which reads the band colour set here.
    if (state.climate_ready && (latitude_changed || state.rebuild))
        pte2BlendClimateBand(state);
    climate_light(state);
    climate_last_darkness = state.darkness;
    climate_last_latitude = view_latitude;
}
