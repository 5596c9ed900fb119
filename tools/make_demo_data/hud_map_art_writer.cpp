#include "tools/make_demo_data/hud_map_art_writer.h"

#include <cmath>
#include <cstdint>

#include "tools/make_demo_data/canvas.h"
#include "tools/make_demo_data/hud_art_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int map_face_size = 128;
constexpr int icon_sheet_width = 256;
constexpr int icon_sheet_height = 64;
const uint32_t map_ring = rgb(255, 255, 255);
const uint32_t map_grid = rgb(96, 96, 96);

// Black outside the rim, so that the face adds nothing there: a rim, a ring at the map's range
// (0.65 of its radius) and a cross through the centre.
Canvas map_face()
{
    Canvas canvas(map_face_size, map_face_size);
    const double centre = (map_face_size - 1) / 2.0;
    const double rim = centre - 1.0;
    for (int y = 0; y < map_face_size; ++y) {
        for (int x = 0; x < map_face_size; ++x) {
            const double r = std::hypot(x - centre, y - centre);
            if (r > rim)
                continue;
            if (r > rim - 2.0 || std::abs(r - 0.65 * rim) < 0.6)
                canvas.set(x, y, map_ring);
            else if (std::abs(x - centre) < 0.6 || std::abs(y - centre) < 0.6)
                canvas.set(x, y, map_grid);
        }
    }
    return canvas;
}

// The pointer (62, 0)-(112, 29), the jump portal (119, 0)-(167, 29) and the supply platform
// (169, 0)-(251, 56), each pointing down the sheet: the map turns them to point outwards.
Canvas map_icons()
{
    Canvas canvas(icon_sheet_width, icon_sheet_height);
    for (int row = 0; row < 25; ++row)
        fill_box(canvas, 87 - (24 - row), 2 + row, 87 + (24 - row), 2 + row, map_ring);
    fill_box(canvas, 123, 2, 163, 7, map_ring);
    fill_box(canvas, 141, 7, 145, 27, map_ring);
    fill_box(canvas, 206, 32, 214, 52, map_ring);
    for (int k = 0; k < 28; ++k) {
        fill_box(canvas, 206 - k, 30 - k, 208 - k, 32 - k, map_ring);
        fill_box(canvas, 212 + k, 30 - k, 214 + k, 32 - k, map_ring);
    }
    return canvas;
}

}  // namespace

bool write_hud_map_art(const DemoDataDirs& dirs)
{
    const fs::path folder = hud_art_folder(dirs);
    return save_bmp(map_face(), folder / "fphudmap.bmp") && save_bmp(map_icons(), folder / "caret.bmp");
}
