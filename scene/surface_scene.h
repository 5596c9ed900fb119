// The scene of a planet-surface region: sky, water with its reflection, terrain, objects,
// vegetation, effects and weather, in one fixed order.
#pragma once

#include <cstdint>

#include "core/dv_math.h"

struct frame3d;
struct region;
class ShaderProgram;

// Full ambient light and a green tint (a flight key toggles it; a restart clears it).
extern uint8_t night_vision_on;

// The terrain engine's draws and the scene steps the surface frame calls, in one place so that
// the frame's order can be followed. A null draw is one the engine cannot make yet.
struct surface_scene_hooks {
    int (*update_camera)(region* r, const frame3d& camera);
    void (*update_terrain)();
    void (*sky_dome)();
    void (*clouds)();
    void (*water)();
    // The ground object (the far terrain) and the gas layer object.
    void (*ground)();
    void (*gas_layers)();
    void (*pass_states)(int type);
    void (*terrain_pass)(int pass);
    // The two capture targets mixed onto the frame.
    void (*composite)();
    void (*trees)();
    void (*flocks)();
    void (*grass)();
    void (*region_objects)(region* r, frame3d camera, bool* first_view);
    void (*region_effects)(region* r, const frame3d& camera);
    void (*weather)();
    // The water's reflection target (-1 when none) and program (null when none).
    int (*reflection_texture)();
    ShaderProgram* (*water_program)();
};
extern surface_scene_hooks surface_hooks;

// The view matrices of the frame: S the sky's (no translation), E the eye's in the terrain
// window, R the eye mirrored in the sea (E itself below sea level).
struct surface_views {
    dvMatrix sky;
    dvMatrix eye;
    dvMatrix mirror;
};
// `offset_x`/`offset_z` place the eye in the terrain window, `height` above the sea.
surface_views build_surface_views(const frame3d& camera, float offset_x, float offset_z, float height);

// Draws the terrain, sky dome, water and the region's objects of a planet-surface region.
void draw_surface_scene(region* r, const frame3d& camera, bool* first_view);

// A restart: the weather effect goes, the next surface frame chooses it anew, night vision off.
void forget_surface_scene();
