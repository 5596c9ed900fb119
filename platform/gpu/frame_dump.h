// A test hook: with DEEPFIELD_FRAME_DUMP naming a file, every presented frame is written there
// (binary PPM, replaced whole), so a test running the real program can look at what it shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::gpu {

// The file named by DEEPFIELD_FRAME_DUMP, or "" when frames are not dumped.
std::string frame_dump_path();

// Writes RGB pixels (rows top first, three bytes each) as a PPM through a temporary file; false
// on failure.
bool write_frame_dump(const std::string& path, const std::vector<uint8_t>& rgb, uint32_t width, uint32_t height);

}  // namespace platform::gpu
