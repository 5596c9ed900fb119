// The effects' textures drawn from scratch: the glows, ribbons, rings and noise of the effects
// manager, the shields and the impacts, and the flip-books of explosions, fire, sparks, smoke and
// the hyperspace flare as volume textures whose slices are the frames.
#pragma once

#include <filesystem>

#include "tools/make_demo_data/canvas.h"
#include "tools/make_demo_data/steps.h"

// A PNG with alpha; false (reported) when it cannot be written.
bool save_canvas_png(const Canvas& canvas, const std::filesystem::path& path);

bool write_effect_textures(const DemoDataDirs& dirs);
