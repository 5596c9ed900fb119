// The shader manager's and the effects' lookup textures, made rather than drawn: normalisation
// cube maps, the planet cloud maps, the specular environment map and the decay, death and
// transporter noise pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// A DDS file of six A8R8G8B8 faces of edge x edge texels, one level each, in the order +x, -x,
// +y, -y, +z, -z; each texel holds the unit direction through its centre, as (d + 1) / 2 in
// red, green and blue.
std::vector<uint8_t> normalizer_cube_dds(uint32_t edge);
// A one-level A8R8G8B8 DDS of 0xAARRGGBB pixels, row 0 at the top.
std::vector<uint8_t> argb_dds(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels);
// Soft value noise of `octaves` layers, 0..255 per texel, tiling at the picture's edges.
std::vector<uint8_t> tiling_noise(uint32_t size, int octaves, uint32_t seed);

// Writes every lookup texture into the folder; false when one cannot be written.
bool write_lookup_textures(const std::filesystem::path& folder);
