/*
 * Moves pixels between surfaces by way of a packed array of 32-bit words with alpha in the top
 * byte, then red, green and blue. A copy validates both rectangles, reads and decodes the entire
 * source, resamples the chosen part, applies the colour key and encodes the result into the
 * destination. Render targets are not locked directly: reading goes through a system memory
 * surface and writing through a managed texture. The per-pixel helpers do no checking of their
 * own, so formats and rectangles must be validated before they run.
 */
#include "platform/gpu/surface_copy.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::gpu {

namespace {

// Doubles as the test for convertible formats: 0 means that decode and encode have no case for the
// format, and callers refuse it.
uint32_t bytes_per_pixel(uint32_t format)
{
    switch (format) {
    case fmt_a8r8g8b8:
    case fmt_x8r8g8b8:
        return 4;
    case fmt_r8g8b8:
        return 3;
    case fmt_r5g6b5:
    case fmt_x1r5g5b5:
    case fmt_a1r5g5b5:
    case fmt_a4r4g4b4:
        return 2;
    default:
        return 0;
    }
}

// Scales a channel so that its largest value becomes exactly 255: with 5 bits, 31 gives 255 and 16
// gives 16 * 255 / 31 = 131. Shifting back down in encode recovers the original value (131 >> 3 is
// 16). Zero bits would divide by zero, hence the guard.
uint32_t widen(uint32_t value, uint32_t bits)
{
    return bits == 0 ? 0 : value * 255 / ((1u << bits) - 1);
}

// Reads one pixel, for which p must have bytes_per_pixel(format) readable bytes. Words are fetched
// with memcpy because p need not be aligned, as with 3-byte pixels. For example, the r5g6b5 word
// 0xF800 has red 31 and decodes to 0xFFFF0000.
uint32_t decode(uint32_t format, const uint8_t* p)
{
    uint16_t w = 0;
    switch (format) {
    case fmt_a8r8g8b8: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    case fmt_x8r8g8b8: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v | 0xff000000;
    }
    case fmt_r8g8b8:
        return 0xff000000 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    case fmt_r5g6b5:
        std::memcpy(&w, p, 2);
        return 0xff000000 | widen(w >> 11, 5) << 16 | widen((w >> 5) & 0x3f, 6) << 8 | widen(w & 0x1f, 5);
    case fmt_x1r5g5b5:
    case fmt_a1r5g5b5: {
        std::memcpy(&w, p, 2);
        // The x format's top bit carries no alpha, so it is ignored and the pixel is opaque; in
        // the a format that bit selects 0 or 255.
        const uint32_t alpha = format == fmt_x1r5g5b5 || (w & 0x8000) != 0 ? 0xff : 0;
        return alpha << 24 | widen((w >> 10) & 0x1f, 5) << 16 | widen((w >> 5) & 0x1f, 5) << 8 | widen(w & 0x1f, 5);
    }
    case fmt_a4r4g4b4:
        std::memcpy(&w, p, 2);
        return widen(w >> 12, 4) << 24 | widen((w >> 8) & 0xf, 4) << 16 | widen((w >> 4) & 0xf, 4) << 8
            | widen(w & 0xf, 4);
    default:
        return 0;
    }
}

// The inverse of decode. Narrow channels keep their high bits without rounding, so red 135 becomes
// 135 >> 3 = 16 in five bits. An unsupported format writes nothing, which is why callers check the
// format beforehand.
void encode(uint32_t format, uint32_t c, uint8_t* p)
{
    const uint32_t a = c >> 24;
    const uint32_t r = (c >> 16) & 0xff;
    const uint32_t g = (c >> 8) & 0xff;
    const uint32_t b = c & 0xff;
    uint16_t w = 0;
    switch (format) {
    case fmt_a8r8g8b8:
    case fmt_x8r8g8b8:
        std::memcpy(p, &c, 4);
        return;
    case fmt_r8g8b8:
        p[0] = static_cast<uint8_t>(b);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(r);
        return;
    case fmt_r5g6b5:
        w = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
        break;
    case fmt_x1r5g5b5:
    case fmt_a1r5g5b5:
        // One alpha bit remains, so 128 and above becomes opaque and 127 and below transparent.
        w = static_cast<uint16_t>((a >= 128 ? 0x8000 : 0) | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
        break;
    case fmt_a4r4g4b4:
        w = static_cast<uint16_t>((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
        break;
    default:
        return;
    }
    std::memcpy(p, &w, 2);
}

// Strict comparisons also reject empty and reversed rectangles, so an accepted one is at least 1 x
// 1 and resample never divides by a zero width or height.
bool inside(const Rect& r, const SurfaceDesc& desc)
{
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom
        && r.right <= static_cast<int32_t>(desc.width) && r.bottom <= static_cast<int32_t>(desc.height);
}

Rect whole(const SurfaceDesc& desc)
{
    return {0, 0, static_cast<int32_t>(desc.width), static_cast<int32_t>(desc.height)};
}

bool is_render_target(const Surface* surface)
{
    return (surface->desc().usage & usage_rendertarget) != 0;
}

// The source rectangle scaled to w x h destination pixels.
std::vector<uint32_t> resample(const std::vector<uint32_t>& image, uint32_t pitch, const Rect& from, int32_t w,
    int32_t h, uint32_t filter)
{
    const int32_t sw = from.right - from.left;
    const int32_t sh = from.bottom - from.top;
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    // Averaging applies when at least one axis shrinks; pure enlargement takes single pixels
    // whatever the filter.
    const bool average = filter >= surface_filter_linear && (sw > w || sh > h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // The 64-bit product keeps x * sw from overflowing. Shrinking 5 pixels to 2 gives
            // starts 0 and 2, so the nearest-pixel path picks source columns 0 and 2.
            const int32_t x0 = from.left + static_cast<int32_t>(static_cast<int64_t>(x) * sw / w);
            const int32_t y0 = from.top + static_cast<int32_t>(static_cast<int64_t>(y) * sh / h);
            if (!average) {
                out[static_cast<size_t>(y) * w + x] = image[static_cast<size_t>(y0) * pitch + x0];
                continue;
            }
            // Each span ends where the next begins: 5 pixels to 2 gives 0-1 and 2-4. If this axis
            // grows while the other shrinks, the computed end can equal the start, and the max
            // keeps one pixel so that count is not zero.
            const int32_t x1 = std::max(x0 + 1, from.left + static_cast<int32_t>(static_cast<int64_t>(x + 1) * sw / w));
            const int32_t y1 = std::max(y0 + 1, from.top + static_cast<int32_t>(static_cast<int64_t>(y + 1) * sh / h));
            uint32_t sum[4] = {};
            for (int32_t sy = y0; sy < y1; ++sy) {
                for (int32_t sx = x0; sx < x1; ++sx) {
                    const uint32_t c = image[static_cast<size_t>(sy) * pitch + sx];
                    for (int i = 0; i < 4; ++i)
                        sum[i] += (c >> (8 * i)) & 0xff;
                }
            }
            const auto count = static_cast<uint32_t>((x1 - x0) * (y1 - y0));
            uint32_t c = 0;
            // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2
            // = 3.
            for (int i = 0; i < 4; ++i)
                c |= ((sum[i] + count / 2) / count) << (8 * i);
            out[static_cast<size_t>(y) * w + x] = c;
        }
    }
    return out;
}

// Expects pixels to hold exactly the rectangle's width times height, row after row, and the format
// to be one that encode handles.
Result write_pixels(Device* device, Surface* dest, const Rect& r, const std::vector<uint32_t>& pixels)
{
    const SurfaceDesc desc = dest->desc();
    const uint32_t size = bytes_per_pixel(desc.format);
    const int32_t w = r.right - r.left;
    const int32_t h = r.bottom - r.top;
    // Render targets live on the GPU: the pixels go up through a texture and a GPU copy.
    Texture* staging = nullptr;
    Surface* target = dest;
    Rect lockRect = r;
    if (is_render_target(dest)) {
        Result result = device->create_texture(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 1, 0, desc.format,
            pool_managed, &staging);
        if (failed(result))
            return result;
        staging->surface_level(0, &target);
        // The staging texture is only as large as the rectangle, so the lock starts at its own
        // origin; r is used again as the destination of the GPU copy.
        lockRect = {0, 0, w, h};
    }
    LockedRect locked{};
    Result result = target->lock_rect(&locked, &lockRect, 0);
    if (!failed(result)) {
        for (int32_t y = 0; y < h; ++y) {
            // Rows advance by the surface's pitch, which can exceed w * size. The offsets count
            // from the corner of the locked rectangle.
            uint8_t* row = static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
            for (int32_t x = 0; x < w; ++x)
                encode(desc.format, pixels[static_cast<size_t>(y) * w + x], row + static_cast<size_t>(x) * size);
        }
        result = target->unlock_rect();
    }
    // The copy runs only after a successful lock and unlock, but both staging references are
    // dropped either way. Without staging, target is dest itself and belongs to the caller.
    if (staging != nullptr) {
        if (!failed(result))
            result = device->stretch_rect(target, nullptr, dest, &r, texf_none);
        target->release();
        staging->release();
    }
    return result;
}

}  // namespace

Result read_surface(Device* device, Surface* surface, std::vector<uint32_t>& pixels)
{
    if (device == nullptr || surface == nullptr)
        return err_invalid_call;
    const SurfaceDesc desc = surface->desc();
    const uint32_t size = bytes_per_pixel(desc.format);
    if (size == 0)
        return err_invalid_call;
    Surface* readable = surface;
    if (is_render_target(surface)) {
        // The copy has the same size and format as the target, so the decoding below works the
        // same for both kinds of surface.
        Result result = device->create_offscreen_plain_surface(desc.width, desc.height, desc.format, pool_systemmem,
            &readable);
        if (failed(result))
            return result;
        result = device->get_render_target_data(surface, readable);
        if (failed(result)) {
            readable->release();
            return result;
        }
    }
    LockedRect locked{};
    Result result = readable->lock_rect(&locked, nullptr, lock_readonly);
    if (!failed(result)) {
        // The caller's vector is left alone until the lock has succeeded, then resized to width *
        // height with no padding between rows.
        pixels.resize(static_cast<size_t>(desc.width) * desc.height);
        for (uint32_t y = 0; y < desc.height; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
            for (uint32_t x = 0; x < desc.width; ++x)
                pixels[static_cast<size_t>(y) * desc.width + x] = decode(desc.format, row + static_cast<size_t>(x) * size);
        }
        result = readable->unlock_rect();
    }
    // Only the temporary copy is released here; the caller's surface keeps its reference count.
    if (readable != surface)
        readable->release();
    return result;
}

Result load_surface_from_surface(Device* device, Surface* dest, const Rect* dest_rect, Surface* source,
    const Rect* source_rect, uint32_t filter, uint32_t color_key)
{
    if (device == nullptr || dest == nullptr || source == nullptr)
        return err_invalid_call;
    const SurfaceDesc sd = source->desc();
    const SurfaceDesc dd = dest->desc();
    const Rect from = source_rect != nullptr ? *source_rect : whole(sd);
    const Rect to = dest_rect != nullptr ? *dest_rect : whole(dd);
    // The destination format is checked before any work is done; the source format is checked by
    // read_surface.
    if (!inside(from, sd) || !inside(to, dd) || bytes_per_pixel(dd.format) == 0)
        return err_invalid_call;
    std::vector<uint32_t> image;
    // The source is fully copied into memory before anything is written, so source and destination
    // may be the same surface, even with overlapping rectangles.
    const Result result = read_surface(device, source, image);
    if (failed(result))
        return result;
    std::vector<uint32_t> pixels = resample(image, sd.width, from, to.right - to.left, to.bottom - to.top, filter);
    // A key of 0 turns keying off. The comparison covers all 32 bits, alpha included, and runs on
    // resampled colours, so a pixel averaged from the key and its neighbours normally no longer
    // matches.
    if (color_key != 0) {
        for (uint32_t& c : pixels) {
            if (c == color_key)
                c = 0;
        }
    }
    return write_pixels(device, dest, to, pixels);
}

}  // namespace platform::gpu
