// The shader manager's lookup textures: pictures read by bare name into managed A8R8G8B8
// textures that the shaders sample (normalisation cube maps, cloud and specular maps).
#pragma once

#include "platform/gpu/device.h"

class GfxD3D;

// The six faces of a cube picture, one level; null when the file is missing or not a cube.
platform::gpu::CubeTexture* load_lookup_cube(GfxD3D& gfx, const char* name);
// A picture with a full mip chain; null when the file is missing or cannot be used.
platform::gpu::Texture* load_lookup_texture(GfxD3D& gfx, const char* name);
