// The starfield around the camera and the direction of the local sun.
#pragma once

struct frame3d;
struct region;

// The frame's star step: keeps the sun direction, moves the stars with the camera and hands them
// to the streak pass (in space only). The flag is not used.
void draw_stars(region* r, const frame3d& camera, int flag);
// Sets sun_position for the region; out becomes the camera, turned by the time of day on a
// planet surface.
void update_sun(const region* r, int surface_kind, frame3d& out, const frame3d& camera);
