// Seas and lakes: one flat quad at the water level drawn with "water.fx", a scrolling bump
// picture and the reflection the planet scene renders into a 256 x 256 target.
#pragma once

#include <cstdint>

class ShaderProgram;

// The quad's vertex: position and one texture coordinate.
struct water_vertex {
    float position[3];
    float uv[2];
};
static_assert(sizeof(water_vertex) == 20);

struct pte_water {
    int vertex_buffer = -1;
    int bump_texture = -1;
    int index_buffer = -1;
    uint32_t created_ms = 0;
    ShaderProgram* program = nullptr;
    int reflection_target = -1;
};
extern pte_water water;

// Makes the quad, loads the bump picture and "water.fx" and creates the reflection target;
// nothing without the Direct3D renderer or when made already.
void water_init();
void water_release();
void water_draw();
// The reflection target (-1 when none) and the program (null when none) for the planet scene.
int water_reflection_texture();
ShaderProgram* water_program();

// The planet scene's way to the water: drawn only on a fully loaded planet whose type has water.
extern uint8_t water_hook_enabled;
extern uint8_t water_hook_has_water;  // set by each planet load
void pte2WaterHookDraw();
