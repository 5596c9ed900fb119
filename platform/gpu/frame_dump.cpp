#include "platform/gpu/frame_dump.h"

#include <cstdio>
#include <cstdlib>

namespace platform::gpu {

std::string frame_dump_path()
{
    const char* const path = std::getenv("DEEPFIELD_FRAME_DUMP");
    return path != nullptr ? path : "";
}

bool write_frame_dump(const std::string& path, const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height)
{
    if (rgba.size() < static_cast<size_t>(width) * height * 4)
        return false;
    const std::string temporary = path + ".part";
    FILE* const out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr)
        return false;
    std::fprintf(out, "P6\n%u %u\n255\n", width, height);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* const source = rgba.data() + static_cast<size_t>(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            row[x * 3] = source[x * 4];
            row[x * 3 + 1] = source[x * 4 + 1];
            row[x * 3 + 2] = source[x * 4 + 2];
        }
        std::fwrite(row.data(), 1, row.size(), out);
    }
    const bool written = std::fclose(out) == 0;
    return written && std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace platform::gpu
