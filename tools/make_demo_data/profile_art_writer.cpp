#include "tools/make_demo_data/profile_art_writer.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tools/make_demo_data/canvas.h"
#include "tools/make_demo_data/numbered_name.h"

namespace {

namespace fs = std::filesystem;

constexpr int profile_page_width = 1024;
constexpr int profile_page_height = 768;
const uint32_t profile_green = rgb(85, 255, 85);
const uint32_t profile_panel = rgb(12, 60, 44);
const uint32_t profile_lit = rgb(30, 110, 70);
const uint32_t profile_grey = rgb(170, 170, 170);
const uint32_t profile_dim = rgb(60, 60, 60);

using Pictures = std::vector<std::pair<std::string, Canvas>>;

// A page title over black (drawn keyed), clear of the screen-menu strip.
Canvas profile_title(const char* caption)
{
    Canvas canvas(profile_page_width, profile_page_height);
    draw_label(canvas, caption, 320, 60, 4, profile_green);
    return canvas;
}

Canvas profile_panel_picture(int width, int height, const char* caption, int caption_y, uint32_t fill, uint32_t text)
{
    Canvas canvas(width, height);
    fill_box(canvas, 0, 0, width - 1, height - 1, fill);
    draw_frame(canvas, 0, 0, width - 1, height - 1, profile_green);
    draw_label(canvas, caption, width / 2, caption_y, 2, text);
    return canvas;
}

// A scenario description's title with its two tabs along the bottom: the start of the chosen
// scenario and the way back to the list, where the page's hot spots lie.
Canvas scenario_description_title(const char* caption, const char* start)
{
    struct Tab {
        const char* caption;
        int x0;
        int x1;
    };
    const Tab tabs[] = {{start, 84, 211}, {"SCENARIOS", 223, 351}};
    Canvas canvas = profile_title(caption);
    for (const Tab& tab : tabs) {
        fill_box(canvas, tab.x0, 686, tab.x1, 732, profile_panel);
        draw_frame(canvas, tab.x0, 686, tab.x1, 732, profile_green);
        draw_label(canvas, tab.caption, (tab.x0 + tab.x1) / 2, 709, 2, profile_green);
    }
    return canvas;
}

void add_titles(Pictures& pictures)
{
    const std::pair<const char*, const char*> titles[] = {{"srs0.bmp", "LOAD PROFILE"}, {"srs1.bmp", "SAVE GAME"},
        {"srs3.bmp", "NEW PROFILE"}, {"ros-on.bmp", "ROSTER"}, {"mis-back.bmp", "MISCON"},
        {"ia-back.bmp", "INSTANT ACTION"}};
    for (const auto& [name, caption] : titles)
        pictures.emplace_back(name, profile_title(caption));
    pictures.emplace_back("mis-on.bmp", scenario_description_title("MISCON", "ACCEPT"));
    pictures.emplace_back("ia-on.bmp", scenario_description_title("INSTANT ACTION", "LAUNCH"));
}

// The bottom buttons by kind (create, exit, delete, load), inactive and active.
void add_buttons(Pictures& pictures)
{
    const char* const kinds[4] = {"CREATE", "EXIT", "DELETE", "LOAD"};
    for (int kind = 0; kind < 4; ++kind) {
        // srb01 and srb11 are the YES and NO of the exit confirmation.
        if (kind > 1)
            pictures.emplace_back(numbered_name("srb%d%d.bmp", kind, 1),
                profile_panel_picture(100, 40, kinds[kind], 20, profile_panel, profile_green));
        pictures.emplace_back(numbered_name("srb%d%d.bmp", kind, 0),
            profile_panel_picture(100, 40, kinds[kind], 20, profile_panel, profile_dim));
    }
    pictures.emplace_back("srb10.bmp", profile_panel_picture(128, 46, "BACK", 23, profile_panel, profile_green));
    pictures.emplace_back("srb50.bmp", profile_panel_picture(100, 40, "ASSET", 20, profile_panel, profile_green));
    pictures.emplace_back("srb60.bmp", profile_panel_picture(100, 40, "CAREER", 20, profile_panel, profile_green));
    pictures.emplace_back("srb70.bmp", profile_panel_picture(100, 40, "GEAR", 20, profile_panel, profile_green));
    pictures.emplace_back("blnkbut.bmp", profile_panel_picture(420, 36, "", 18, profile_panel, profile_green));
    pictures.emplace_back("prompt.bmp", profile_panel_picture(360, 160, "ARE YOU SURE?", 40, profile_panel, profile_green));
    pictures.emplace_back("ros-sa.bmp", profile_panel_picture(460, 190, "SAVE GAME AS", 40, profile_panel, profile_green));
}

// ROSTER and TACTICAL draw a category's picture at x 436: it ends before the SCREENS strip at 628.
void add_roster_pages(Pictures& pictures)
{
    const char* const pages[9] = {"STATISTICS", "OFFICERS", "PILOTS", "SYS ENGINEERS", "FLT ENGINEERS", "MEDICS",
        "MARINES", "GUESTS", "PRISONERS"};
    for (int page = 0; page < 9; ++page) {
        for (int lit = 0; lit < 2; ++lit)
            pictures.emplace_back(numbered_name("ros%d%d.bmp", page, lit),
                profile_panel_picture(184, 28, pages[page], 14, lit != 0 ? profile_lit : profile_panel, profile_green));
    }
}

// A craft's picture: LOGISTIX stretches it over its place at (48, 48), 583 x 438, and draws the
// craft's name over its top ten rows, the system list from x 615 and the repair panel from (555,
// 475). The panel keeps clear of them, with a notch at the bottom right, and the rest is black,
// the key, so that those show through.
Canvas craft_picture(const char* caption)
{
    constexpr int width = 300;
    constexpr int height = 200;
    constexpr int top = 6;
    constexpr int right = 285;
    constexpr int notch_left = 250;
    constexpr int notch_top = 180;
    Canvas canvas(width, height);
    fill_box(canvas, 0, top, right, notch_top - 1, profile_panel);
    fill_box(canvas, 0, notch_top, notch_left - 1, height - 1, profile_panel);
    draw_frame(canvas, 0, top, right, top, profile_green);
    draw_frame(canvas, 0, top, 0, height - 1, profile_green);
    draw_frame(canvas, 0, height - 1, notch_left - 1, height - 1, profile_green);
    draw_frame(canvas, right, top, right, notch_top - 1, profile_green);
    draw_frame(canvas, notch_left - 1, notch_top - 1, right, notch_top - 1, profile_green);
    draw_frame(canvas, notch_left - 1, notch_top - 1, notch_left - 1, height - 1, profile_green);
    draw_label(canvas, caption, right / 2, (top + height) / 2, 2, profile_grey);
    return canvas;
}

// Career pictures of the demo careers and the demo craft's pictures.
void add_portraits(Pictures& pictures)
{
    const char* const careers[] = {"career_plt.bmp", "career_mim.bmp", "career_mcmdr_TERRAN.bmp",
        "career_fcmdr_TERRAN.bmp", "mcmdr_TERRAN.bmp", "fcmdr_TERRAN.bmp"};
    for (const char* name : careers) {
        std::string caption = name;
        caption.resize(caption.size() - 4);
        pictures.emplace_back(name, profile_panel_picture(300, 200, caption.c_str(), 100, profile_panel, profile_grey));
    }
    const char* const craft[] = {"INTERCEPTOR", "BOMBER", "CRUISER", "ICMK2", "ATV"};
    for (const char* name : craft)
        pictures.emplace_back(std::string(name) + ".bmp", craft_picture(name));
}

}  // namespace

bool write_profile_art(const DemoDataDirs& dirs)
{
    const fs::path folder = dirs.out / "data" / "interface";
    std::error_code error;
    fs::create_directories(folder, error);
    Pictures pictures;
    add_titles(pictures);
    add_buttons(pictures);
    add_roster_pages(pictures);
    add_portraits(pictures);
    for (const auto& [name, canvas] : pictures) {
        if (!save_bmp(canvas, folder / name))
            return false;
    }
    return true;
}
