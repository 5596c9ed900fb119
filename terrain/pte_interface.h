// The game's interface to the planet terrain engine.
#pragma once

#include <cstdint>

#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"

struct Bitmap;
struct frame3d;
struct region;

void pte_init();
// Reads the engine's definition files without starting it: a missing or broken one ends the game
// at start-up, while the engine itself starts with the first world.
void pte_read_definitions();
// Stops the engine, or frees the definitions read without it.
void pte_shutdown();

// How far the terrain engine draws (12..25); start-up sets it from "TerrainVisibility".
extern int pte_visibility;

// 1 while the terrain engine is started.
extern uint8_t pte_running;
// Force the next camera update to move the terrain window and place the surface objects again.
extern uint8_t pte_window_dirty;
extern uint8_t pte_objects_dirty;
// The (u, height, v) last given to the window, and the window origin and the view's absolute cell
// when the surface objects were last placed.
extern double pte_last_eye[3];
extern int pte_last_window[4];
// The planet map image of the HUD and the tactical map: 256 x 256 from pte_init on.
extern Bitmap planet_map_image;

// Places the objects of the game that stand on the surface near terrain point (u, v) into the
// region; the terrain engine calls it when its window moves, the caller hands it in.
using pte_place_objects_fn = void (*)(region* where, double u, double v);

// Once per drawn frame of a planet-surface region: loads the region's planet when it changed,
// moves the terrain window with the viewer (placing the surface objects when place_objects is
// given) and keeps the eye above the ground (unless no_lift). 0 when the region has no planet.
int pte_update_camera(region* where, const frame3d& viewer, uint8_t no_lift, pte_place_objects_fn place_objects);

// The local time of day (0..1439 minutes) at (x, y) of the region's planet; false off the map or
// without a loaded planet.
bool pte_local_time(const region* where, double x, double y, int& minutes);
// The loaded planet's radius; 33554432 without one.
float pte_planet_radius();
// The view's terrain position in km; 0 without a planet.
int pte_view_x_km();
int pte_view_z_km();
// Where the map window draws: the screen rectangle and the texels shown in it.
struct pte_map_window {
    int x0, y0, x1, y1;
    float tu0, tv0, tu1, tv1;
};
pte_map_window pte_map_window_at(int x0, int y0, int x1, int y1);
// The planet map image at one texel per pixel, centred on the screen rectangle and clipped to
// 127 pixels each side of its centre.
void pte_draw_map_window(int x0, int y0, int x1, int y1);
