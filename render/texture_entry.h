// An entry of the renderer's texture table and the flags textures are made with.
#pragma once

#include <cstdint>

#include "platform/gpu/device.h"

class Gfx;

inline constexpr uint32_t TEX_NO_MIPMAPS = 0x1;
inline constexpr uint32_t TEX_SURFACE = 0x2;
inline constexpr uint32_t TEX_BITMAP_SURFACE = 0x4;
inline constexpr uint32_t TEX_DEFAULT_POOL = 0x8;
inline constexpr uint32_t TEX_KEEP_FORMAT = 0x10;
inline constexpr uint32_t TEX_KEEP_ENTRY = 0x40;
inline constexpr uint32_t TEX_DEFERRED = 0x80;
inline constexpr uint32_t TEX_COLOR_KEY = 0x200;
inline constexpr uint32_t TEX_VOLUME = 0x400;
inline constexpr uint32_t TEX_RENDER_TARGET = 0x800;
inline constexpr uint32_t TEX_PINNED = 0x1000;

// Textures made with any of these live in the default pool and go with every device reset.
inline constexpr uint32_t TEX_DEFAULT_POOL_KINDS =
    TEX_BITMAP_SURFACE | TEX_SURFACE | TEX_RENDER_TARGET | TEX_DEFAULT_POOL | TEX_VOLUME;

// Flags that do not take part when a texture is looked up by name.
inline constexpr uint32_t TEX_MATCH_IGNORED = 0x10F8;

// One slot of the renderer's texture table; the handle is its index.
struct TextureEntry
{
    char name[64] = {};
    int32_t handle = -1;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 32;
    uint32_t format = 0;
    uint32_t flags = 0;
    Gfx* owner = nullptr;
    bool fromFile = false;
    platform::gpu::Resource* object = nullptr;  // a texture, volume texture or plain surface
    bool surface = false;
    int32_t references = 0;
    bool loaded = false;
    bool pinned = false;
    uint32_t lastUse = 0;
    uint8_t property[3] = {};  // nothing fills the property lookup, so these stay 0
    int32_t propertyNumber = 0;
    uint32_t serial = 0;  // tells a streamed result for this entry from one for a later entry in its slot
};
