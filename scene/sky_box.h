// The sky box of the region the frame shows.
#pragma once

#include <string_view>

struct frame3d;
struct region;

// The region whose sky the sky box shows, or null.
extern region* skybox_region;

// The frame's sky step in space: keeps one sky box for the region's sky, draws it around the
// camera without depth, then the screen flash.
void draw_skybox(const frame3d& camera, region* r);
// The part of a sky path after its last backslash: the name skybox.ini gives colours for.
std::string_view sky_base_name(const char* path);
