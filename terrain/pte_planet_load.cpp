/*
 * Makes one planet record current and builds the terrain state around it. pte2LoadPlanet releases
 * the planet that was ready, selects the record and its type, fills the state from gas layers
 * alone or from maps and ground sets, and ends by placing the view. Reloading runs the same load
 * and then restores a given view; destroying a planet swaps its type and reloads it if it is the
 * current one. planet_ready in the terrain state decides whether there is something to release.
 */
#include "terrain/pte_planet_load.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/random.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "terrain/gas_layers.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_map_files.h"
#include "terrain/sky_dome.h"
#include "terrain/pte_terrain.h"
#include "terrain/pte_textures.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_view.h"
#include "terrain/terrain_window.h"
#include "terrain/water.h"

pte_planet_record* pte_planet = nullptr;
pte_planet_type* pte_current_type = nullptr;
uint8_t pte_full_load = 1;
int planet_map_texture = 0;
int land_mask_texture = 0;

namespace {

constexpr int load_sky_segments = 32;
constexpr float load_sky_radius = 187500.0f;
constexpr uint32_t load_map_texture_flags = 0x101;
constexpr int load_map_texture_size = 256;
constexpr int load_gas_layer_count = 255;
constexpr int load_gas_flash_frequency = 300;
constexpr int load_sky_flash_frequency = 100;
constexpr int load_layer_grey = 190;
constexpr int load_start_height = 10;
constexpr int load_start_weather = 128;

// Fills the 255 translucent layers; returns the highest layer number. A gas giant's layers drift by
// their depth, the sky layers of a rocky planet by their alpha.
int load_fill_layers(const char* texture, bool drift_by_alpha)
{
    const uint32_t colour = (load_layer_grey << 16) + (load_layer_grey << 8) + load_layer_grey;
    for (int i = 0; i < load_gas_layer_count; ++i) {
        // The division by 3 is whole, so alpha falls one small step at a time, from 189 at layer 0
        // to 126 at layer 254.
        const int alpha = load_layer_grey * (255 - i / 3) / 256;
        const float drift = static_cast<float>(drift_by_alpha ? alpha : 256 - i);
        // Each layer takes one draw from the game's random sequence, so a planet with layers moves
        // that sequence on by 255.
        pte2SetLayer(i, texture, drift * 0.00001f, drift * 0.00002f, colour, alpha, 1, 5 + game_rand() % 10);
    }
    return gas_layers.highest_layer;
}

void load_start_layers(pte_terrain& state, int flash_frequency)
{
    // pte2SetLayer only ever raises this number, so without the reset a previous planet's value
    // could survive.
    gas_layers.highest_layer = 0;
    gas_layers.flash_frequency = flash_frequency;
    // load_climate has already run at this point, so a planet with layers loses the band colours
    // set there.
    for (int& c : state.band_colour)
        c = 0;
}

void load_select_planet(pte_terrain& state, const char* name)
{
    // The caller has made sure that both tables have entries; the name search then falls back to
    // the first planet, and the record is used without a null test.
    pte_planet = pte2FindPlanet(name);
    pte_current_type = pte_planet->type;
    state.map_blocks = pte_planet->map_blocks;
    // One block is 204800 units, so 4 blocks give 819200. The size limit applied when the planet
    // file is read keeps the product within an int.
    state.map_width = pte_planet->map_blocks * 204800;
    planet_light[0] = pte_planet->tint_r;
    planet_light[1] = pte_planet->tint_g;
    planet_light[2] = pte_planet->tint_b;
    state.ground_count = pte_current_type->texture_count;
    for (int k = 0; k < state.ground_count; ++k) {
        // pte2LoadHeightMaps builds its file names from these copies, so they have to be in place
        // before it runs. The copy takes the size of the target field, which the source must not
        // fall short of.
        std::memcpy(state.ground_sets[k].name, pte_current_type->texture_names[k], sizeof state.ground_sets[k].name);
        state.ground_sets[k].mark_colour = pte_current_type->texture_a[k];
    }
}

void load_climate(pte_terrain& state)
{
    const bool bands = pte_current_type->climate_count > 0;
    state.climate_ready = bands ? 1 : 0;
    const pte_climate_band& first = pte_current_type->climates[0];
    // Without climate bands the tint is plain white.
    state.band_colour[0] = bands ? first.tint_r : 255;
    state.band_colour[1] = bands ? first.tint_g : 255;
    state.band_colour[2] = bands ? first.tint_b : 255;
    state.sky_tint = 0;
}

// A map refused for its size leaves the planet flat rather than half of another planet's relief.
void load_map(const char* base, const char* extension, uint8_t* map, std::size_t size)
{
    const std::string file = std::string(base) + extension;
    if (!pte_copy_required_file(file.c_str(), map, size))
        std::memset(map, 0, size);
}

// The ground of a rocky planet: water, haze, maps, ground sets. Returns the start value d of the
// first view position.
int load_surface(pte_terrain& state)
{
    int d = 0;
    // Without a sky layer d stays 0. With one, the layers run from 0 to 254, so d is 254 / 2 * 8 =
    // 1016.
    if (pte_planet->sky_layer == 1) {
        load_start_layers(state, load_sky_flash_frequency);
        d = load_fill_layers("skyplane", true) / 2 * 8;
    }
    state.water_level = pte_planet->water_level;
    haze_has_cloud_map = pte_current_type->has_cloud_map;
    if (haze_has_cloud_map)
        pte2CloudHookLoad(pte_current_type->cloud_map);
    water_hook_has_water = pte_current_type->has_water_map;
    state.day_length = pte_planet->planet_day;
    load_map(pte_planet->height_map, ".pte", state.pte_map, sizeof state.pte_map);
    if (pte_planet->has_global_map)
        load_map(pte_planet->global_map, ".ghm", state.ghm_map, sizeof state.ghm_map);
    pte2LoadHeightMaps(state);
    pte2BuildLatitudeTables();
    // Has to follow both load_map calls and run once per load, since a second negation would undo
    // the first.
    pte2InvertMaps();
    return d;
}

// A gas giant: no ground and no map file, only its layers.
int load_gas_giant(pte_terrain& state)
{
    load_start_layers(state, load_gas_flash_frequency);
    // With 254 as the highest layer this gives 127 * 80 = 10160, ten times the value of a rocky
    // planet's sky.
    const int d = load_fill_layers(pte_planet->gas_map, false) / 2 * 80;
    state.day_length = pte_planet->planet_day;
    std::memset(state.pte_map, 0, sizeof state.pte_map);
    return d;
}

}  // namespace

void pte2LoadPlanet(pte_terrain& state, const char* name, uint8_t full)
{
    if (planet_table.empty() || planet_type_table.empty())
        return;
    pte_full_load = full;
    // Has to come before the textures below are created and before the new planet is selected: the
    // release frees these same two handles and goes by the old planet's type and ground count.
    pte2ReleasePlanet(state);
    sky_dome_init(load_sky_segments, load_sky_radius);
    land_mask_texture = renderer->createTexture(load_map_texture_size, load_map_texture_size, nullptr,
        platform::gpu::fmt_a8r8g8b8, load_map_texture_flags);
    planet_map_texture = pte2LoadTexture("tmap.tga", platform::gpu::fmt_a8r8g8b8, load_map_texture_flags);
    load_select_planet(state, name);
    load_climate(state);
    const int d = pte_current_type->gaseous == 1 ? load_gas_giant(state) : load_surface(state);
    state.rebuild = 1;
    pte2SetViewPosition(0.0, 0.0, d);
    if (pte_full_load) {
        pte2SetClockMinutes(state, 0);
        pte2UpdateClimate(state);
        pte2UpdateTerrain(state, 0);
    }
    // Raised again, whatever the updates above did with it, because the window origin is reset and
    // the view moves next.
    state.rebuild = 1;
    window_origin[0] = window_origin[1] = 0;
    state.planet_ready = 1;
    // The middle of the map, at 409600 for a map of 4 blocks.
    pte2SetViewPosition(state.map_width / 2, load_start_height, state.map_width / 2);
    weather_level = 0;
    pte2ApplyWeather(load_start_weather);
    sky_dome_load_lut();
}

void pte2ReloadPlanet(pte_terrain& state, const char* name, double u, double height, double v, uint8_t full)
{
    pte_full_load = full;
    pte2LoadPlanet(state, name, full);
    // Comes after the load, which leaves the view in the middle of the map.
    pte2SetViewPosition(u, height, v);
}

void pte2DestroyPlanet(const char* name)
{
    pte_planet_record* const planet = pte2FindPlanet(name);
    if (planet == nullptr)
        return;
    // pte_current_type still names the old type until the reload selects the planet again, so the
    // release goes by the type that was loaded.
    planet->type = pte2FindPlanetType("destroyed");
    planet->destroyed = 1;
    // The view position is passed by value, so the moves made during the load do not alter what is
    // restored.
    if (planet == pte_planet)
        pte2ReloadPlanet(terrain, name, view_u, view_height, view_v, pte_full_load);
}

void pte2ReleasePlanet(pte_terrain& state)
{
    if (!state.planet_ready)
        return;
    sky_dome_release();
    pte2PlanetUnload();
    // pte_planet and pte_current_type keep pointing at the released planet; a second call stops at
    // this flag.
    state.planet_ready = 0;
}
