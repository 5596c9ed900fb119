// A decoded texture copied into its device object a step at a time: the first step makes the
// object, each later one fills bands of rows (slices, for a volume) of about a band's bytes in
// all. A large texture thus spreads over several frames instead of stalling one, and the object
// is handed over only once every level is filled, so nothing draws a half-filled texture. Main
// thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "render/texture_files.h"

// About the most bytes a step copies: a step ends after the band that reaches it, and copies at
// least one row (slice).
inline constexpr size_t texture_upload_band_bytes = 256 * 1024;

class TextureUpload {
public:
    explicit TextureUpload(DecodedTexture decoded);
    ~TextureUpload();
    TextureUpload(const TextureUpload&) = delete;
    TextureUpload& operator=(const TextureUpload&) = delete;

    // Does the next step on the device; true when the upload has ended, filled or failed.
    bool step(platform::gpu::Device& device);
    // True while the device is still making the object's storage elsewhere: a step now would wait
    // for it.
    bool waitingForStorage() const;
    // ok, or why the object could not be made or filled.
    platform::gpu::Result result() const { return result_; }
    // The filled object, handed over once; null when the upload failed or has not ended.
    platform::gpu::Resource* take();
    // Lets the object go and starts again at the next step: a device reset takes default-pool
    // objects, and the picture is still here to fill a new one.
    void restart();

private:
    bool makeObject(platform::gpu::Device& device);
    // Fills the next band of the current level, of about `room` bytes; the bytes copied, 0 when
    // the device refused it (the upload has failed then).
    size_t fillBand(size_t room);
    size_t fillTextureBand(size_t room);
    size_t fillVolumeBand(size_t room);
    // Fills the next band of rows of the current level through a surface of it.
    size_t fillRows(platform::gpu::Surface& surface, size_t room);
    // Moves past `count` rows (slices) of a level that has `levelUnits` of them.
    void advance(uint32_t count, uint32_t levelUnits);
    uint32_t levelsToFill() const;
    void fail(platform::gpu::Result result);

    const DecodedTexture decoded_;
    platform::gpu::Resource* object_ = nullptr;
    platform::gpu::Result result_;
    uint32_t level_ = 0;
    uint32_t next_ = 0;  // the first row (block row, slice) of the level still to fill
    bool ended_;
};

// A texture the loader threads decoded whose object is being filled: a streamed texture's entry
// (handle and serial), or a preloaded effect texture (handle -1) added under its request when done.
struct TextureInFlight {
    TextureInFlight(int32_t handle, uint32_t serial, TextureRequest request, DecodedTexture decoded)
        : handle(handle), serial(serial), request(std::move(request)), upload(std::move(decoded))
    {
    }

    const int32_t handle;
    const uint32_t serial;
    const TextureRequest request;
    TextureUpload upload;
};

// Makes and fills the device object of a decoded file in one go; null with the device's result.
platform::gpu::Resource* create_texture_object(platform::gpu::Device& device, DecodedTexture decoded,
    platform::gpu::Result* result);
