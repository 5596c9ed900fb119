// The named-texture tree of the 2-D layer: a bitmap becomes a renderer texture on its first
// draw, kept under the bitmap's name after the bitmap itself is freed.
#pragma once

#include <string>

#include "platform/gpu/device.h"

struct Bitmap;

// A key that compares greater than the node's name (by bytes) lies under left, a smaller one
// under right.
struct BitmapTexture {
    BitmapTexture* left = nullptr;
    BitmapTexture* right = nullptr;
    BitmapTexture* parent = nullptr;
    int bytes = 0;  // size of the pixel data uploaded
    std::string name;
    int texture = -1;
    const platform::gpu::Material* material = nullptr;
};

extern BitmapTexture* bitmap_texture_root;

// Binds the bitmap's texture to stage 0, making it on first use. 1 when a texture is bound; 0
// when none could be made (the whole tree is dropped then).
int bitmap_bind(Bitmap* bitmap, const platform::gpu::Material* material);

// Frees every named texture (their names are looked up again on next use).
void texture_tree_free();
// The same, called when a planet texture is loaded.
void texture_tree_clear();
