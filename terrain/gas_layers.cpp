/*
 * Draws four stacked translucent sheets around the eye and paints a colour map from two scrolling
 * grey maps. pte2SetLayer fills the layer records, and pte2DrawLayers picks four consecutive ones
 * by view_height. Drawing a sheet also scrolls it and advances its flash, so both move per draw
 * and not by a clock. The same scrolling pushes the shared scroll_1 and scroll_2, which
 * pte2PaintGasMap reads together with the bytes from pte2LoadGasMap; painting by itself moves
 * nothing.
 */
#include "terrain/gas_layers.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/file_layer.h"
#include "core/random.h"
#include "platform/gpu/device_types.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/pte_textures.h"
#include "terrain/pte_tokenizer.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_passes.h"
#include "terrain/terrain_view.h"
#include "terrain/window_textures.h"

namespace gpu = platform::gpu;

pte_gas_layer_state gas_layers{};
uint8_t haze_has_cloud_map = 0;

namespace {

constexpr int gas_row_bytes = 512;
constexpr int gas_layer_pass = 2;
constexpr float gas_lowest_eye = 400.0f;
constexpr float gas_highest_eye = 20000.0f;
constexpr int gas_layers_drawn = 4;
// Twice the map side: map A is read at the full scroll and map B at half of it, so at 512 A has
// passed twice and B once, and the wrap to 0 shows no jump in either.
constexpr float gas_scroll_range = 512.0f;
constexpr float gas_offset_range = 100.0f;
constexpr float gas_move_scale = 25600.0f;

// The outer four corners carry alpha 0, so each layer fades out toward its edge.
constexpr gas_vertex gas_template[8] = {
    {-8000.0f, 0.0f, -8000.0f, 0x00FFFFFF, 0.0f, 0.0f},
    {8000.0f, 0.0f, -8000.0f, 0x00FFFFFF, 7.5f, 0.0f},
    {-4800.0f, 0.0f, -4800.0f, 0xFFFFFFFF, 1.5f, 1.5f},
    {4800.0f, 0.0f, -4800.0f, 0xFFFFFFFF, 6.0f, 1.5f},
    {-4800.0f, 0.0f, 4800.0f, 0xFFFFFFFF, 1.5f, 6.0f},
    {4800.0f, 0.0f, 4800.0f, 0xFFFFFFFF, 6.0f, 6.0f},
    {-8000.0f, 0.0f, 8000.0f, 0x00FFFFFF, 0.0f, 7.5f},
    {8000.0f, 0.0f, 8000.0f, 0x00FFFFFF, 7.5f, 7.5f},
};
// An outer ring of four trapezoids and the centre square.
constexpr int gas_quads[5][4] = {{0, 1, 3, 2}, {0, 2, 4, 6}, {2, 3, 5, 4}, {1, 7, 5, 3}, {4, 5, 7, 6}};

int haze_cloud_texture = 0;

bool gas_outer_vertex(int k)
{
    return k == 0 || k == 1 || k == 6 || k == 7;
}

}  // namespace

// Above 100 the step is drawn anew, from 0 to -4, on each call until the level comes back down.
// The step that brought it down is negative and stays, so the flash falls on to 0: 102 with step
// -3 becomes 99, then 96.
void gas_layer_flash(gas_layer& layer)
{
    if (layer.flash_level != 0) {
        layer.flash_level += layer.flash_step;
        if (layer.flash_level > 100)
            layer.flash_step = -(game_rand() % 5);
        if (layer.flash_level < 0)
            layer.flash_level = 0;
    }
    // The first test also keeps a zero frequency out of the modulus. A frequency of 50 gives a
    // dark layer about one chance in 50 per call.
    if (gas_layers.flash_frequency > 0 && game_rand() % gas_layers.flash_frequency == 1 && layer.flash_level == 0) {
        layer.flash_level = 1;
        layer.flash_step = game_rand() % 5;
    }
}

// Even and odd rings share the alpha between them: at frac 50 and alpha 200 the even ones get 150
// and the odd ones 50.
int gas_ring_weight(int ring, float frac, int alpha)
{
    const float share = ring % 2 == 0 ? (gas_layer_spacing - frac) / gas_layer_spacing : frac / gas_layer_spacing;
    return std::max(1, static_cast<int>(share * static_cast<float>(alpha)));
}

namespace {

void gas_draw_ring(int ring, int number, float frac)
{
    gas_layer& layer = gas_layers.layers[number];
    pte2SetTexture(layer.texture, 0);
    pte2SetPassStates(gas_layer_pass);
    pte2ScrollLayer(number);
    gas_layer_flash(layer);
    // The cap keeps the weight within one byte, as it is shifted into the colour's top byte below.
    int alpha = std::min(layer.alpha + layer.flash_level, 255);
    // Height relative to the eye: at frac 50 the rings lie at -250, -50, 150 and 350. When frac
    // reaches 200 and the centre moves up by one, ring 1 goes on as ring 0 with the same layer,
    // height and share, so crossing a band shows no jump.
    const float t = static_cast<float>((ring - 1) * gas_layer_spacing) - frac;
    const float above_ground = t + view_height - view_ground;
    // A sheet close to the ground thins out: at 51 above it an alpha of 200 becomes 40. Below the
    // ground the product is negative, and gas_ring_weight lifts it to 1.
    if (pte_planet != nullptr && pte_planet->sky_layer == 1 && above_ground < 255.0f)
        alpha = static_cast<int>(above_ground * static_cast<float>(alpha) / 255.0f);
    const auto weight = static_cast<uint32_t>(gas_ring_weight(ring, frac, alpha));
    const auto scale = static_cast<float>(layer.scale);
    for (int k = 0; k < 8; ++k) {
        const gas_vertex& from = gas_template[k];
        // The weight is added into the top byte, so the layer's colour must leave that byte 0.
        gas_layers.working[k] = {from.x, t, from.z, layer.colour + ((gas_outer_vertex(k) ? 0u : weight) << 24),
            scale * from.u + layer.offset_2, scale * from.v + layer.offset_1};
    }
    for (const auto& quad : gas_quads) {
        const gas_vertex fan[4] = {gas_layers.working[quad[0]], gas_layers.working[quad[1]],
            gas_layers.working[quad[2]], gas_layers.working[quad[3]]};
        pte2DrawFan(fan, gpu::pt_trianglefan);
    }
}

// Steps are taken off until the value lies in [low, high]: a layer's offsets start as high as
// 327 and the view may move far in one frame.
float gas_wrap(float value, float low, float high, float step)
{
    while (value > high)
        value -= step;
    while (value < low)
        value += step;
    return value;
}

// A scroll position as a map index start: 0..255.
int gas_map_start(float scroll)
{
    const int start = static_cast<int>(scroll);
    return start > 255 ? start - 256 : start;
}

// The modulus lets the caller pass a pixel plus a scroll start unwrapped: row 300, column 260
// reads row 44, column 4, which is byte 22532.
uint8_t gas_map_a(int row, int column)
{
    return gas_layers.maps[(row % gas_map_side) * gas_row_bytes + column % gas_map_side];
}

// Map B lies beside map A in the same row, 256 bytes further on.
uint8_t gas_map_b(int row, int column)
{
    return gas_layers.maps[(row % gas_map_side) * gas_row_bytes + gas_map_side + column % gas_map_side];
}

}  // namespace

void pte2LoadGasMap()
{
    VfsFile file("gasmap.ref");
    if (!file.isOpen())
        pte_file_error("Cannot find file gasmap.ref");
    const std::int64_t length = file.length();
    // The maps fill the start of the layer object: a longer file would run over the layers.
    if (length > gas_map_bytes) {
        pte_log_line("gasmap.ref: " + std::to_string(length) + " bytes where at most " +
                     std::to_string(gas_map_bytes) + " belong; the file is refused");
        return;
    }
    // A shorter file is accepted and leaves the rest of the maps as it was; an empty one is passed
    // over without a log line.
    if (length > 0 && !file.read(gas_layers.maps, static_cast<std::size_t>(length), 0))
        pte_log_line("gasmap.ref: the file cannot be read");
}

// A number outside the slots is ignored. Alpha and enabled keep only their low eight bits, and the
// scale is divided in whole numbers, so 14 becomes 2.
void pte2SetLayer(int layer, const char* texture, float speed_1, float speed_2, uint32_t colour, int alpha,
    int enabled, int scale)
{
    if (layer < 0 || layer >= gas_layer_slots)
        return;
    char file[300];
    std::snprintf(file, sizeof file, "%s.tga", texture != nullptr ? texture : "");
    gas_layer& record = gas_layers.layers[layer];
    record.texture = pte2LoadTerrainTexture(file, 0);
    record.speed_1 = speed_1;
    record.speed_2 = speed_2;
    record.colour = colour;
    record.alpha = static_cast<uint8_t>(alpha);
    record.enabled = static_cast<uint8_t>(enabled);
    record.number = static_cast<float>(layer);
    record.scale = scale / 5;
    record.offset_1 = static_cast<float>(game_rand()) / 100.0f;
    record.offset_2 = static_cast<float>(game_rand()) / 100.0f;
    record.flash_level = 0;
    record.flash_step = 1;
    // Only raised here; it bounds both the choice of the centre in pte2DrawLayers and the release
    // loop.
    gas_layers.highest_layer = std::max(gas_layers.highest_layer, layer);
}

void pte2DrawLayers()
{
    if (pte_full_load == 0)
        return;
    pte2SetPassStates(gas_layer_pass);
    // The clamp is written back to the shared view_height, so code that runs later sees the
    // limited value too.
    view_height = std::clamp(view_height, gas_lowest_eye, gas_highest_eye);
    const int metres = static_cast<int>(view_height);
    // The upper limit is applied last and wins, which keeps centre + 3 within the highest layer:
    // at height 1730 the centre is 8 and layers 8 to 11 are drawn. With fewer than four layers it
    // turns negative and nothing is drawn.
    int centre = std::max(3, metres / gas_layer_spacing);
    centre = std::min(centre, gas_layers.highest_layer - 3);
    if (centre < 0)
        return;
    // Taken from the eye's own band even when the centre was limited: 1730 gives 130.
    const float frac = view_height - static_cast<float>(gas_layer_spacing * (metres / gas_layer_spacing));
    for (int ring = 0; ring < gas_layers_drawn; ++ring)
        gas_draw_ring(ring, centre + ring, frac);
}

// Runs once for each ring drawn, so the shared scrolls gain five times the speeds of all four
// drawn layers in a frame, while each layer's offsets gain only its own speed and the view's
// motion.
void pte2ScrollLayer(int layer)
{
    gas_layer& record = gas_layers.layers[layer];
    const float v = record.offset_1 - (view_move[2] / gas_move_scale + record.speed_1);
    const float u = record.offset_2 + (view_move[0] / gas_move_scale + record.speed_2);
    record.offset_1 = gas_wrap(v, -gas_offset_range, gas_offset_range, gas_offset_range);
    record.offset_2 = gas_wrap(u, -gas_offset_range, gas_offset_range, gas_offset_range);
    const float s1 = gas_layers.scroll_1 + 5.0f * record.speed_1;
    const float s2 = gas_layers.scroll_2 + 5.0f * record.speed_2;
    gas_layers.scroll_1 = gas_wrap(s1, 0.0f, gas_scroll_range, gas_scroll_range);
    gas_layers.scroll_2 = gas_wrap(s2, 0.0f, gas_scroll_range, gas_scroll_range);
}

void pte2PaintGasMap()
{
    const int s1 = gas_map_start(gas_layers.scroll_1);
    const int s2 = gas_map_start(gas_layers.scroll_2);
    const int h1 = gas_map_start(gas_layers.scroll_1 / 2.0f);
    const int h2 = gas_map_start(gas_layers.scroll_2 / 2.0f);
    for (int y = 0; y < gas_map_side; ++y) {
        for (int x = 0; x < gas_map_side; ++x) {
            // The mean of the two maps is averaged again with each channel of the light: bytes 200
            // and 100 give 150, and with a light of 50 the channel becomes 100.
            const int v = (gas_map_a(y + s1, x + s2) + gas_map_b(y + h1, x + h2)) / 2;
            uint32_t texel = 0xFF000000u;
            for (int c = 0; c < 3; ++c)
                texel |= static_cast<uint32_t>(std::clamp((v + planet_light[c]) / 2, 0, 255)) << (16 - 8 * c);
            terrain_colour_map[y][x] = texel;
        }
    }
    pte2UploadWindowMap(planet_map_texture, terrain_colour_map);
}

// Each layer took its own reference to the picture when it was set.
void pte2ReleaseLayerTexture()
{
    for (int layer = 0; layer <= gas_layers.highest_layer && layer < gas_layer_slots; ++layer) {
        pte2ReleaseTexture(gas_layers.layers[layer].texture);
        // Cleared so that a second call does not give the same reference back again.
        gas_layers.layers[layer].texture = 0;
    }
}

void pte2CloudHookLoad(const char* texture)
{
    char file[300];
    std::snprintf(file, sizeof file, "%s.tga", texture != nullptr ? texture : "");
    haze_cloud_texture = pte2LoadTerrainTexture(file, 0);
}

// Decides by the current planet type, so it must run before pte_current_type moves on to another
// planet.
void pte2CloudHookRelease()
{
    if (pte_current_type == nullptr || pte_current_type->has_cloud_map == 0)
        return;
    pte2ReleaseTexture(haze_cloud_texture);
    haze_cloud_texture = 0;
}

void pte2PlanetUnload()
{
    if (pte_planet == nullptr)
        return;
    pte2ReleasePlanetTextures(terrain);
    pte2CloudHookRelease();
}
