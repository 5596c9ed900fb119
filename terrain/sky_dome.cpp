/*
 * Draws the sky as a dome mesh coloured by time of day and weather, with stars over it by night.
 * sky_dome_init builds the mesh in memory, uploads it and loads stars, textures and shader;
 * sky_dome_release gives these up so that it can run again. The colour table is loaded separately,
 * under the file name held by pte_current_type. A draw first recomputes the colours in sky_dome,
 * then takes either a plain fixed-function path or the shader path, and both read those colours.
 */
#include "terrain/sky_dome.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/dv_math.h"
#include "core/file_layer.h"
#include "platform/gpu/device.h"
#include "platform/gpu/device_types.h"
#include "platform/gpu/effect.h"
#include "render/gfx.h"
#include "render/shader_program.h"
#include "terrain/effect_params.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_map_files.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/pte_tokenizer.h"
#include "terrain/terrain_passes.h"
#include "terrain/terrain_view.h"

namespace gpu = platform::gpu;

pte_sky_dome sky_dome;
float sky_lut_position = 0.0f;
int sky_star_count = 0;

namespace {

constexpr double sky_degrees_per_radian = 57.29577951308232;
constexpr uint32_t sky_bottom_colour = 0xff5588ff;
// 512 steps span a day of 1440 minutes: 1440 / 512 = 2.8125. Time zero lies at step 128, so 720
// minutes is 256 + 128 = 384, and the night ends at step 256, which is 360 minutes.
constexpr float sky_minutes_per_step = 2.8125f;
constexpr int sky_midnight_step = 128;
constexpr int sky_night_end = 256;
constexpr int sky_line_room = 1024;
constexpr int sky_vertex_type = 1;
constexpr uint32_t sky_opaque = 0xFF000000u;

// Mirrors the order in which sky_make_vertex fills sky_vertex: three floats, a four-byte colour at
// 12 and two floats at 16. A change of layout must be made here and in the vertex format of
// sky_dome_draw_stars too.
constexpr gpu::VertexElement sky_declaration[] = {
    {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
    {0, 12, gpu::decltype_color, gpu::declmethod_default, gpu::declusage_color, 0},
    {0, 16, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 0},
    gpu::decl_end(),
};

int sky_channel(uint32_t colour, int shift)
{
    return static_cast<int>(colour >> shift & 0xFF);
}

uint32_t sky_rgb(int r, int g, int b)
{
    // Nothing is masked, so a channel outside 0 to 255 would spill into its neighbours.
    return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

sky_vertex sky_make_vertex(float x, float y, float z, uint32_t colour, float u, float v)
{
    return {{x, y, z}, colour, {u, v}};
}

void sky_add_triangle(int a, int b, int c)
{
    sky_dome.indices.push_back(static_cast<uint16_t>(a));
    sky_dome.indices.push_back(static_cast<uint16_t>(b));
    sky_dome.indices.push_back(static_cast<uint16_t>(c));
}

// The top, h rings of s vertices whose longitude runs on from ring to ring, and the bottom.
void sky_build_vertices(int s, float radius)
{
    const int h = s / 2;
    // Both steps come from whole-degree divisions. With s = 24 there are 12 rings, a longitude
    // step of 15 and a latitude step of 7 / 4 = 1.75, so the lowest ring lies 21 degrees from the
    // top: the dome is a shallow cap, not a half sphere.
    const double lon_step = 360 / s;
    const double lat_step = static_cast<double>(90 / h) / 4.0;
    // Cancels the height of the lowest ring, which thus ends at y = -13 - 1000 = -1013 whatever
    // the radius. The top vertex does not get the drop of 1000.
    const double base = -radius * std::cos(h * lat_step / sky_degrees_per_radian) - 13.0;
    const uint32_t tint = static_cast<uint32_t>(terrain.sky_tint);
    sky_dome.vertices.clear();
    sky_dome.vertices.push_back(sky_make_vertex(0.0f, static_cast<float>(base + radius), 0.0f, tint, -0.5f, -0.5f));
    double lon = lon_step;
    for (int j = 0; j < h; ++j) {
        const double lat = (j + 1) * lat_step / sky_degrees_per_radian;
        for (int k = 0; k < s; ++k) {
            const double a = lon / sky_degrees_per_radian;
            const auto x = static_cast<float>(std::cos(a) * radius * std::sin(lat));
            const auto y = static_cast<float>(base + radius * std::cos(lat) - 1000.0);
            const auto z = static_cast<float>(std::sin(a) * radius * std::sin(lat));
            sky_dome.vertices.push_back(sky_make_vertex(x, y, z, tint, x / 200.0f - 0.5f, z / 200.0f - 0.5f));
            lon += lon_step;
        }
    }
    sky_dome.vertices.push_back(sky_make_vertex(0.0f, -radius / 2.0f, 0.0f, sky_bottom_colour, -0.5f, -0.5f));
}

// A fan from the top, two triangles per ring quad and one to the bottom per column; the last
// column closes on the ring's first vertex.
void sky_build_indices(int s)
{
    // Vertex 0 is the top, so ring j holds vertices j * s + 1 to j * s + s. With s = 24 a column
    // yields 1 + 22 + 1 triangles, 576 in all.
    const int h = s / 2;
    const int bottom = 1 + h * s;
    sky_dome.indices.clear();
    for (int c = 1; c <= s; ++c) {
        const int next = c < s ? c + 1 : 1;
        sky_add_triangle(0, c, next);
        for (int j = 0; j < h - 1; ++j)  {
            // The two halves of a quad wind in opposite directions, so the mesh needs culling off,
            // which both draw paths set.
            sky_add_triangle(j * s + c, j * s + next, (j + 1) * s + c);
            sky_add_triangle(j * s + next, (j + 1) * s + c, (j + 1) * s + next);
        }
        sky_add_triangle((h - 1) * s + next, bottom, (h - 1) * s + c);
    }
}

// The vertex buffer is sized from vertex_count, so sky_dome_init must set the counts first.
void sky_upload()
{
    sky_dome.index_buffer = renderer->createIndexBuffer(static_cast<int>(sky_dome.indices.size()));
    if (void* const indices = renderer->lockIndexBuffer(sky_dome.index_buffer, 0,
            static_cast<int>(sky_dome.indices.size()))) {
        std::memcpy(indices, sky_dome.indices.data(), sky_dome.indices.size() * sizeof(uint16_t));
        renderer->unlockIndexBuffer(sky_dome.index_buffer);
    }
    sky_dome.vertex_buffer = renderer->createVertexBuffer(sky_dome.vertex_count, sky_vertex_type, gpu::usage_writeonly, 0);
    if (void* const vertices = renderer->lockVertexBuffer(sky_dome.vertex_buffer, 0, sky_dome.vertex_count, 0, false)) {
        std::memcpy(vertices, sky_dome.vertices.data(), sky_dome.vertices.size() * sizeof(sky_vertex));
        renderer->unlockVertexBuffer(sky_dome.vertex_buffer);
    }
}

// Packed h m s (or d m s, one sign for all) as a fraction of hours or degrees.
double sky_unpack(double packed)
{
    // trunc rounds towards zero, so the parts share the sign of the whole. 123456 gives 12 + 34/60
    // + 56/3600 = 12.582, and -3015 gives -30/60 - 15/3600 = -0.504, negative although its degrees
    // are zero.
    const double whole = std::trunc(packed / 10000.0);
    const double minutes = std::trunc((packed - 10000.0 * whole) / 100.0);
    const double seconds = packed - 10000.0 * whole - 100.0 * minutes;
    return whole + minutes / 60.0 + seconds / 3600.0;
}

void sky_add_star(double ra, double dec, double magnitude)
{
    // One magnitude is worth 32 grey levels: magnitude 2 gives 192. From just under 4 upwards n is
    // at most 128 and the star is dropped, while magnitude 0 gives 256, which is capped at 255.
    const int n = static_cast<int>((8.0 - magnitude) * 32.0);
    if (n <= 128 || sky_star_count >= sky_max_stars)
        return;
    const int grey = std::min(n, 255);
    // Right ascension comes in hours of 15 degrees. The stars lie on a sphere of radius 50 whose
    // pole is the z axis.
    const double alpha = sky_unpack(ra) * 15.0 / sky_degrees_per_radian;
    const double delta = sky_unpack(dec) / sky_degrees_per_radian;
    sky_dome.stars[sky_star_count++] = sky_make_vertex(static_cast<float>(50.0 * std::cos(delta) * std::cos(alpha)),
        static_cast<float>(50.0 * std::cos(delta) * std::sin(alpha)), static_cast<float>(50.0 * std::sin(delta)),
        sky_opaque | sky_rgb(grey, grey, grey), 0.0f, 0.0f);
}

// True when the colour table is not used: no planet type, a type without a table, or a gaseous
// one. The colours then come from pte_planet, and the dome is drawn without shader or stars.
bool sky_flat()
{
    return pte_current_type == nullptr || pte_current_type->has_fog_table == 0 || pte_current_type->gaseous != 0;
}

// Heavy weather greys the fog towards its own mean; clear weather doubles it up to white.
uint32_t sky_weather_fog(uint32_t fog)
{
    const int w = std::clamp(weather_level, 0, 255);
    // f is 0 up to weather level 128 and 1 at 255. Fog 200, 100, 60 has the mean 120: at f = 1
    // each channel becomes a fifth of itself plus 60, so 100, 80, 72; at f = 0 they double to 255
    // (capped), 200, 120.
    const float f = std::max(0.0f, static_cast<float>(w - 128) * 2.007874f / 255.0f);
    const int average = (sky_channel(fog, 16) + sky_channel(fog, 8) + sky_channel(fog, 0)) / 3;
    const int a = static_cast<int>(std::max(0.0f, f * 128.0f * static_cast<float>(average) / 255.0f));
    int c[3];
    for (int k = 0; k < 3; ++k) {
        const auto value = static_cast<float>(sky_channel(fog, 16 - 8 * k)) * (2.0f - 1.8f * f) + static_cast<float>(a);
        c[k] = static_cast<int>(std::min(255.0f, value));
    }
    return sky_opaque | sky_rgb(c[0], c[1], c[2]);
}

uint32_t sky_hazed(uint32_t sky)
{
    const int haze = current_weather.haze;
    return sky_opaque | sky_rgb(std::clamp(sky_channel(sky, 16) - haze, 0, 255),
                            std::clamp(sky_channel(sky, 8) - haze, 0, 255), std::clamp(sky_channel(sky, 0) - haze, 0, 255));
}

// A pure rotation: the axes go into the columns, with z along the target. For a vertical target
// the cross product is zero and has no direction to normalize, so it is left alone.
dvMatrix sky_look_at(const dvVector& target)
{
    dvVector z = target;
    z.normalize();
    dvVector x = dvVector(0.0f, 1.0f, 0.0f).cross(z);
    if (x.lengthSquared() > 0.0f)
        x.normalize();
    const dvVector y = z.cross(x);
    dvMatrix m;
    m.setRow0(dvVector(x.x, y.x, z.x));
    m.setRow1(dvVector(x.y, y.y, z.y));
    m.setRow2(dvVector(x.z, y.z, z.z));
    return m;
}

dvMatrix sky_ortho(float width, float height, float near, float far)
{
    dvMatrix m;
    m.m[0][0] = 2.0f / width;
    m.m[1][1] = 2.0f / height;
    m.m[2][2] = 1.0f / (far - near);
    m.m[3][2] = near / (near - far);
    return m;
}

// Row by row: the sun's matrix is not transposed.
void sky_store(const dvMatrix& m, float out[16])
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            out[row * 4 + column] = m.m[row][column];
    }
}

void sky_draw_flat()
{
    // The stage outputs the texture factor alone, so the tint in the vertices plays no part here.
    // Depth writes go off below, so that the dome cannot hide what is drawn after it.
    renderer->setTextureFactor(sky_dome.sky_colour);
    renderer->setTextureStageState(0, gpu::tss_colorarg1, gpu::ta_tfactor);
    renderer->setTextureStageState(0, gpu::tss_colorarg2, gpu::ta_diffuse);
    renderer->setTextureStageState(0, gpu::tss_colorop, gpu::top_selectarg1);
    renderer->setTextureStageState(0, gpu::tss_alphaarg1, gpu::ta_texture);
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_disable);
    renderer->setTextureStageState(1, gpu::tss_colorop, gpu::top_disable);
    renderer->setTextureStageState(1, gpu::tss_alphaop, gpu::top_disable);
    renderer->setState(RS_SRCBLEND, gpu::blend_src_alpha);
    renderer->setState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
    renderer->setState(RS_ZWRITEENABLE, 0);
    renderer->setState(RS_CULLMODE, gpu::cull_none);
    renderer->drawIndexedFVF(sky_dome.vertex_buffer, 0, sky_dome.vertex_count, sky_dome.index_buffer, 0,
        sky_dome.triangle_count, gpu::pt_trianglelist);
}

void sky_set_effect(gpu::Effect& effect)
{
    effect_set_colour(effect, "SkyColor", sky_dome.sky_colour);
    effect_set_colour(effect, "FogColor", sky_dome.fog_colour);
    const dvVector d = effect_set_sun(effect);
    float block[16];
    sky_store(sky_ortho(2500.0f, 2500.0f, 0.5f, 100.0f) * sky_look_at(dvVector(d.y, d.z, d.x)), block);
    effect.set_matrix("SunMat", block);
    effect_set_world_view_proj(effect);
}

void sky_sampler_address(uint32_t mode)
{
    for (int sampler = 0; sampler < 2; ++sampler) {
        renderer->setSamplerState(sampler, gpu::samp_addressu, mode);
        renderer->setSamplerState(sampler, gpu::samp_addressv, mode);
        if (mode == gpu::taddress_clamp)
            renderer->setSamplerState(sampler, gpu::samp_addressw, mode);
    }
}

}  // namespace

void sky_dome_set_colour(int red, int green, int blue, int alpha)
{
    sky_dome.dome_colour = static_cast<uint32_t>(alpha) << 24 | sky_rgb(red, green, blue);
}

void sky_dome_init(int segments, float radius)
{
    // With one segment, h would be 0 and 90 / h in sky_build_vertices would divide by zero. The
    // built flag makes a second call do nothing until a release.
    if (sky_dome.built != 0 || renderer == nullptr || !renderer->isDirect3D() || segments < 2)
        return;
    sky_dome.segments = segments;
    sky_dome.radius = radius;
    sky_dome.top = radius;
    sky_build_vertices(segments, radius);
    sky_build_indices(segments);
    sky_dome.vertex_count = static_cast<int>(sky_dome.vertices.size());
    sky_dome.triangle_count = static_cast<int>(sky_dome.indices.size() / 3);
    sky_upload();
    sky_dome_load_stars();
    sky_dome.sun_texture = renderer->loadTexture("Sun.png", gpu::fmt_a8r8g8b8, 0, 0, 0);
    sky_dome.flare_texture = renderer->loadTexture("Flare.png", gpu::fmt_a8r8g8b8, 0, 0, 0);
    sky_dome.program = new ShaderProgram("sky.fx");
    sky_dome.program->createVertexDeclaration(sky_declaration);
    sky_dome.built = 1;
}

void sky_dome_release()
{
    // A buffer handle of 0 and a texture handle of -1 stand for none. Both are reset even without
    // a renderer, so a repeated call releases nothing twice.
    if (renderer != nullptr) {
        if (sky_dome.vertex_buffer > 0)
            renderer->releaseVertexBuffer(sky_dome.vertex_buffer);
        if (sky_dome.index_buffer > 0)
            renderer->releaseIndexBuffer(sky_dome.index_buffer);
        if (sky_dome.sun_texture != -1)
            renderer->releaseTexture(sky_dome.sun_texture);
        if (sky_dome.flare_texture != -1)
            renderer->releaseTexture(sky_dome.flare_texture);
    }
    sky_dome.vertex_buffer = 0;
    sky_dome.index_buffer = 0;
    sky_dome.sun_texture = -1;
    sky_dome.flare_texture = -1;
    delete sky_dome.program;
    sky_dome.program = nullptr;
    sky_dome.built = 0;
}

void sky_dome_load_lut()
{
    if (pte_current_type == nullptr || pte_current_type->has_fog_table == 0)
        return;
    const std::string file = std::string(pte_current_type->fog_table) + ".raw";
    uint8_t bytes[sky_lut_entries * 4];
    // A table of another length is refused with a logged line: the colours stay as they were.
    const pte_copy_result result = pte_copy_whole_file(file.c_str(), bytes, sizeof bytes);
    if (result == pte_copy_result::missing)
        pte_file_error("Cannot find file SkyDome LUT");
    if (result != pte_copy_result::copied)
        return;
    // An entry is four bytes: red, green, blue and one that is not used. Entries come in pairs,
    // fog then sky, which sky_dome_update_colours reads as 2 * step and 2 * step + 1.
    for (int i = 0; i < sky_lut_entries; ++i)
        sky_dome.lut[i] = sky_opaque | sky_rgb(bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2]);
}

void sky_dome_load_stars()
{
    VfsFile file("yale65.txt");
    const auto text = file.readAll();
    if (!text)
        pte_file_error("Cannot find file SkyDome Star File");
    sky_star_count = 0;
    const auto* cursor = reinterpret_cast<const char*>(text->data());
    const char* const end = cursor + text->size();
    char line[sky_line_room];
    // The limit counts lines read, not stars kept, so faint stars and lines that do not parse use
    // it up too.
    for (int lines = 0; lines < sky_max_stars && cursor < end; ++lines) {
        const char* const stop = std::find(cursor, end, '\n');
        // A longer line is cut to 1023 characters to leave room for the terminator sscanf needs;
        // its rest is skipped, as the cursor moves past the newline.
        const auto length = std::min<std::ptrdiff_t>(stop - cursor, sky_line_room - 1);
        std::memcpy(line, cursor, static_cast<size_t>(length));
        line[length] = '\0';
        cursor = stop < end ? stop + 1 : end;
        float ra = 0.0f;
        float dec = 0.0f;
        float magnitude = 0.0f;
        if (std::sscanf(line, "%f %f %f", &ra, &dec, &magnitude) == 3)
            sky_add_star(ra, dec, magnitude);
    }
}

void sky_dome_update_colours()
{
    if (sky_flat()) {
        sky_dome.fog_colour = pte_planet != nullptr ? static_cast<uint32_t>(pte_planet->fog_colour) & 0xFFFFFF : 0;
        sky_dome.sky_colour = pte_planet != nullptr ? sky_rgb(pte_planet->tint_r, pte_planet->tint_g, pte_planet->tint_b) : 0;
        return;
    }
    const int day = terrain.day_length > 0 ? terrain.day_length : 1440;
    // The product is formed in 64 bits because a large local_time times 1440 could overflow an
    // int. With a day length of 2880, time 1440 gives 720 minutes.
    const auto minutes = static_cast<int>(static_cast<int64_t>(local_time) * 1440 / day);
    float position = static_cast<float>(minutes) / sky_minutes_per_step + sky_midnight_step;
    // Brings the position back into the table: -720 minutes gives -256 + 128 = -128, then 384, the
    // same as +720; 1080 minutes gives 512, then 1.
    if (position < 0.0f)
        position += 512.0f;
    if (position > 511.0f)
        position -= 511.0f;
    sky_lut_position = position;
    // A step selects a pair of entries, hence half the table size as its limit.
    const int step = std::clamp(static_cast<int>(position), 0, sky_lut_entries / 2 - 1);
    sky_dome.fog_colour = sky_weather_fog(sky_dome.lut[2 * step]);
    const uint32_t sky = sky_dome.lut[2 * step + 1];
    // Below height 0 the underwater colour is refreshed as well, with red cut most and blue least,
    // and the sky gets no haze. Above it, the underwater colour keeps its last value.
    if (view_height < 0.0f) {
        sky_dome.under_water_colour = sky_opaque | sky_rgb(static_cast<int>(sky_channel(sky, 16) / 3.5f),
                                                      static_cast<int>(sky_channel(sky, 8) / 3.2f), sky_channel(sky, 0) / 3);
        sky_dome.sky_colour = sky;
    } else {
        sky_dome.sky_colour = sky_hazed(sky);
    }
}

// Positions below 256 are night. In a day of 1440 minutes, 300 gives about 234.7 and stars, 720
// gives 384 and none; from about 1078 the position wraps to 0, so the evening counts too.
bool sky_dome_stars_due()
{
    return sky_lut_position < sky_night_end ||
           (pte_current_type != nullptr && std::strcmp(pte_current_type->name, "MOON") == 0);
}

void sky_dome_draw()
{
    if (sky_dome.built == 0 || renderer == nullptr)
        return;
    // Comes first because both paths read the colours and the star test reads sky_lut_position.
    sky_dome_update_colours();
    if (sky_flat()) {
        sky_draw_flat();
        return;
    }
    pte2SetTexture(sky_dome.sun_texture, 0);
    pte2SetTexture(sky_dome.flare_texture, 1);
    gpu::Effect* const effect = sky_dome.program != nullptr ? sky_dome.program->effect() : nullptr;
    // Without an effect the dome is left out, but the stars may still be drawn.
    if (effect != nullptr) {
        sky_set_effect(*effect);
        // Pushed rather than set, so that the pops below give later draws their own culling and
        // fog back.
        renderer->pushState(RS_CULLMODE, gpu::cull_none);
        renderer->pushState(RS_FOGENABLE, 0);
        sky_sampler_address(gpu::taddress_clamp);
        sky_dome.program->apply(0);
        renderer->drawIndexed(sky_dome.vertex_buffer, 0, sky_dome.vertex_count, sky_dome.index_buffer, 0,
            sky_dome.triangle_count, gpu::pt_trianglelist, 0);
        sky_dome.program->end();
        renderer->popState(RS_CULLMODE);
        renderer->popState(RS_FOGENABLE);
        sky_sampler_address(gpu::taddress_wrap);
    }
    if (sky_dome_stars_due())
        sky_dome_draw_stars();
}

void sky_dome_draw_stars()
{
    if (sky_star_count == 0)
        return;
    renderer->setTexture(-1, 0);
    // The vertex colour is taken alone, so the points show the grey that sky_add_star gave them.
    renderer->setTextureStageState(0, gpu::tss_colorarg2, gpu::ta_diffuse);
    renderer->setTextureStageState(0, gpu::tss_colorop, gpu::top_selectarg2);
    renderer->drawUserPrimitives(sky_dome.stars, sky_star_count, sizeof(sky_vertex),
        gpu::fvf_xyz | gpu::fvf_diffuse | gpu::fvf_tex1, gpu::pt_pointlist);
}
