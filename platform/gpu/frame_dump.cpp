/*
 * Finds the dump file's path in the environment and writes a frame there as a binary PPM.
 */
#include "platform/gpu/frame_dump.h"

#include <cstdio>
#include <cstdlib>

namespace platform::gpu {

std::string frame_dump_path()
{
    const char* const path = std::getenv("DEEPFIELD_FRAME_DUMP");
    return path != nullptr ? path : "";
}

bool write_frame_dump(const std::string& path, const std::vector<uint8_t>& rgb, uint32_t width, uint32_t height,
    std::filesystem::file_time_type presented)
{
    const size_t bytes = static_cast<size_t>(width) * height * 3;
    // A buffer larger than the frame is accepted; the rest of it is ignored.
    if (rgb.size() < bytes)
        return false;
    const std::string temporary = path + ".part";
    FILE* const out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr)
        return false;
    std::fprintf(out, "P6\n%u %u\n255\n", width, height);
    const bool whole = std::fwrite(rgb.data(), 1, bytes, out) == bytes;
    // fclose comes first in the test so the file is closed even after a short write, and before
    // the dating, since flushing would change the time.
    const bool written = std::fclose(out) == 0 && whole;
    std::error_code dated;
    std::filesystem::last_write_time(temporary, presented, dated);
    return written && !dated && std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace platform::gpu
