// The sky over a planet surface: a shallow dome around the eye coloured by the time of day from
// the planet type's colour table, darkened by the weather and changed under water, with the sun
// and its flare, and the bright stars at night. It also gives the fog and sky colours the water,
// the clouds and the terrain shaders use.
#pragma once

#include <cstdint>
#include <vector>

class ShaderProgram;

// The renderer's position-colour-texture vertex.
struct sky_vertex {
    float position[3];
    uint32_t colour;
    float uv[2];
};
static_assert(sizeof(sky_vertex) == 24);

inline constexpr int sky_max_stars = 10000;
inline constexpr int sky_lut_entries = 1024;

struct pte_sky_dome {
    uint32_t dome_colour = 0;  // set by the lighting update, copied on to sky_light_colour
    int vertex_count = 0;
    int triangle_count = 0;
    std::vector<sky_vertex> vertices;
    std::vector<uint16_t> indices;
    int segments = 0;
    float radius = 0.0f;
    float top = 0.0f;
    ShaderProgram* program = nullptr;
    int sun_texture = -1;
    int flare_texture = -1;
    uint32_t fog_colour = 0;
    uint32_t sky_colour = 0;
    uint32_t under_water_colour = 0;
    sky_vertex stars[sky_max_stars] = {};
    uint32_t lut[sky_lut_entries] = {};
    uint8_t built = 0;
    int index_buffer = 0;
    int vertex_buffer = 0;
};
extern pte_sky_dome sky_dome;
extern float sky_lut_position;  // L, kept between frames
extern int sky_star_count;

void sky_dome_set_colour(int red, int green, int blue, int alpha);
// Builds the dome of `segments` columns, reads the stars and loads the sun, flare and "sky.fx";
// nothing when built already or without the Direct3D renderer.
void sky_dome_init(int segments, float radius);
void sky_dome_release();
// The colour table of the current planet type; a missing file ends the program.
void sky_dome_load_lut();
// "yale65.txt": the stars brighter than magnitude 4; a missing file ends the program.
void sky_dome_load_stars();
// The table position, fog, sky and under-water colours of this frame.
void sky_dome_update_colours();
void sky_dome_draw();
void sky_dome_draw_stars();
// Whether the stars show this frame: at night by the table position, always on a "MOON".
bool sky_dome_stars_due();
