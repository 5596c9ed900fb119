#include "tools/make_demo_data/trade_tactical_art_writer.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tools/make_demo_data/canvas.h"
#include "tools/make_demo_data/numbered_name.h"
#include "tools/make_demo_data/title_band.h"

namespace {

namespace fs = std::filesystem;

const uint32_t trade_green = rgb(85, 255, 85);
const uint32_t trade_grey = rgb(170, 170, 170);
const uint32_t trade_panel = rgb(12, 60, 44);
const uint32_t trade_lit_panel = rgb(30, 110, 70);
// Each computer's name has a colour of its own, so that a dumped frame shows which one is open.
const uint32_t tradcom_colour = rgb(255, 120, 200);
const uint32_t tactical_colour = rgb(200, 120, 255);

struct TabPlace {
    const char* caption;
    int left;
    int right;
};

const std::vector<TabPlace> tradcom_tabs = {{"TRADE", 84, 216}, {"PLANET", 218, 352}};
const std::vector<TabPlace> tactical_tabs = {
    {"CREW", 85, 171}, {"LAUNCH", 175, 261}, {"LOADOUT", 265, 352}, {"MEDICAL", 356, 442}};

// The tabs along the bottom; the current page's tab is lit.
Canvas tabbed_page(const std::vector<TabPlace>& tabs, const char* page, int top, int bottom)
{
    Canvas canvas(1024, 768);
    for (const TabPlace& tab : tabs) {
        const bool lit = page != nullptr && std::string(tab.caption) == page;
        fill_box(canvas, tab.left, top, tab.right, bottom, lit ? trade_lit_panel : trade_panel);
        draw_frame(canvas, tab.left, top, tab.right, bottom, trade_green);
        draw_label(canvas, tab.caption, (tab.left + tab.right) / 2, (top + bottom) / 2, 2, trade_green);
    }
    return canvas;
}

// TRADCOM's name at the top left with the page's name below it.
Canvas tradcom_title(const char* page)
{
    Canvas canvas = tabbed_page(tradcom_tabs, page, 684, 735);
    draw_label(canvas, "TRADCOM", 200, 40, 4, tradcom_colour);
    draw_label(canvas, page, 200, 70, 2, trade_grey);
    return canvas;
}

// TACTICAL's pages draw from y 24 at the left (the launch page's craft menu) and its loadout page
// the navigation bar over x 109 to 609 from y 36, so the names stand in the band above the SCREENS
// strip, from the strip's left edge.
constexpr int tactical_title_left = 628;

Canvas tactical_title(const char* page)
{
    Canvas canvas = tabbed_page(tactical_tabs, page, 688, 731);
    draw_title_band(canvas, tactical_title_left, "TACTICAL", tactical_colour, page, trade_grey);
    return canvas;
}

Canvas trade_button(int width, int height, const char* caption, bool lit, int scale = 2)
{
    Canvas canvas(width, height);
    fill_box(canvas, 0, 0, width - 1, height - 1, lit ? trade_lit_panel : trade_panel);
    draw_frame(canvas, 0, 0, width - 1, height - 1, lit ? trade_green : trade_grey);
    draw_label(canvas, caption, width / 2, height / 2, scale, lit ? rgb(255, 255, 0) : trade_grey);
    return canvas;
}

// A framed box with a message, its inside black so that the page shows through.
Canvas message_box(int width, int height, const char* line1, const char* line2)
{
    Canvas canvas(width, height);
    fill_box(canvas, 0, 0, width - 1, height - 1, rgb(40, 10, 10));
    draw_frame(canvas, 0, 0, width - 1, height - 1, rgb(255, 80, 80));
    draw_label(canvas, line1, width / 2, 50, 2, rgb(255, 80, 80));
    draw_label(canvas, line2, width / 2, 80, 2, trade_grey);
    return canvas;
}

// The navigation pictures are as high as the band from y 36 to the sub-pages below at y 75.
constexpr int navigation_height = 38;
// A sub-page picture is narrow enough that a craft's list of four, centred in the 500-pixel bar,
// clears the kind's 100-pixel section and the 60-pixel craft button at the bar's left.
constexpr int navigation_subpage_width = 52;

// The top bar of the loadout navigation: five sections for the transporter and the four kinds.
Canvas kind_bar()
{
    const char* const kinds[] = {"TP", "SHIP", "FC", "SC", "OC"};
    Canvas canvas(500, navigation_height);
    for (int i = 0; i < 5; ++i) {
        fill_box(canvas, i * 100 + 2, 2, i * 100 + 97, navigation_height - 3, trade_panel);
        draw_frame(canvas, i * 100 + 2, 2, i * 100 + 97, navigation_height - 3, trade_green);
        draw_label(canvas, kinds[i], i * 100 + 50, navigation_height / 2, 2, trade_green);
    }
    return canvas;
}

// The launch page's craft-kind menu: one row of 37 pixels per kind.
Canvas kind_menu(bool lit)
{
    const char* const kinds[] = {"FIGHTERS", "SHUTTLES", "VEHICLES"};
    Canvas canvas(160, 37 * 3);
    for (int k = 0; k < 3; ++k) {
        fill_box(canvas, 0, k * 37, 159, k * 37 + 35, lit ? trade_lit_panel : trade_panel);
        draw_frame(canvas, 0, k * 37, 159, k * 37 + 35, trade_green);
        draw_label(canvas, kinds[k], 80, k * 37 + 18, 2, lit ? rgb(255, 255, 0) : trade_green);
    }
    return canvas;
}

}  // namespace

bool write_trade_tactical_art(const DemoDataDirs& dirs)
{
    const fs::path folder = dirs.out / "data" / "interface";
    std::error_code error;
    fs::create_directories(folder, error);
    std::vector<std::pair<std::string, Canvas>> pictures;
    pictures.emplace_back("tra-trad.bmp", tradcom_title("TRADE"));
    pictures.emplace_back("tra-info.bmp", tradcom_title("PLANET"));
    const char* const row_buttons[] = {"BUY", "SELL", "HIRE"};
    for (int b = 0; b < 3; ++b) {
        for (int lit = 0; lit < 2; ++lit)
            pictures.emplace_back(numbered_name("tcbut%d%d.bmp", b, lit),
                trade_button(70, 22, row_buttons[b], lit != 0));
    }
    pictures.emplace_back("iibox.bmp", message_box(400, 200, "INSPECTION", "CONTRABAND CONFISCATED"));
    const std::pair<const char*, const char*> tactical_pages[] = {{"tac-on.bmp", nullptr}, {"tac-loa.bmp", "LOADOUT"},
        {"tac-lau.bmp", "LAUNCH"}, {"tac-cre.bmp", "CREW"}, {"tac-med.bmp", "MEDICAL"}};
    for (const auto& [file, page] : tactical_pages)
        pictures.emplace_back(file, tactical_title(page));
    const char* const subpages[] = {"WEAPONS", "PROBES", "MINES", "CREW", "CARGO", "DRONES"};
    for (int i = 0; i < 6; ++i)
        pictures.emplace_back(numbered_name("tlob%d.bmp", i),
            trade_button(navigation_subpage_width, navigation_height, subpages[i], false, 1));
    pictures.emplace_back("tlob6.bmp", kind_bar());
    for (int lit = 0; lit < 2; ++lit) {
        pictures.emplace_back(numbered_name("none%d.bmp", lit), trade_button(60, 40, "NONE", lit != 0));
        pictures.emplace_back(numbered_name("lamenu%d.bmp", lit), kind_menu(lit != 0));
        // JETTISON ALL is 142 pixels of letters.
        pictures.emplace_back(numbered_name("uldall%d.bmp", lit), trade_button(160, 26, "UNLOAD ALL", lit != 0));
        pictures.emplace_back(numbered_name("jetall%d.bmp", lit), trade_button(160, 26, "JETTISON ALL", lit != 0));
    }
    const char* const treatments[] = {"HEAL", "CLONE", "RELEASE", "CURE"};
    for (int t = 0; t < 4; ++t) {
        for (int lit = 0; lit < 2; ++lit)
            pictures.emplace_back(numbered_name("tmb%d%d.bmp", t, lit), trade_button(100, 26, treatments[t], lit != 0));
    }
    for (const auto& [name, canvas] : pictures) {
        if (!save_bmp(canvas, folder / name))
            return false;
    }
    return true;
}
