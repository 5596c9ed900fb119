/*
 * Draws the pictures of the front-end pages from filled boxes, frames, labels and single pixels,
 * and saves them as BMP files under data/interface. write_page_art gathers every canvas with its
 * file name in one list, and save_all writes that list once it is complete. Pictures with a plain
 * and a lit state come from one function called twice, which changes only the colours. Coordinates
 * are pixels from the top left corner, and the far corner of a box is given as its last pixel,
 * hence the many "- 1" terms.
 */
#include "tools/make_demo_data/page_art_writer.h"

#include <array>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "tools/make_demo_data/canvas.h"
#include "tools/make_demo_data/numbered_name.h"

namespace {

namespace fs = std::filesystem;

constexpr int page_width = 1024;
constexpr int page_height = 768;
const uint32_t page_colour = rgb(4, 30, 24);
const uint32_t line_green = rgb(85, 255, 85);
const uint32_t panel_colour = rgb(12, 60, 44);
const uint32_t lit_panel_colour = rgb(30, 110, 70);
const uint32_t grey = rgb(170, 170, 170);
const uint32_t yellow = rgb(255, 255, 0);

// The shared page background, with the frame of the screen-menu strip at the top right.
Canvas page_background()
{
    Canvas canvas(page_width, page_height);
    fill_box(canvas, 0, 0, page_width - 1, page_height - 1, page_colour);
    draw_frame(canvas, 8, 8, page_width - 9, page_height - 9, line_green);
    fill_box(canvas, 628, 37, 912, 86, panel_colour);
    draw_frame(canvas, 628, 37, 912, 86, line_green);
    draw_label(canvas, "SCREENS", 770, 62, 2, grey);
    return canvas;
}

// The configuration page's title over black (drawn keyed): the name and the five tabs.
Canvas configuration_title()
{
    Canvas canvas(page_width, page_height);
    draw_label(canvas, "CONFIGURATION", 320, 60, 4, line_green);  // clear of the screen-menu strip
    struct Tab {
        const char* caption;
        int x0;
        int x1;
    };
    // Each tab has its own left and right edge, as the widths and gaps are not quite even. The
    // caption is placed at the middle of the two: CONTROLLER at (84 + 212) / 2 = 148, and row 709
    // is halfway between 686 and 732.
    const Tab tabs[] = {{"CONTROLLER", 84, 212}, {"SETTINGS", 223, 350}, {"SAVE", 362, 489}, {"RELOAD", 501, 628},
        {"LEAVE", 643, 769}};
    for (const Tab& tab : tabs) {
        fill_box(canvas, tab.x0, 686, tab.x1, 732, panel_colour);
        draw_frame(canvas, tab.x0, 686, tab.x1, 732, line_green);
        draw_label(canvas, tab.caption, (tab.x0 + tab.x1) / 2, 709, 2, line_green);
    }
    return canvas;
}

// A 16-pixel triangle pointing up (0), down (1), left (2) or right (3).
Canvas arrow(int direction, uint32_t colour)
{
    constexpr int size = 16;
    Canvas canvas(size, size);
    // Here a counts from the tip to the base and b runs across the triangle. At a = 2 half is 0,
    // giving the single pixel b = 8; at a = 13 half is 5, giving b = 3 to 13, eleven pixels wide.
    // Two pixels stay free before the tip and after the base.
    for (int a = 2; a < size - 2; ++a) {
        const int half = (a - 2) / 2;
        for (int b = size / 2 - half; b <= size / 2 + half; ++b) {
            // One shape serves all four directions: up and down use a as the row, left and right
            // use it as the column, and down and right mirror it with size - 1 - a so that the tip
            // lies at the far side.
            switch (direction) {
            case 0: canvas.set(b, a, colour); break;
            case 1: canvas.set(b, size - 1 - a, colour); break;
            case 2: canvas.set(a, b, colour); break;
            default: canvas.set(size - 1 - a, b, colour); break;
            }
        }
    }
    return canvas;
}

// The names of the screens offered by each row of the screen menu, in order.
const std::vector<std::vector<const char*>> screen_menu_rows = {
    {"FLIGHT", "LOGISTIX", "TACTICAL", "NAVITRON", "ROSTER", "MISCON", "COMMLINK"},
    {"FLIGHT", "LOGISTIX", "TACTICAL", "TRADCOM", "NAVITRON", "MISCON", "COMMLINK"},
    {"FLIGHT", "LOGISTIX", "NAVITRON", "MISCON", "COMMLINK"},
    {"FLIGHT", "LOGISTIX", "TRADCOM", "MISCON", "COMMLINK"},
    {"FLIGHT", "MISCON", "COMMLINK"},
    {"FLIGHT"},
};

// A drop-down: rows of 30 pixels from 17 below its top.
Canvas screen_menu(const std::vector<const char*>& names, bool lit)
{
    // The height follows the number of names, with 17 pixels above the rows and 8 below: seven
    // names give 17 + 210 + 8 = 235, a single one 55.
    Canvas canvas(282, 17 + 30 * static_cast<int>(names.size()) + 8);
    fill_box(canvas, 0, 0, canvas.width - 1, canvas.height - 1, lit ? lit_panel_colour : panel_colour);
    draw_frame(canvas, 0, 0, canvas.width - 1, canvas.height - 1, line_green);
    // The extra 15 puts each label in the middle of its 30-pixel row, so the first is centred at
    // 32 and the second at 62.
    for (size_t row = 0; row < names.size(); ++row)
        draw_label(canvas, names[row], canvas.width / 2, 17 + 30 * static_cast<int>(row) + 15, 2, lit ? yellow : grey);
    return canvas;
}

// The corner of a pop-up list: an L of green at the corner it names.
Canvas list_corner(bool right, bool bottom)
{
    constexpr int size = 8;
    Canvas canvas(size, size);
    fill_box(canvas, 0, 0, size - 1, size - 1, panel_colour);
    const int x = right ? size - 1 : 0;
    const int y = bottom ? size - 1 : 0;
    // A frame whose two x values are equal shrinks to a single column, and one with equal y values
    // to a single row; together they make the L. For the bottom right corner both x and y are 7.
    draw_frame(canvas, x, 0, x, size - 1, line_green);
    draw_frame(canvas, 0, y, size - 1, y, line_green);
    return canvas;
}

// The caption is centred across the panel, but its row is up to the caller: the exit panel puts it
// at 50 of 180 and keeps the space below free, while the buttons use 20, the middle of their 40.
Canvas captioned_panel(int width, int height, const char* caption, int caption_y, int scale)
{
    Canvas canvas(width, height);
    fill_box(canvas, 0, 0, width - 1, height - 1, panel_colour);
    draw_frame(canvas, 0, 0, width - 1, height - 1, line_green);
    draw_label(canvas, caption, width / 2, caption_y, scale, line_green);
    return canvas;
}

// Stops at the first picture that cannot be saved; those already written stay on disk.
bool save_all(const fs::path& folder, const std::vector<std::pair<std::string, Canvas>>& pictures)
{
    for (const auto& [name, canvas] : pictures) {
        if (!save_bmp(canvas, folder / name))
            return false;
    }
    return true;
}

}  // namespace

bool write_page_art(const DemoDataDirs& dirs)
{
    const fs::path folder = dirs.out / "data" / "interface";
    std::error_code error;
    fs::create_directories(folder, error);
    std::vector<std::pair<std::string, Canvas>> pictures;
    pictures.emplace_back("locbak.bmp", page_background());
    pictures.emplace_back("con-on.bmp", configuration_title());
    // ar0 up, ar1 down, ar2 left, ar3 the pointer, ar4 left (back), ar5 right (on).
    constexpr int arrow_shapes[] = {0, 1, 2, 3, 2, 3};
    // Gives twelve files, ar00.bmp to ar51.bmp: the first digit is the place in arrow_shapes, the
    // second is 1 for the lit picture. Shapes 2 and 3 are each used twice under different numbers.
    for (int direction = 0; direction < 6; ++direction) {
        for (int lit = 0; lit < 2; ++lit)
            pictures.emplace_back(numbered_name("ar%d%d.bmp", direction, lit),
                arrow(arrow_shapes[direction], lit != 0 ? line_green : grey));
    }
    // Each row takes two consecutive numbers, plain then lit: row 0 gives imenu0 and imenu1, row 5
    // gives imenu10 and imenu11. The order of screen_menu_rows thus fixes the file names, and a
    // row inserted in the middle would shift those after it.
    for (size_t row = 0; row < screen_menu_rows.size(); ++row) {
        for (int lit = 0; lit < 2; ++lit)
            pictures.emplace_back(numbered_name("imenu%d.bmp", static_cast<int>(row) * 2 + lit),
                screen_menu(screen_menu_rows[row], lit != 0));
    }
    // The arguments are right, then bottom, whereas the file names put top or bottom first: "tr"
    // is (true, false) and "bl" is (false, true).
    pictures.emplace_back("menu-tl.bmp", list_corner(false, false));
    pictures.emplace_back("menu-tr.bmp", list_corner(true, false));
    pictures.emplace_back("menu-bl.bmp", list_corner(false, true));
    pictures.emplace_back("menu-br.bmp", list_corner(true, true));
    pictures.emplace_back("exit.bmp", captioned_panel(420, 180, "EXIT GAME?", 50, 3));
    pictures.emplace_back("srb01.bmp", captioned_panel(100, 40, "YES", 20, 2));
    pictures.emplace_back("srb11.bmp", captioned_panel(100, 40, "NO", 20, 2));
    return save_all(folder, pictures);
}
