// Textures from image files and from bitmaps: the decoding half runs on any thread (the loader
// threads decode while the main thread draws), the device half on the main thread only, since
// the device has one GL context.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/device.h"
#include "platform/image/image.h"

class GfxD3D;

// A 32-bit picture in memory standing in for a GDI bitmap: rows of A8R8G8B8 words, top down.
struct GfxBitmap {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;  // bytes from one row to the next
    const uint8_t* bits = nullptr;
};

// What the device accepts, read on the main thread and handed to the decoder.
struct TextureDeviceInfo {
    uint32_t backBufferFormat = platform::gpu::fmt_x8r8g8b8;
    bool blockVolumes = true;  // DXT2 volume textures accepted
    std::vector<uint32_t> formats;  // texture formats the device supports
};

// The arguments of a texture file load; width or height 0 or less and format 0 take the file's.
struct TextureRequest {
    std::string name;
    uint32_t format = 0;
    uint32_t flags = 0;
    int32_t width = 0;
    int32_t height = 0;
};

enum class TextureObjectKind { texture, volume, surface };

// A file decoded into exactly the levels and format of the device object to make from it.
struct DecodedTexture {
    platform::gpu::Result result = platform::gpu::ok;  // err_not_found: no such file
    TextureObjectKind kind = TextureObjectKind::texture;
    uint32_t pool = platform::gpu::pool_managed;
    platform::image::Image image;
};

// A picture file read and decoded as stored, before anything of the device is applied.
struct StoredPicture {
    platform::gpu::Result result = platform::gpu::ok;  // err_not_found: no such file; err_invalid_data
    platform::image::Image image;
};

// The device facts the decoder needs, read from the renderer's device.
TextureDeviceInfo texture_device_info(const GfxD3D& gfx);

// Reads the file by bare name through the file layer and decodes it; thread-safe.
DecodedTexture decode_texture_file(const TextureRequest& request, const TextureDeviceInfo& device);

// The two halves of decode_texture_file: reading and decoding the file (no device facts needed),
// then bringing the picture to the request's format and levels. Both thread-safe.
StoredPicture read_picture_file(const std::string& name);
DecodedTexture finish_texture_file(const TextureRequest& request, const TextureDeviceInfo& device, StoredPicture stored);

// Copies `slices` slices of `rows` rows of `rowBytes` each, packed one after another in `source`,
// into locked memory laid out with the given pitches.
void copy_locked_rows(const uint8_t* source, uint32_t rowBytes, uint32_t rows, uint32_t slices, uint8_t* destination,
    int32_t pitch, int32_t slicePitch);

// Decodes and makes the object at once, logging why a file was refused; null when there is no
// file (silently) or it cannot be used.
platform::gpu::Resource* load_texture_file(GfxD3D& gfx, const TextureRequest& request);

// The format a bitmap texture is made in: the first candidate of the asked format's row the
// device supports; 0 (after "Can't find texture format!") when there is none.
uint32_t bitmap_texture_format(uint32_t asked, const std::vector<uint32_t>& supported);

// False when LoadBMPSurface makes the object without reading the bitmap's pixels (surfaces and
// render targets start without contents).
bool bitmap_pixels_read(uint32_t flags);

// A device object for a bitmap; `format` is updated to the format settled on. A failed surface
// creation leaves its result in `error`.
platform::gpu::Resource* LoadBMPSurface(GfxD3D& gfx, const GfxBitmap* bitmap, uint32_t& format, uint32_t flags,
    platform::gpu::Result* error);

// A deferred texture waiting for the streaming thread, with what it needs to read the file.
struct StreamRequest {
    int32_t handle = -1;
    uint32_t serial = 0;  // the entry's, so a slot taken by another entry meanwhile is told apart
    TextureRequest request;
};

// What the streaming thread decoded, waiting for the main thread to make its object.
struct StreamedTexture {
    int32_t handle = -1;
    uint32_t serial = 0;
    DecodedTexture decoded;
};

// The size and format of a texture, volume texture or surface.
struct TextureObjectDesc {
    uint32_t width;
    uint32_t height;
    uint32_t format;
};
TextureObjectDesc describe_texture_object(platform::gpu::Resource* object);

// Rebuilds levels 1.. of a texture from its top level by box filtering (32-bit and block
// formats; other formats keep their levels).
platform::gpu::Result regenerate_lower_levels(platform::gpu::Texture& texture);
