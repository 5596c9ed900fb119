// A test hook: with DEEPFIELD_FRAME_DUMP naming a file, every presented frame is written there
// (binary PPM, replaced whole), so a test running the real program can look at what it shows.
// The file's modification time is the moment its frame was presented, not when the slow read-back
// and write were done, so that a benchmark can time a program to its frame on screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::gpu {

// The file named by DEEPFIELD_FRAME_DUMP, or "" when frames are not dumped.
std::string frame_dump_path();

// Writes RGB pixels (rows top first, three bytes each) as a PPM through a temporary file, dated
// `presented`; false on failure.
bool write_frame_dump(const std::string& path, const std::vector<uint8_t>& rgb, uint32_t width, uint32_t height,
    std::filesystem::file_time_type presented);

}  // namespace platform::gpu
