// The sky box of the region the frame shows.
#pragma once

struct frame3d;
struct region;

// The frame's sky step in space: keeps one sky box for the region's sky, draws it around the
// camera without depth, then the screen flash.
void draw_skybox(const frame3d& camera, region* r);
