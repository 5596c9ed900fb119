// The grass around the viewer: 3000 blades scattered over a 60-unit tile that travels with the
// view, each standing on the ground and chosen by the ground material under it.
#pragma once

#include <cstdint>

#include "terrain/billboard_vertex.h"

struct grass_instance {
    float u;  // relative to the origin of the view's cell
    float height;
    float v;
    float size;
    uint8_t needs_placement;
    uint8_t visible;
    const billboard_vertex* template_;  // four corners
};

inline constexpr int grass_blade_count = 3000;
inline constexpr int grass_template_total = 16;
inline constexpr float grass_max_view_height = 30.0f;

extern grass_instance grass_instances[grass_blade_count];
extern billboard_vertex grass_vertices[grass_blade_count * 6];
extern billboard_vertex grass_templates[grass_template_total][4];
extern int grass_template_count;
extern int grass_texture;
extern int grass_last_cell_u;
extern int grass_last_cell_v;
extern float grass_time;
extern uint8_t grass_on;

// Builds the templates and scatters the blades.
void pte2InitGrass();
// The blade's height, visibility and template at its place; nothing while grass is off.
void pte2PlaceGrass(grass_instance& blade);
// Moves the blades with the view (placing the ones that wrapped, or all after a jump) and writes
// the visible ones into grass_vertices; the number of blades written.
int pte2UpdateGrass();
void pte2DrawGrass();
void pte2ReleaseGrass();
