#include "tools/make_demo_data/computer_art_writer.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tools/make_demo_data/canvas.h"
#include "tools/make_demo_data/numbered_name.h"
#include "tools/make_demo_data/title_band.h"

namespace {

namespace fs = std::filesystem;

constexpr int computer_page_width = 1024;
constexpr int computer_page_height = 768;
const uint32_t computer_green = rgb(85, 255, 85);
const uint32_t computer_grey = rgb(170, 170, 170);
const uint32_t computer_panel = rgb(12, 60, 44);
const uint32_t computer_lit_panel = rgb(30, 110, 70);
// The bars' fill and each computer's name have colours of their own, so that a dumped frame shows
// which computer is open and how far a bar is filled.
const uint32_t slider_fill_colour = rgb(0, 200, 255);
const uint32_t logistix_colour = rgb(85, 255, 85);
const uint32_t navitron_colour = rgb(255, 200, 0);
const uint32_t commlink_colour = rgb(85, 255, 255);

struct ButtonPlace {
    const char* caption;
    int left;
    int right;
};

// A page's menu buttons along the bottom (686 to 731), over the key.
Canvas menu_page(const std::vector<ButtonPlace>& buttons)
{
    Canvas canvas(computer_page_width, computer_page_height);
    for (const ButtonPlace& button : buttons) {
        fill_box(canvas, button.left, 686, button.right, 731, computer_panel);
        draw_frame(canvas, button.left, 686, button.right, 731, computer_green);
        draw_label(canvas, button.caption, (button.left + button.right) / 2, 709, 2, computer_green);
    }
    return canvas;
}

// A page title: the computer's name at the top left and the page's name below it.
Canvas computer_title(const char* name, uint32_t name_colour, const char* page, const std::vector<ButtonPlace>& buttons)
{
    Canvas canvas = menu_page(buttons);
    draw_label(canvas, name, 200, 40, 4, name_colour);
    if (page != nullptr)
        draw_label(canvas, page, 200, 70, 2, computer_grey);
    return canvas;
}

const std::vector<ButtonPlace> logistix_buttons = {{"CRAFT", 84, 211}, {"CARGO", 224, 351}, {"POWER", 363, 490}};
// LOGISTIX's pages draw from y 38 down at the left (the power table's title at y 48, the craft's
// name over its picture), so its names stand in the band above.
Canvas logistix_title(const char* page)
{
    Canvas canvas = menu_page(logistix_buttons);
    draw_title_band(canvas, 48, "LOGISTIX", logistix_colour, page, computer_grey);
    return canvas;
}

const std::vector<ButtonPlace> commlink_buttons = {{"LOG", 84, 211}, {"STATUS", 223, 350}, {"CLEAR", 363, 489}};

Canvas button(int width, int height, const char* caption, bool lit)
{
    Canvas canvas(width, height);
    fill_box(canvas, 0, 0, width - 1, height - 1, lit ? computer_lit_panel : computer_panel);
    draw_frame(canvas, 0, 0, width - 1, height - 1, computer_green);
    draw_label(canvas, caption, width / 2, height / 2, 2, lit ? rgb(255, 255, 0) : computer_green);
    return canvas;
}

// A bar's frame (black inside, the key) and its fill.
Canvas slider_frame(int width, int height)
{
    Canvas canvas(width, height);
    draw_frame(canvas, 11, 2, width - 1, height - 3, computer_grey);
    return canvas;
}

Canvas slider_fill(int width, int height)
{
    Canvas canvas(width, height);
    fill_box(canvas, 0, 0, width - 1, height - 1, slider_fill_colour);
    return canvas;
}

// The navigation computer's frame around the map window (96 to 655, 32 to 975).
Canvas navitron_title()
{
    Canvas canvas = computer_title("NAVITRON", navitron_colour, nullptr, {});
    draw_frame(canvas, 30, 94, 977, 657, computer_green);
    return canvas;
}

struct ChartPlanet {
    std::string name;
    int x;
    int y;
};

// The planets of the demo chart: "." lines, the name in columns 1-9, the map position in
// columns 55 and 60.
std::vector<ChartPlanet> chart_planets(const fs::path& chart)
{
    std::vector<ChartPlanet> planets;
    std::ifstream in(chart);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 60 || line[0] != '.')
            continue;
        std::string name = line.substr(1, 9);
        name.erase(name.find_last_not_of(' ') + 1);
        planets.push_back({name, std::stoi(line.substr(55, 5)), std::stoi(line.substr(60))});
    }
    return planets;
}

Canvas galaxy(const std::vector<ChartPlanet>& planets)
{
    Canvas canvas(2048, 1024);
    std::mt19937 random(944);
    std::uniform_int_distribution<int> across(0, canvas.width - 1);
    std::uniform_int_distribution<int> down(0, canvas.height - 1);
    for (int star = 0; star < 4000; ++star)
        canvas.set(across(random), down(random), rgb(150, 150, 190));
    for (const ChartPlanet& planet : planets) {
        for (int dy = -6; dy <= 6; ++dy) {
            for (int dx = -6; dx <= 6; ++dx) {
                if (dx * dx + dy * dy <= 36)
                    canvas.set(planet.x + dx, planet.y + dy, rgb(90, 160, 255));
            }
        }
        std::string upper = planet.name;
        for (char& c : upper)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        draw_label(canvas, upper, planet.x, planet.y + 20, 2, computer_grey);
    }
    return canvas;
}

}  // namespace

bool write_computer_art(const DemoDataDirs& dirs)
{
    const fs::path folder = dirs.out / "data" / "interface";
    std::error_code error;
    fs::create_directories(folder, error);
    std::vector<std::pair<std::string, Canvas>> pictures;
    pictures.emplace_back("lx-on.bmp", logistix_title(nullptr));
    pictures.emplace_back("lx-on2.bmp", logistix_title("CRAFT"));
    pictures.emplace_back("lx-pow.bmp", logistix_title("POWER"));
    pictures.emplace_back("lx-car.bmp", logistix_title("CARGO"));
    pictures.emplace_back("lx-cra.bmp", logistix_title("CRAFT AND SYSTEMS"));
    pictures.emplace_back("lxcrb0.bmp", button(127, 45, "SERVICE", false));
    pictures.emplace_back("lxcrb1.bmp", button(127, 45, "LOADOUT", true));
    for (int craft = 1; craft <= 16; ++craft) {
        for (int lit = 0; lit < 2; ++lit)
            pictures.emplace_back(numbered_name("crabut%02d%d.bmp", craft, lit),
                button(60, 40, std::to_string(craft).c_str(), lit != 0));
    }
    for (int category = 1; category <= 8; ++category) {
        for (int lit = 0; lit < 2; ++lit)
            pictures.emplace_back(numbered_name("lxbut%d%d.bmp", category, lit),
                button(200, 24, numbered_name("ITEMS %d", category).c_str(), lit != 0));
    }
    const char* const pod_buttons[] = {"POD", "ALL", "JETTISON", "RETURN"};
    for (int i = 0; i < 4; ++i)
        pictures.emplace_back(numbered_name("lxrb%d.bmp", i), button(120, 26, pod_buttons[i], false));
    for (int deck = 1; deck <= 4; ++deck)
        pictures.emplace_back(numbered_name("lx-deck%d.bmp", deck),
            button(60, 40, numbered_name("D%d", deck).c_str(), true));
    // REPLACE UNIT is 142 pixels of letters.
    const char* const repair_actions[] = {"REPLACE UNIT", "REPAIR", "UPGRADE", "BUY UNIT", "REPAIR NOW"};
    for (int action = 0; action < 5; ++action) {
        for (int lit = 0; lit < 2; ++lit)
            pictures.emplace_back(numbered_name("lxcbut%d%d.bmp", action, lit),
                button(160, 22, repair_actions[action], lit != 0));
    }
    pictures.emplace_back("lx-but.bmp", button(248, 40, "SHIP FC SC OC", false));
    // The power page's bar ends before its value column at x 900; the cargo page's has more room.
    pictures.emplace_back("slider01.bmp", slider_frame(90, 24));
    pictures.emplace_back("slider02.bmp", slider_fill(70, 16));
    // TACTICAL's bay bars stand 13 below their labels, with the next label 30 below.
    pictures.emplace_back("slider05.bmp", slider_frame(130, 19));
    pictures.emplace_back("slider06.bmp", slider_fill(104, 11));
    pictures.emplace_back("navitron.bmp", navitron_title());
    pictures.emplace_back("galaxy.bmp", galaxy(chart_planets(dirs.source / "defs" / "navchart.ini")));
    pictures.emplace_back("com-log.bmp", computer_title("COMMLINK", commlink_colour, "CAPTAIN'S LOG", commlink_buttons));
    pictures.emplace_back("com-sta.bmp", computer_title("COMMLINK", commlink_colour, "STATUS", commlink_buttons));
    pictures.emplace_back("com-clr.bmp", computer_title("COMMLINK", commlink_colour, "CLEAR LOG", commlink_buttons));
    pictures.emplace_back("com-dead.bmp", computer_title("COMMLINK", commlink_colour, "MESSAGE", {{"RETURN", 85, 211}}));
    for (const auto& [name, canvas] : pictures) {
        if (!save_bmp(canvas, folder / name))
            return false;
    }
    return true;
}
