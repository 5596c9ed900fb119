/*
 * Copies a decoded picture into a device object in bounded pieces, as the caller repeats step()
 * until it returns true. The first call makes the object; later ones loop over fillBand, which
 * picks the path for a texture, surface or volume, while level_ and next_ remember where the next
 * call resumes. A device error ends the upload through fail(), which drops the object, so take()
 * then yields null and result() says why. create_texture_object runs the same steps back to back.
 */
#include "render/texture_upload.h"

#include <algorithm>
#include <utility>

namespace gpu = platform::gpu;
namespace image = platform::image;

namespace {

// How many of `count` units of `unitBytes` each, starting at `first`, fit in `room` bytes; at
// least one.
uint32_t band_units(uint32_t first, uint32_t count, size_t unitBytes, size_t room)
{
    // The inner max keeps a zero unit size from dividing; the outer one lets through a unit larger
    // than the room, so the upload still moves on. With 262144 bytes of room and 4096-byte rows 64
    // fit, but from row 256 of 300 only 44 are left. first must not pass count, as the subtraction
    // is unsigned.
    const size_t fitting = std::max<size_t>(room / std::max<size_t>(unitBytes, 1), 1);
    return static_cast<uint32_t>(std::min<size_t>(fitting, count - first));
}

// The pixel rows a lock covers for block rows [first, end) of a level `height` pixels high.
gpu::Rect band_rect(uint32_t format, uint32_t width, uint32_t height, uint32_t first, uint32_t end)
{
    // A block row is 4 pixel rows, and the last one may hang over the level: block row 2 of a
    // 10-pixel level spans 8 to min(12, 10), so 8 to 10.
    const uint32_t unit = gpu::format_is_block_compressed(format) ? 4 : 1;
    return {0, static_cast<int32_t>(first * unit), static_cast<int32_t>(width),
        static_cast<int32_t>(std::min(end * unit, height))};
}

}  // namespace

// The initialisers read decoded_ and not the moved-from parameter, which relies on decoded_ being
// declared first in the class. A failed decode starts out ended, so step() leaves the device
// alone.
TextureUpload::TextureUpload(DecodedTexture decoded)
    : decoded_(std::move(decoded)), result_(decoded_.result), ended_(gpu::failed(decoded_.result))
{
}

TextureUpload::~TextureUpload()
{
    if (object_ != nullptr)
        object_->release();
}

bool TextureUpload::step(gpu::Device& device)
{
    if (ended_)
        return true;
    // Making the object is a step of its own: the driver's allocation for a large texture alone
    // can take much of a frame's budget, and the budget is checked between steps.
    if (object_ == nullptr)
        return !makeObject(device);
    // Small levels share a step, so a small texture is filled in one.
    size_t room = texture_upload_band_bytes;
    while (room > 0 && level_ < levelsToFill()) {
        const size_t copied = fillBand(room);
        // A failed band has already released object_, so another turn would go through a null
        // pointer.
        if (ended_)
            return true;
        // A band of one oversized row can exceed the room; the min stops the unsigned subtraction
        // from wrapping.
        room -= std::min(copied, room);
    }
    ended_ = level_ == levelsToFill();
    return ended_;
}

bool TextureUpload::waitingForStorage() const
{
    return object_ != nullptr && decoded_.kind == TextureObjectKind::texture
        && !static_cast<const gpu::Texture*>(object_)->storage_ready();
}

gpu::Resource* TextureUpload::take()
{
    if (!ended_)
        return nullptr;
    // The caller now owns the reference; emptying object_ keeps the destructor from releasing it
    // too.
    return std::exchange(object_, nullptr);
}

void TextureUpload::restart()
{
    // An upload that failed, or whose object was taken, stays ended.
    if (ended_ && object_ == nullptr)
        return;
    if (object_ != nullptr)
        object_->release();
    object_ = nullptr;
    result_ = gpu::ok;
    level_ = 0;
    next_ = 0;
    ended_ = false;
}

bool TextureUpload::makeObject(gpu::Device& device)
{
    const image::Image& picture = decoded_.image;
    switch (decoded_.kind) {
    case TextureObjectKind::volume: {
        gpu::VolumeTexture* volume = nullptr;
        result_ = device.create_volume_texture(picture.width(), picture.height(), picture.depth(),
            picture.levelCount(), 0, picture.format, gpu::pool_default, &volume);
        object_ = volume;
        break;
    }
    case TextureObjectKind::surface: {
        gpu::Surface* surface = nullptr;
        result_ = device.create_offscreen_plain_surface(picture.width(), picture.height(), picture.format,
            gpu::pool_default, &surface);
        object_ = surface;
        break;
    }
    default: {
        gpu::Texture* texture = nullptr;
        result_ = device.create_texture(picture.width(), picture.height(), picture.levelCount(), 0, picture.format,
            decoded_.pool, &texture);
        object_ = texture;
        break;
    }
    }
    // Success without an object counts as a failure too, since the fill steps dereference object_.
    if (gpu::failed(result_) || object_ == nullptr) {
        fail(gpu::failed(result_) ? result_ : gpu::err_invalid_call);
        return false;
    }
    return true;
}

size_t TextureUpload::fillBand(size_t room)
{
    switch (decoded_.kind) {
    case TextureObjectKind::volume: return fillVolumeBand(room);
    case TextureObjectKind::surface: return fillRows(*static_cast<gpu::Surface*>(object_), room);
    default: return fillTextureBand(room);
    }
}

size_t TextureUpload::fillTextureBand(size_t room)
{
    gpu::Surface* surface = nullptr;
    const gpu::Result result = static_cast<gpu::Texture*>(object_)->surface_level(level_, &surface);
    if (gpu::failed(result)) {
        fail(result);
        return 0;
    }
    const size_t copied = fillRows(*surface, room);
    surface->release();
    return copied;
}

size_t TextureUpload::fillRows(gpu::Surface& surface, size_t room)
{
    const uint32_t format = decoded_.image.format;
    const image::Level& level = decoded_.image.level(0, level_);
    const uint32_t rowBytes = gpu::format_pitch(format, level.width);
    const uint32_t rows = gpu::format_rows(format, level.height);
    const uint32_t count = band_units(next_, rows, rowBytes, room);
    const gpu::Rect rect = band_rect(format, level.width, level.height, next_, next_ + count);
    // The device is given pixel rows, while next_ and the source offset count block rows.
    const gpu::Result result = surface.write_rows(static_cast<uint32_t>(rect.top), static_cast<uint32_t>(rect.bottom),
        level.bytes.data() + static_cast<size_t>(next_) * rowBytes);
    if (gpu::failed(result)) {
        fail(result);
        return 0;
    }
    advance(count, rows);
    return size_t{count} * rowBytes;
}

size_t TextureUpload::fillVolumeBand(size_t room)
{
    const uint32_t format = decoded_.image.format;
    const image::Level& level = decoded_.image.level(0, level_);
    const uint32_t rowBytes = gpu::format_pitch(format, level.width);
    const uint32_t rows = gpu::format_rows(format, level.height);
    const size_t sliceBytes = size_t{rowBytes} * rows;
    const uint32_t count = band_units(next_, level.depth, sliceBytes, room);
    const gpu::Box box{0, 0, level.width, level.height, next_, next_ + count};
    auto& volume = *static_cast<gpu::VolumeTexture*>(object_);
    gpu::LockedBox locked{};
    const gpu::Result result = volume.lock_box(level_, &locked, &box, 0);
    if (gpu::failed(result)) {
        fail(result);
        return 0;
    }
    // The source rows are packed, while the locked memory has its own row and slice pitch, so both
    // pitches go along.
    copy_locked_rows(level.bytes.data() + next_ * sliceBytes, rowBytes, rows, count,
        static_cast<uint8_t*>(locked.bits), locked.row_pitch, locked.slice_pitch);
    volume.unlock_box(level_);
    advance(count, level.depth);
    return count * sliceBytes;
}

void TextureUpload::advance(uint32_t count, uint32_t levelUnits)
{
    next_ += count;
    // Equality is enough because band_units stops at what is left of the level: 64-row bands over
    // 300 rows reach 64, 128, 192, 256 and then exactly 300.
    if (next_ == levelUnits) {
        next_ = 0;
        ++level_;
    }
}

uint32_t TextureUpload::levelsToFill() const
{
    // A surface is its top level only.
    return decoded_.kind == TextureObjectKind::surface ? 1 : decoded_.image.levelCount();
}

void TextureUpload::fail(gpu::Result result)
{
    if (object_ != nullptr)
        object_->release();
    object_ = nullptr;
    result_ = result;
    ended_ = true;
}

gpu::Resource* create_texture_object(gpu::Device& device, DecodedTexture decoded, gpu::Result* result)
{
    TextureUpload upload(std::move(decoded));
    while (!upload.step(device)) {
    }
    *result = upload.result();
    return upload.take();
}
