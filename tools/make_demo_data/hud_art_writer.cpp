#include "tools/make_demo_data/hud_art_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "tools/make_demo_data/canvas.h"

namespace {

namespace fs = std::filesystem;

constexpr int sheet_size = 256;
constexpr int cell_width = 32;
constexpr uint32_t clear = 0x00000000;
const uint32_t icon_white = rgb(255, 255, 255);
const uint32_t icon_dim = rgb(150, 150, 150);

// Rows of sheet 1 holding 28 x 12 texel pictures in every 32-texel column: lamps, tabs and
// display buttons.
struct hud_art_band {
    int top;
    int bottom;
};
constexpr hud_art_band sheet1_bands[] = {{72, 84}, {104, 116}, {116, 128}, {136, 148}, {148, 160}, {168, 180}};

Canvas transparent_sheet()
{
    Canvas canvas(sheet_size, sheet_size);
    std::fill(canvas.pixels.begin(), canvas.pixels.end(), clear);
    return canvas;
}

// Each picture is a frame with its band letter and column number, so a wrong rectangle shows.
Canvas icon_sheet1()
{
    Canvas canvas = transparent_sheet();
    char band_letter = 'A';
    for (const hud_art_band& band : sheet1_bands) {
        for (int column = 0; column < sheet_size / cell_width; ++column) {
            const int left = column * cell_width + 2;
            const int right = column * cell_width + 29;
            draw_frame(canvas, left, band.top, right, band.bottom - 1, icon_white);
            const std::string label{band_letter, static_cast<char>('0' + column)};
            draw_label(canvas, label, (left + right) / 2, (band.top + band.bottom) / 2, 1, icon_white);
        }
        ++band_letter;
    }
    return canvas;
}

// A reticle of the ion disruptor in the 64 x 64 square at (left, 192).
void iod_reticle(Canvas& canvas, int left, uint32_t colour)
{
    const int cx = left + 32;
    const int cy = 224;
    for (int a = 0; a < 360; ++a) {
        const double r = a * 3.14159265358979 / 180.0;
        canvas.set(cx + static_cast<int>(std::lround(26 * std::cos(r))), cy + static_cast<int>(std::lround(26 * std::sin(r))),
            colour);
    }
    for (int d = 8; d <= 30; ++d) {
        canvas.set(cx + d, cy, colour);
        canvas.set(cx - d, cy, colour);
        canvas.set(cx, cy + d, colour);
        canvas.set(cx, cy - d, colour);
    }
}

// Rows 0-191: 32 x 32 system cells whose shown part (texel rows 8-21) holds a numbered frame;
// rows 192-255: the reticle, dim while not ready and bright when ready.
Canvas icon_sheet2()
{
    Canvas canvas = transparent_sheet();
    int cell = 0;
    for (int top = 0; top < 192; top += cell_width)
        for (int left = 0; left < sheet_size; left += cell_width, ++cell) {
            draw_frame(canvas, left + 1, top + 8, left + 30, top + 21, icon_white);
            draw_label(canvas, std::to_string(cell), left + 16, top + 15, 1, icon_white);
        }
    iod_reticle(canvas, 0, icon_dim);
    iod_reticle(canvas, 64, icon_white);
    return canvas;
}

// A quarter of a round view: its bottom-right corner is the view's centre. Clear inside the
// radius, opaque outside, with a soft edge; an optional ring inside marks a scope.
Canvas round_mask(int radius, int ring)
{
    Canvas canvas(sheet_size, sheet_size);
    for (int y = 0; y < sheet_size; ++y)
        for (int x = 0; x < sheet_size; ++x) {
            const double d = std::hypot(sheet_size - 1 - x, sheet_size - 1 - y);
            const double edge = std::clamp((d - radius) / 4.0, 0.0, 1.0);
            auto alpha = static_cast<uint32_t>(edge * 255.0);
            if (ring > 0 && std::abs(d - ring) < 1.0)
                alpha = 255;
            canvas.set(x, y, alpha << 24 | alpha << 16 | alpha << 8 | alpha);
        }
    return canvas;
}

}  // namespace

fs::path hud_art_folder(const DemoDataDirs& dirs)
{
    const fs::path folder = dirs.out / "data" / "gfx";
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

bool write_hud_art(const DemoDataDirs& dirs)
{
    const fs::path folder = hud_art_folder(dirs);
    return save_canvas_tga(icon_sheet1(), folder / "icons1.tga") && save_canvas_tga(icon_sheet2(), folder / "icons2.tga") &&
           save_canvas_tga(round_mask(236, 0), folder / "mask01.tga") &&
           save_canvas_tga(round_mask(240, 200), folder / "mask03.tga") &&
           save_canvas_tga(round_mask(240, 120), folder / "mask04.tga");
}
