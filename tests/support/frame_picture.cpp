#include "support/frame_picture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <unordered_map>

namespace test_support {

FrameColours frame_colours(const std::string& ppm)
{
    std::istringstream in(ppm);
    std::string magic;
    size_t width = 0;
    size_t height = 0;
    int depth = 0;
    in >> magic >> width >> height >> depth;
    in.get();
    const size_t header = static_cast<size_t>(in.tellg());
    if (magic != "P6" || width == 0 || ppm.size() < header + width * height * 3)
        return {};
    std::unordered_map<uint32_t, size_t> counts;
    for (size_t i = 0; i < width * height; ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(ppm.data() + header + i * 3);
        ++counts[(uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]];
    }
    size_t commonest = 0;
    for (const auto& entry : counts)
        commonest = std::max(commonest, entry.second);
    return {counts.size(), static_cast<double>(commonest) / static_cast<double>(width * height)};
}

bool shows_menu_picture(const FrameColours& colours)
{
    return colours.distinct > 64 && colours.commonest_share < 0.5;
}

FrameColours wait_for_menu_picture(const std::filesystem::path& dump, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    FrameColours colours;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(dump, std::ios::binary);
        colours = frame_colours(std::string(std::istreambuf_iterator<char>(in), {}));
        if (shows_menu_picture(colours))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return colours;
}

}  // namespace test_support
