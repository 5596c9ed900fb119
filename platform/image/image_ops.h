// Operations on decoded pictures that the texture loader asks for: decompressing blocks, the
// colour key, resizing, mip chains and conversion to the device's 16- and 24-bit formats.
#pragma once

#include <cstdint>

#include "platform/image/image.h"

namespace platform::image {

// Turns every level of a block-compressed picture into A8R8G8B8; others are left as they are.
void decompress(Image& image);

// Decodes one 4x4 block of a DXT format into 16 A8R8G8B8 words, row by row.
void decode_block(uint32_t format, const uint8_t* block, uint32_t out[16]);

// Opaque black (0xff000000) becomes transparent black in every level of an A8R8G8B8 picture.
void apply_colour_key(Image& image, uint32_t key);

// Scales the top level of each face of an A8R8G8B8 picture to the size, averaging the source
// pixels each target pixel covers; lower levels are dropped.
void resize(Image& image, uint32_t width, uint32_t height, uint32_t depth);

// Replaces the levels of an A8R8G8B8 picture by its top level and `count` levels in all (0: the
// full chain), each a 2x2(x2) box average of the one above.
void build_mip_chain(Image& image, uint32_t count);

// Keeps at most `count` levels of each face.
void keep_levels(Image& image, uint32_t count);

// True when every pixel of an A8R8G8B8 picture is opaque.
bool is_opaque(const Image& image);

// Compresses every level of an A8R8G8B8 picture into DXT1..DXT5 (DXT1 keeps no alpha).
void compress(Image& image, uint32_t format);

// True when an A8R8G8B8 picture can be written in the format by `convert`.
bool can_convert_to(uint32_t format);

// Rewrites every level of an A8R8G8B8 picture in the format (one `can_convert_to` accepts).
void convert(Image& image, uint32_t format);

}  // namespace platform::image
