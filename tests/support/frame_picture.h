// What the real program showed, read back from the frame it dumped (DEEPFIELD_FRAME_DUMP).
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace test_support {

// The pixels of a binary PPM, pointing into its bytes: RGB, rows top first; width 0 when it is
// not one or is cut short.
struct FramePixels {
    size_t width = 0;
    size_t height = 0;
    const unsigned char* rgb = nullptr;

    const unsigned char* at(size_t x, size_t y) const { return rgb + (y * width + x) * 3; }
};
FramePixels frame_pixels(const std::string& ppm);

// A box of a frame in pixels: columns left to right - 1, rows top to bottom - 1.
struct FrameBox {
    size_t left = 0;
    size_t top = 0;
    size_t right = 0;
    size_t bottom = 0;
};

// The pixels of the box that glow in `now` where the quiet frame before did not: brighter by at
// least `glow` (the sum of the three channels). 0 when the frames differ in size or the box does
// not fit them. With a colour test, only the lit pixels whose colour in `now` passes it count.
using PixelColourTest = bool (*)(const unsigned char* rgb);
size_t lit_pixels(const FramePixels& quiet, const FramePixels& now, const FrameBox& box, int glow,
    PixelColourTest counts = nullptr);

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

// A front-end page: the page background's colour in the top left corner.
bool shows_front_end_page(const std::string& ppm);

// A flight frame: the sky box in the four corners of the view, whose faces glow in their colour
// (fading toward the bottom) and are never black.
bool shows_sky_in_corners(const std::string& ppm);

// The cockpit's HUD at 1024 x 768: the lit top edge of its three displays at row 550, orange or,
// under the pointer, white (the external view draws none).
bool shows_display_frames(const std::string& ppm);

// Waits until the dumped frame passes the test, which is given each frame once; false when the
// time runs out first.
bool wait_for_frame(const std::filesystem::path& dump, std::chrono::milliseconds timeout,
    const std::function<bool(const std::string& ppm)>& test);

// Waits until the dumped frame shows the menu picture; the colours last seen.
FrameColours wait_for_menu_picture(const std::filesystem::path& dump, std::chrono::milliseconds timeout);

}  // namespace test_support
