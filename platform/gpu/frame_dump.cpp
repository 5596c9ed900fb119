#include "platform/gpu/frame_dump.h"

#include <cstdio>
#include <cstdlib>

namespace platform::gpu {

std::string frame_dump_path()
{
    const char* const path = std::getenv("DEEPFIELD_FRAME_DUMP");
    return path != nullptr ? path : "";
}

bool write_frame_dump(const std::string& path, std::vector<uint8_t>& rgba, uint32_t width, uint32_t height)
{
    const size_t pixels = static_cast<size_t>(width) * height;
    if (rgba.size() < pixels * 4)
        return false;
    const std::string temporary = path + ".part";
    FILE* const out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr)
        return false;
    std::fprintf(out, "P6\n%u %u\n255\n", width, height);
    // Packed front to back, each pixel lands at or before where it was read: one write of the
    // whole picture, with no second buffer of its size.
    for (size_t i = 0; i < pixels; ++i) {
        rgba[i * 3] = rgba[i * 4];
        rgba[i * 3 + 1] = rgba[i * 4 + 1];
        rgba[i * 3 + 2] = rgba[i * 4 + 2];
    }
    std::fwrite(rgba.data(), 1, pixels * 3, out);
    const bool written = std::fclose(out) == 0;
    return written && std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace platform::gpu
