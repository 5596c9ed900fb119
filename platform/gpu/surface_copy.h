// Copies between surfaces of any kind and format, in the way the renderer's texture copies and
// resamples need them: the source is read (from the GPU for render targets), converted through
// 32-bit colour, scaled, keyed and written to the destination.
#pragma once

#include <vector>

#include "platform/gpu/device.h"

namespace platform::gpu {

enum SurfaceFilter : uint32_t {
    surface_filter_none = 1,  // nearest pixel when the sizes differ
    surface_filter_point = 2,
    surface_filter_linear = 3,
    surface_filter_triangle = 4,  // the average of the source pixels under each destination pixel
    surface_filter_box = 5,
};

// Null rectangles mean the whole surface. Pixels equal to a non-zero colour key (A8R8G8B8,
// formats without alpha read as opaque) become transparent black. err_invalid_call for
// rectangles outside their surfaces and for formats this cannot convert.
Result load_surface_from_surface(Device* device, Surface* dest, const Rect* dest_rect, Surface* source,
    const Rect* source_rect, uint32_t filter, uint32_t color_key);

// The whole surface as A8R8G8B8 words, rows packed; render targets are read back from the GPU.
Result read_surface(Device* device, Surface* surface, std::vector<uint32_t>& pixels);

}  // namespace platform::gpu
