/*
 * Parses dumped PPM frames and decides from their pixels what the program was showing. The
 * whole-frame checks start at frame_pixels, whose empty result has width 0, so a missing or
 * truncated frame fails each of them without a pixel being read. The wait functions poll the dump
 * file and hand each new frame to such a check until one passes or the time runs out. The
 * thresholds and sample points are tied to how the screens look, so a changed picture may need
 * them changed too.
 */
#include "support/frame_picture.h"

#include <algorithm>
#include <sstream>
#include <thread>
#include <unordered_map>

#include "support/temp_dir.h"

namespace test_support {

namespace {

// More than a dumped frame's header takes ("P6", its size and depth): only that much is parsed,
// not a copy of the whole picture.
constexpr size_t ppm_header_limit = 64;

}  // namespace

// The result points into ppm, so the string must outlive it. For a header "P6", "1024 768", "255"
// with one line break after each, the pixels start at byte 16 and the string needs at least 16 +
// 1024 * 768 * 3 = 2359312 bytes.
FramePixels frame_pixels(const std::string& ppm)
{
    std::istringstream in(ppm.substr(0, ppm_header_limit));
    std::string magic;
    size_t width = 0;
    size_t height = 0;
    int depth = 0;
    in >> magic >> width >> height >> depth;
    // Exactly one whitespace byte separates the depth from the pixels. Skipping more would swallow
    // pixel bytes that happen to look like blanks.
    in.get();
    const auto header = static_cast<size_t>(in.tellg());
    // The stream is tested first: after a failed parse tellg gives -1, and header is then a huge
    // number.
    if (!in || magic != "P6" || width == 0 || ppm.size() < header + width * height * 3)
        return {};
    return {width, height, reinterpret_cast<const unsigned char*>(ppm.data() + header)};
}

size_t lit_pixels(const FramePixels& quiet, const FramePixels& now, const FrameBox& box, int glow,
    PixelColourTest counts)
{
    // right and bottom are exclusive, so they may equal the frame's width and height.
    if (quiet.width != now.width || quiet.height != now.height || box.right > now.width || box.bottom > now.height)
        return 0;
    const auto brightness = [](const unsigned char* rgb) { return rgb[0] + rgb[1] + rgb[2]; };
    size_t lit = 0;
    for (size_t y = box.top; y < box.bottom; ++y) {
        for (size_t x = box.left; x < box.right; ++x) {
            // From 10, 10, 10 to 40, 30, 20 the sum goes from 30 to 90, which counts for a glow of
            // up to 60. The sums are signed, so a pixel that got darker gives a negative
            // difference.
            const bool glows = brightness(now.at(x, y)) - brightness(quiet.at(x, y)) >= glow;
            lit += glows && (counts == nullptr || counts(now.at(x, y))) ? 1 : 0;
        }
    }
    return lit;
}

FrameColours frame_colours(const std::string& ppm)
{
    const FramePixels pixels = frame_pixels(ppm);
    if (pixels.width == 0)
        return {};
    std::unordered_map<uint32_t, size_t> counts;
    const size_t count = pixels.width * pixels.height;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* const p = pixels.rgb + i * 3;
        // The three channels are packed into one key: 4, 30, 24 becomes 0x041E18.
        ++counts[(uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]];
    }
    size_t commonest = 0;
    for (const auto& entry : counts)
        commonest = std::max(commonest, entry.second);
    // Four pixels, three of them alike, give 2 distinct colours and a share of 0.75.
    return {counts.size(), static_cast<double>(commonest) / static_cast<double>(count)};
}

bool shows_menu_picture(const FrameColours& colours)
{
    // A cleared frame has 1 colour with a share of 1.0, and an unreadable one 0 and 1.0, so both
    // fail.
    return colours.distinct > 64 && colours.commonest_share < 0.5;
}

bool shows_front_end_page(const std::string& ppm)
{
    const FramePixels pixels = frame_pixels(ppm);
    if (pixels.width <= 20 || pixels.height <= 20)
        return false;
    const unsigned char* const corner = pixels.at(20, 20);
    return corner[0] == 4 && corner[1] == 30 && corner[2] == 24;
}

bool shows_sky_in_corners(const std::string& ppm)
{
    const FramePixels pixels = frame_pixels(ppm);
    if (pixels.width < 64 || pixels.height < 64)
        return false;
    // The sum must exceed 24: 8, 8, 8 is still dark, 9, 8, 8 is sky.
    const auto sky = [](const unsigned char* p) { return p[0] + p[1] + p[2] > 24; };
    const size_t in = 24;
    // At the smallest accepted width of 64 the columns are 24 and 39, so the four samples stay
    // separate points.
    const size_t right = pixels.width - 1 - in;
    const size_t bottom = pixels.height - 1 - in;
    return sky(pixels.at(in, in)) && sky(pixels.at(right, in)) && sky(pixels.at(in, bottom)) &&
           sky(pixels.at(right, bottom));
}

bool shows_display_frames(const std::string& ppm)
{
    const FramePixels pixels = frame_pixels(ppm);
    if (pixels.width != 1024 || pixels.height != 768)
        return false;
    for (const size_t x : {160u, 512u, 860u}) {
        const unsigned char* const edge = pixels.at(x, 550);
        // Orange, or white where the pointer rests on the display.
        if (edge[0] < 140 || edge[0] < edge[2])
            return false;
    }
    return true;
}

bool wait_for_frame(const std::filesystem::path& dump, std::chrono::milliseconds timeout,
    const std::function<bool(const std::string& ppm)>& test)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string ppm;
    ino_t tested = 0;
    // The time is checked before the read, so a zero timeout returns false without looking at the
    // dump.
    while (std::chrono::steady_clock::now() < deadline) {
        // The game renames each finished frame over the last, so a new frame is a new file: the
        // test sees each frame once, and a test that compares a frame with the one before it never
        // sees the same frame twice.
        const ino_t frame = read_file_into(dump, ppm, tested);
        if (frame != 0 && frame != tested) {
            tested = frame;
            if (test(ppm))
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

FrameColours wait_for_menu_picture(const std::filesystem::path& dump, std::chrono::milliseconds timeout)
{
    FrameColours colours;
    // The lambda stores the colours of each frame it tests, so after a timeout the caller still
    // gets the last ones, or the defaults if no frame came.
    wait_for_frame(dump, timeout, [&](const std::string& ppm) {
        colours = frame_colours(ppm);
        return shows_menu_picture(colours);
    });
    return colours;
}

}  // namespace test_support
