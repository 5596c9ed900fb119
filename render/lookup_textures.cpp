/*
 * Loads a named picture into a texture and hands it to the caller, who has to release it; failure
 * at whatever step gives null. The cube path creates the texture itself and copies the pixels in
 * face by face, while the plain path leaves the work to load_texture_file and only checks the kind
 * of object it returns.
 */
#include "render/lookup_textures.h"

#include <cstring>
#include <string>

#include "render/gfx_d3d.h"
#include "render/texture_files.h"

namespace gpu = platform::gpu;

gpu::CubeTexture* load_lookup_cube(GfxD3D& gfx, const char* name)
{
    const StoredPicture stored = read_picture_file(name);
    const platform::image::Image& picture = stored.image;
    // The copy below counts four bytes a pixel and one edge length for all six faces.
    if (gpu::failed(stored.result) || gfx.device == nullptr || picture.faces != 6
        || picture.format != gpu::fmt_a8r8g8b8 || picture.width() != picture.height())
        return nullptr;
    gpu::CubeTexture* cube = nullptr;
    if (gpu::failed(gfx.device->create_cube_texture(picture.width(), 1, 0, gpu::fmt_a8r8g8b8, gpu::pool_managed, &cube)))
        return nullptr;
    const uint32_t row = picture.width() * 4;
    for (uint32_t face = 0; face < 6; ++face) {
        gpu::LockedRect locked{};
        // Releasing the cube also discards the faces already filled.
        if (gpu::failed(cube->lock_rect(face, 0, &locked, nullptr, 0))) {
            cube->release();
            return nullptr;
        }
        const uint8_t* source = picture.level(face, 0).bytes.data();
        auto* destination = static_cast<uint8_t*>(locked.bits);
        // The pitch may exceed the row length, so rows are copied singly.
        for (uint32_t y = 0; y < picture.height(); ++y)
            std::memcpy(destination + static_cast<ptrdiff_t>(y) * locked.pitch, source + static_cast<size_t>(y) * row, row);
        cube->unlock_rect(face, 0);
    }
    return cube;
}

gpu::Texture* load_lookup_texture(GfxD3D& gfx, const char* name)
{
    TextureRequest request;
    request.name = name;
    request.format = gpu::fmt_a8r8g8b8;
    gpu::Resource* const object = load_texture_file(gfx, request);
    // Null passes through here as null.
    if (object == nullptr || object->type() == gpu::rtype_texture)
        return static_cast<gpu::Texture*>(object);
    object->release();
    return nullptr;
}
