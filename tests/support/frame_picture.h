// What the real program showed, read back from the frame it dumped (DEEPFIELD_FRAME_DUMP).
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace test_support {

// The colours of a dumped frame: how many differ, and the share of the commonest one.
struct FrameColours {
    size_t distinct = 0;
    double commonest_share = 1.0;
};

// The colours of a binary PPM; none when it is not one or is cut short.
FrameColours frame_colours(const std::string& ppm);

// The main menu picture is a gradient with a planet and labels: many colours, none covering
// the screen (a cleared frame has one).
bool shows_menu_picture(const FrameColours& colours);

// Waits until the dumped frame shows the menu picture; the colours last seen.
FrameColours wait_for_menu_picture(const std::filesystem::path& dump, std::chrono::milliseconds timeout);

}  // namespace test_support
