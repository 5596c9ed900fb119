/*
 * Draws a planet's clouds in two forms picked by the cloud quality: one large textured quad, and a
 * field of puffs made of random sprites. The init functions fill the device buffers, and
 * cloud_layer_draw then sets the blending and sends the quad, the puffs or both. The sprite
 * geometry stays as it was built: vol_clouds_advance moves and sorts only the small cloud_puff
 * records, and each puff reaches its place through the "Offset" parameter at draw time.
 * cloud_last_cell_u and cloud_last_cell_v carry the view cell from one puff draw to the next, so
 * that crossing a cell can be undone in the puffs' positions.
 */
#include "terrain/clouds.h"

#include <algorithm>
#include <cstring>

#include "core/frame_clock.h"
#include "core/random.h"
#include "platform/gpu/device_types.h"
#include "platform/gpu/effect.h"
#include "platform/sys/timer.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"
#include "render/shader_program.h"
#include "terrain/effect_params.h"
#include "terrain/gas_layers.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/sky_dome.h"
#include "terrain/terrain_shader_set.h"
#include "terrain/terrain_view.h"

namespace gpu = platform::gpu;

// The start time is read during static initialisation, so the layer's "Time" parameter counts from
// program start and not from cloud_layer_init.
cloud_layer_object cloud_layer{-1, -1, nullptr, platform::system_time_ms()};
volumetric_cloud_object volumetric_clouds;
int cloud_last_cell_u = 0;
int cloud_last_cell_v = 0;
uint8_t haze_clouds_enabled = 1;

namespace {

constexpr float cloud_layer_half = 120000.0f;
constexpr float cloud_layer_low = 10000.0f;
constexpr float cloud_layer_high = 15000.0f;
// A puff takes 40 vertices and 60 indices. 500 puffs make 20,000 vertices, which 16-bit indices
// can still address; more than 65,536 would not fit.
constexpr int cloud_vertices_per_puff = 4 * cloud_sprites_per_puff;
constexpr int cloud_indices_per_puff = 6 * cloud_sprites_per_puff;
// Must match the world width of one view cell, since cloud_follow shifts the puffs by it when the
// view crosses into the next cell.
constexpr float cloud_cell = 800.0f;
// The wind: 30 units in x and 10 in z per game minute, spread over its milliseconds.
constexpr float cloud_drift_x = 30.0f / ms_per_game_minute;
constexpr float cloud_drift_z = 10.0f / ms_per_game_minute;
constexpr uint32_t cloud_sort_interval_ms = 100;
// Above the ground below the puff (3,411.7646 less half of 500).
constexpr float cloud_puff_lift = 3411.7646f - 250.0f;

// Borrows the sprite vertex type; the empty corner member lies past the 20 bytes that
// cloud_fill_layer_buffer copies. The corners go round the rim in order, as the triangle fan
// needs.
constexpr cloud_sprite_vertex cloud_layer_quad[4] = {
    {{-cloud_layer_half, -cloud_layer_half, 0.0f}, {3.0f, 0.0f}, {}},
    {{cloud_layer_half, -cloud_layer_half, 0.0f}, {0.0f, 0.0f}, {}},
    {{cloud_layer_half, cloud_layer_half, 0.0f}, {0.0f, 3.0f}, {}},
    {{-cloud_layer_half, cloud_layer_half, 0.0f}, {3.0f, 3.0f}, {}},
};

constexpr gpu::VertexElement cloud_layer_declaration[] = {
    {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
    {0, 12, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 0},
    gpu::decl_end(),
};

// The offsets 0, 12 and 20 are those of offset, uv and corner in cloud_sprite_vertex and have to
// change with that struct.
constexpr gpu::VertexElement cloud_sprite_declaration[] = {
    {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
    {0, 12, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 0},
    {0, 20, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 1},
    gpu::decl_end(),
};

bool clouds_renderer_usable()
{
    return renderer != nullptr && renderer->isDirect3D();
}

// A draw of 0 gives 0 and one of 32,767 gives exactly 1, so the upper end is included. Callers
// subtract 0.5 to centre the range on zero.
float cloud_frac()
{
    return static_cast<float>(game_rand()) / 32767.0f;
}

// The layer's vertices are 20 bytes: position and one texture coordinate.
void cloud_fill_layer_buffer()
{
    constexpr int stride = 20;
    cloud_layer.vertex_buffer = renderer->createVertexBuffer(4, GFXVERTEXNONE, gpu::usage_writeonly, stride);
    auto* const out = static_cast<uint8_t*>(renderer->lockVertexBuffer(cloud_layer.vertex_buffer, 0, 4, 0, false));
    if (out == nullptr)
        return;
    for (int i = 0; i < 4; ++i)
        std::memcpy(out + i * stride, &cloud_layer_quad[i], stride);
    renderer->unlockVertexBuffer(cloud_layer.vertex_buffer);
}

// The handle becomes -1 whether or not a texture was held, so a second call releases nothing.
void cloud_release_texture(int& texture)
{
    if (texture >= 0)
        renderer->releaseTexture(texture);
    texture = -1;
}

// Ten sprites of one new puff, written into its block.
void cloud_make_puff(int n, cloud_sprite_vertex* block)
{
    // Value initialisation leaves y at 0, which vol_clouds_advance takes to mean that the puff has
    // no height yet.
    cloud_puff puff{};
    puff.x = (cloud_frac() - 0.5f) * cloud_field_size;
    puff.z = (cloud_frac() - 0.5f) * cloud_field_size;
    // The number keeps naming the puff's block in the buffers after sorting has changed its place
    // in the list.
    puff.number = n;
    volumetric_clouds.puffs.push_back(puff);
    for (int s = 0; s < cloud_sprites_per_puff; ++s) {
        // The picture is an atlas of 4 x 4 tiles. Tile 6 has 6 / 4 = 1 and 6 % 4 = 2, so its u
        // runs from 0.25 to 0.5 and its v from 0.5 to 0.75.
        const int tile = game_rand() % 16;
        const float x = (cloud_frac() - 0.5f) * 1000.0f;
        const float z = (cloud_frac() - 0.5f) * 1000.0f;
        const float y = (cloud_frac() - 0.5f) * 1500.0f;
        const float scale1 = cloud_frac() * 0.5f + 1.0f;
        const float scale2 = cloud_frac() * 0.5f + 1.0f;
        for (int corner = 0; corner < 4; ++corner) {
            // Corners 0 to 3 are (a, b) = (0,0), (0,1), (1,0), (1,1). Here b drives u and the
            // second corner component, while a drives v and the first.
            const float a = static_cast<float>(corner / 2);
            const float b = static_cast<float>(corner % 2);
            block[4 * s + corner] = {{x, y, z},
                {static_cast<float>(tile / 4) / 4.0f + b * 0.25f, static_cast<float>(tile % 4) / 4.0f + a * 0.25f},
                {a * scale2, b * scale1}};
        }
    }
}

void cloud_fill_indices()
{
    constexpr int sprites = cloud_puff_count * cloud_sprites_per_puff;
    volumetric_clouds.index_buffer = renderer->createIndexBuffer(6 * sprites);
    auto* const out = static_cast<uint16_t*>(renderer->lockIndexBuffer(volumetric_clouds.index_buffer, 0, 6 * sprites));
    if (out == nullptr)
        return;
    for (int i = 0; i < sprites; ++i) {
        const auto first = static_cast<uint16_t>(4 * i);
        // Corners 1 and 2 are the shared diagonal. The two triangles wind in opposite directions,
        // so the sprites can only be drawn whole with culling off.
        const uint16_t quad[6] = {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
            static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3), static_cast<uint16_t>(first + 1)};
        std::copy(std::begin(quad), std::end(quad), out + 6 * i);
    }
    renderer->unlockIndexBuffer(volumetric_clouds.index_buffer);
}

// A step of at most one cell per frame and axis, so the puffs stay put in the world.
float cloud_follow(int previous, int current)
{
    // Going from cell 10 to cell 11 returns -800: the origin moved forward by one cell, so the
    // puffs must move back by one.
    return previous > current ? cloud_cell : previous < current ? -cloud_cell : 0.0f;
}

// Shifts by one field width at most: 37,600 becomes -37,400. The result tells the caller that the
// puff now stands over other ground and needs a new height.
bool cloud_wrap(float& value)
{
    if (value > cloud_field_size / 2) {
        value -= cloud_field_size;
        return true;
    }
    if (value < -cloud_field_size / 2) {
        value += cloud_field_size;
        return true;
    }
    return false;
}

// The game clock in milliseconds, wrapping as the clock's minutes grow.
uint32_t cloud_game_ms()
{
    // Both factors are made unsigned before the multiplication, so a large minute count wraps
    // instead of overflowing a signed integer. The second term is the part of the current minute
    // already spent.
    return static_cast<uint32_t>(game_minute) * static_cast<uint32_t>(ms_per_game_minute) +
           static_cast<uint32_t>(ms_per_game_minute - minute_ms_left);
}

void cloud_draw_layer(float height)
{
    // The parameters are set before apply; changes made once the pass has begun would need
    // commit_changes, as in vol_clouds_draw.
    cloud_layer_set_params(height, weather_level);
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->pushState(RS_FOGENABLE, 0);
    renderer->setTexture(cloud_layer.texture, 0);
    cloud_layer.program->apply(0);
    renderer->drawVertexBuffer(cloud_layer.vertex_buffer, 0, 2, gpu::pt_trianglefan, true);
    cloud_layer.program->end();
    renderer->popState(RS_CULLMODE);
    renderer->popState(RS_FOGENABLE);
}

void cloud_set_sprite_params(gpu::Effect& effect)
{
    dvMatrix view;
    dvMatrix projection;
    renderer->getViewMatrix(view);
    renderer->getProjectionMatrix(projection);
    // The translation is cleared on a copy, because "WorldView" below still needs the complete
    // view matrix. "ViewProj" therefore only turns and projects.
    dvMatrix turn = view;
    turn.clearTranslation();
    effect_set_transposed(effect, "ViewProj", projection * turn);
    effect_set_transposed(effect, "WorldView", view);
    effect.set_float("Density", static_cast<float>(weather_level) / 255.0f);
    effect_set_sun(effect);
    // While the reflection is being drawn the eye counts as lying below the zero level by its own
    // height. The z component is negated because world z runs against the cell's v axis.
    const float height = TerrainShaderSet::instance()->reflecting != 0 ? -view_height : view_height;
    const float eye[4] = {view_in_cell_u, height, -view_in_cell_v, 1.0f};
    effect.set_vector("ViewPos", eye);
    effect_set_colour(effect, "FogColor", sky_dome.fog_colour);
    effect_set_colour(effect, "SkyColor", sky_dome.sky_colour);
}

}  // namespace

void cloud_layer_init()
{
    if (!clouds_renderer_usable())
        return;
    // The layer's own resources are made only while it has no program, but the puffs are made
    // afresh on each call.
    if (cloud_layer.program == nullptr) {
        cloud_layer.texture = renderer->loadTexture("cloudsRGB.tga", gpu::fmt_a8r8g8b8, 0, 0, 0);
        cloud_fill_layer_buffer();
        cloud_layer.program = new ShaderProgram("clouds.fx");
        cloud_layer.program->createVertexDeclaration(cloud_layer_declaration);
    }
    vol_clouds_init();
}

void vol_clouds_init()
{
    if (!clouds_renderer_usable())
        return;
    vol_clouds_release();
    volumetric_clouds.texture = renderer->loadTexture("clouds.png", gpu::fmt_a8r8g8b8, 0, 0, 0);
    constexpr int vertices = cloud_puff_count * cloud_vertices_per_puff;
    volumetric_clouds.vertex_buffer =
        renderer->createVertexBuffer(vertices, GFXVERTEXNONE, gpu::usage_writeonly, sizeof(cloud_sprite_vertex));
    auto* const out =
        static_cast<cloud_sprite_vertex*>(renderer->lockVertexBuffer(volumetric_clouds.vertex_buffer, 0, vertices, 0, false));
    std::vector<cloud_sprite_vertex> scratch;
    // If the buffer cannot be locked, the sprites go to scratch memory instead. The puff list is
    // still complete and the same number of random draws is used up.
    if (out == nullptr)
        scratch.resize(vertices);
    volumetric_clouds.puffs.clear();
    volumetric_clouds.puffs.reserve(cloud_puff_count);
    // Puff n writes the 40 vertices from 40 * n on, the block that vol_clouds_draw later finds
    // through its number.
    for (int n = 0; n < cloud_puff_count; ++n)
        cloud_make_puff(n, (out != nullptr ? out : scratch.data()) + n * cloud_vertices_per_puff);
    if (out != nullptr)
        renderer->unlockVertexBuffer(volumetric_clouds.vertex_buffer);
    cloud_fill_indices();
    // Made once: a device reset keeps the program and makes only the buffers and picture again.
    if (volumetric_clouds.program == nullptr) {
        volumetric_clouds.program = new ShaderProgram("volClouds.fx");
        volumetric_clouds.program->createVertexDeclaration(cloud_sprite_declaration);
    }
}

// Leaves the program and the puff list in place; cloud_layer_release deletes the program.
void vol_clouds_release()
{
    if (!clouds_renderer_usable())
        return;
    cloud_release_texture(volumetric_clouds.texture);
    if (volumetric_clouds.vertex_buffer >= 0)
        renderer->releaseVertexBuffer(volumetric_clouds.vertex_buffer);
    if (volumetric_clouds.index_buffer >= 0)
        renderer->releaseIndexBuffer(volumetric_clouds.index_buffer);
    // With both handles back at -1, a repeated release skips them.
    volumetric_clouds.vertex_buffer = -1;
    volumetric_clouds.index_buffer = -1;
}

void cloud_layer_release()
{
    if (!clouds_renderer_usable())
        return;
    vol_clouds_release();
    delete volumetric_clouds.program;
    volumetric_clouds.program = nullptr;
    if (cloud_layer.vertex_buffer >= 0)
        renderer->releaseVertexBuffer(cloud_layer.vertex_buffer);
    cloud_layer.vertex_buffer = -1;
    cloud_release_texture(cloud_layer.texture);
    delete cloud_layer.program;
    cloud_layer.program = nullptr;
}

void cloud_layer_draw()
{
    if (!clouds_renderer_usable() || cloud_layer.program == nullptr)
        return;
    const int quality = TerrainShaderSet::instance()->cloud_quality;
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    renderer->pushState(RS_SRCBLEND, gpu::blend_src_alpha);
    renderer->pushState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
    // Quality 1 shows puffs alone. Below 1 only the low layer is drawn; above 1 the high layer
    // comes first, so that the puffs blend over it.
    if (quality != 1)
        cloud_draw_layer(quality < 1 ? cloud_layer_low : cloud_layer_high);
    if (quality >= 1)
        vol_clouds_draw();
    renderer->popState(RS_SRCBLEND);
    renderer->popState(RS_DESTBLEND);
    renderer->popState(RS_ALPHABLENDENABLE);
}

void cloud_layer_set_params(float height, int weather)
{
    gpu::Effect* const effect = cloud_layer.program != nullptr ? cloud_layer.program->effect() : nullptr;
    if (effect == nullptr)
        return;
    dvMatrix view;
    dvMatrix projection;
    renderer->getViewMatrix(view);
    renderer->getProjectionMatrix(projection);
    // Laid flat and centred above the eye.
    dvMatrix world;
    world.rotateX(270.0f);
    world.setTranslation(dvVector(view_in_cell_u, height, -view_in_cell_v));
    effect_set_transposed(*effect, "ViewProj", projection * view);
    effect_set_transposed(*effect, "World", world);
    effect->set_float("Time", effect_seconds_since(cloud_layer.created_ms));
    effect->set_float("Density", static_cast<float>(weather) / 255.0f);
    effect_set_colour(*effect, "SkyColor", sky_dome.sky_colour);
    effect_set_sun(*effect);
    const float eye[4] = {view_in_cell_u, view_height, -view_in_cell_v, 1.0f};
    effect->set_vector("ViewPos", eye);
}

void vol_clouds_advance(uint32_t now_ms)
{
    volumetric_cloud_object& v = volumetric_clouds;
    // The first call only sets the starting time, giving an elapsed time of 0 instead of one huge
    // step of wind.
    if (v.last_update == 0)
        v.last_update = now_ms;
    // The unsigned difference stays right when the clock wraps, and reading it as signed turns a
    // clock set back a little into a small backward drift.
    const auto elapsed = static_cast<float>(static_cast<int32_t>(now_ms - v.last_update));
    const float follow_x = cloud_follow(cloud_last_cell_u, view_abs_cell_u);
    // Negated because z runs against v: a step to a higher v has to move the puffs towards +z.
    const float follow_z = -cloud_follow(cloud_last_cell_v, view_abs_cell_v);
    for (cloud_puff& puff : v.puffs) {
        puff.x += follow_x + elapsed * cloud_drift_x;
        puff.z += follow_z + elapsed * cloud_drift_z;
        const bool wrapped_x = cloud_wrap(puff.x);
        const bool wrapped_z = cloud_wrap(puff.z);
        // Terrain height is looked up only for a new puff or one that just wrapped. Ground below
        // zero counts as zero, so a placed puff has y of at least 3,161.7646 and can't be mistaken
        // for a new one.
        if (wrapped_x || wrapped_z || puff.y == 0.0f)
            puff.y = std::max(0.0f, pte2HeightAtTerrain(puff.x, puff.z)) + cloud_puff_lift;
    }
    v.last_update = now_ms;
    // Sorting is limited by game time, so between sorts the draw order may lag slightly behind the
    // positions.
    if (static_cast<int32_t>(now_ms - v.last_sort) > static_cast<int32_t>(cloud_sort_interval_ms)) {
        // The squared ground distance from the field's centre is enough for ordering and saves a
        // square root; height is left out.
        for (cloud_puff& puff : v.puffs)
            puff.key = puff.x * puff.x + puff.z * puff.z;
        std::sort(v.puffs.begin(), v.puffs.end(), [](const cloud_puff& a, const cloud_puff& b) { return a.key > b.key; });
        v.last_sort = now_ms;
    }
}

void vol_clouds_draw()
{
    volumetric_cloud_object& v = volumetric_clouds;
    gpu::Effect* const effect = v.program != nullptr ? v.program->effect() : nullptr;
    if (!clouds_renderer_usable() || effect == nullptr)
        return;
    // Needed because the two triangles of a sprite wind in opposite directions.
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->pushState(RS_FOGENABLE, 0);
    cloud_set_sprite_params(*effect);
    renderer->setTexture(v.texture, 0);
    effect->set_technique("Clouds");
    v.program->apply(0);
    // Runs before the loop, so positions and order are up to date, and before the last cells are
    // overwritten below, since it compares them with the current ones.
    vol_clouds_advance(cloud_game_ms());
    for (const cloud_puff& puff : v.puffs) {
        const float offset[4] = {puff.x, puff.y, puff.z, 0.0f};
        effect->set_vector("Offset", offset);
        // The pass has already begun, so each new "Offset" must be committed or the draw would use
        // the previous puff's value.
        effect->commit_changes();
        // Puff number 3 uses vertices 120 to 159 and the 60 indices from 180 on, which make 20
        // triangles.
        renderer->drawIndexed(v.vertex_buffer, cloud_vertices_per_puff * puff.number, cloud_vertices_per_puff,
            v.index_buffer, cloud_indices_per_puff * puff.number, 2 * cloud_sprites_per_puff, gpu::pt_trianglelist, 0);
    }
    v.program->end();
    renderer->popState(RS_CULLMODE);
    renderer->popState(RS_FOGENABLE);
    // Stored only after a completed draw. If drawing paused while the view crossed several cells,
    // the next advance still shifts by one cell per axis.
    cloud_last_cell_u = view_abs_cell_u;
    cloud_last_cell_v = view_abs_cell_v;
}

void pte2CloudHookDraw()
{
    // A missing planet draws nothing, whereas a missing pte_current_type counts as not gaseous.
    const bool planet_clouds = pte_planet != nullptr && pte_planet->sky_layer != 1 && pte_planet->clouds != 0;
    const bool gaseous = pte_current_type != nullptr && pte_current_type->gaseous != 0;
    if (pte_full_load != 0 && planet_clouds && !gaseous && haze_clouds_enabled != 0 && haze_has_cloud_map != 0)
        cloud_layer_draw();
}
