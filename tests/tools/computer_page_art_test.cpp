// The ship-computer pages draw their texts, lists and panels over the demo pictures at fixed
// places: the pictures keep those places empty (black, the key), and a button's caption stands
// whole inside its button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "tools/demo_picture.h"

namespace {

using demo_art::DemoPicture;

// The screen menu's strip at the top right of every page (locbak.bmp), edges included.
constexpr int screens_left = 628;
constexpr int screens_top = 37;
constexpr int screens_right = 912;
constexpr int screens_bottom = 86;

// A place on the screen that a page draws on, edges included.
struct PagePlace {
    const char* what;
    int left;
    int top;
    int right;
    int bottom;
};

struct PicturePlace {
    const char* file;
    PagePlace place;
};

TEST(ComputerPageArt, PagePicturesKeepThePlacesTheirPagesDrawOnEmpty)
{
    if (!demo_art::interface_built())
        GTEST_SKIP() << "demo data not built";
    std::vector<PicturePlace> places = {
        {"lx-pow.bmp", {"the power levels' title, centred at (248, 48)", 160, 44, 336, 68}},
        {"lx-cra.bmp", {"the line of the craft's name over its picture", 48, 38, 630, 57}},
    };
    for (const char* title : {"tac-on.bmp", "tac-loa.bmp", "tac-lau.bmp", "tac-cre.bmp", "tac-med.bmp", "lx-on.bmp",
             "lx-on2.bmp", "lx-pow.bmp", "lx-car.bmp", "lx-cra.bmp", "com-log.bmp", "com-sta.bmp", "com-clr.bmp",
             "com-dead.bmp", "tra-trad.bmp", "tra-info.bmp", "navitron.bmp"})
        places.push_back({title, {"the SCREENS strip", screens_left, screens_top, screens_right, screens_bottom}});
    for (const auto& [file, place] : places) {
        SCOPED_TRACE(std::string(file) + ", " + place.what);
        const DemoPicture picture = demo_art::load_interface_picture(file);
        ASSERT_EQ(picture.width, 1024);
        ASSERT_EQ(picture.height, 768);
        EXPECT_EQ(demo_art::inked_pixels(picture, place.left, place.top, place.right, place.bottom), 0u);
    }
}

// LOGISTIX stretches a craft's picture, whatever its size, over 583 x 438 pixels at (48, 48) with
// a filter that blends each pixel with its neighbours.
struct CraftAxis {
    int place;
    int extent;
};
constexpr CraftAxis craft_across = {48, 583};
constexpr CraftAxis craft_down = {48, 438};

// The first and last of the picture's `size` pixels along the axis that can reach the screen's
// pixels `first` .. `last`, one more on each side for the filter.
int craft_source_first(const CraftAxis& axis, int first, int size)
{
    return std::max(0, (first - axis.place) * size / axis.extent - 1);
}

int craft_source_last(const CraftAxis& axis, int last, int size)
{
    return std::min(size - 1, (last - axis.place + 1) * size / axis.extent + 1);
}

// The craft pictures are named by the assets' models ("CRUISER.3D" shows "CRUISER.bmp").
std::set<std::string> craft_picture_names()
{
    std::ifstream assets(test_support::demo_data_dir() / "assets.ini");
    const std::string text((std::istreambuf_iterator<char>(assets)), std::istreambuf_iterator<char>());
    const std::regex model("([A-Za-z0-9_]+)\\.3D\\b");
    std::set<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), model), end; it != end; ++it)
        names.insert((*it)[1].str() + ".bmp");
    return names;
}

TEST(ComputerPageArt, CraftPicturesLeaveTheNameLineSystemListAndRepairPanelShowing)
{
    if (!demo_art::interface_built())
        GTEST_SKIP() << "demo data not built";
    const PagePlace places[] = {
        {"the craft's name line over the picture's top rows", 48, 48, 630, 57},
        {"the system list from x 615", 615, 80, 630, 485},
        {"the repair panel from (555, 475)", 555, 475, 630, 485},
    };
    size_t pictures = 0;
    for (const std::string& name : craft_picture_names()) {
        const DemoPicture picture = demo_art::load_interface_picture(name);
        if (picture.width == 0)
            continue;
        ++pictures;
        for (const PagePlace& place : places) {
            SCOPED_TRACE(name + ", " + place.what);
            EXPECT_EQ(demo_art::inked_pixels(picture, craft_source_first(craft_across, place.left, picture.width),
                          craft_source_first(craft_down, place.top, picture.height),
                          craft_source_last(craft_across, place.right, picture.width),
                          craft_source_last(craft_down, place.bottom, picture.height)),
                0u);
        }
    }
    EXPECT_GT(pictures, 0u) << "no craft picture named by assets.ini";
}

// The crew categories' pictures, normal and lit: ROSTER's page title and TACTICAL's crew
// category, both drawn at x 436.
std::vector<std::string> crew_category_pictures()
{
    std::vector<std::string> names;
    for (int page = 0; page < 9; ++page) {
        for (int lit = 0; lit < 2; ++lit)
            names.push_back("ros" + std::to_string(page) + std::to_string(lit) + ".bmp");
    }
    return names;
}

TEST(ComputerPageArt, CrewCategoryPicturesEndBeforeTheScreensStrip)
{
    if (!demo_art::interface_built())
        GTEST_SKIP() << "demo data not built";
    for (const std::string& name : crew_category_pictures()) {
        SCOPED_TRACE(name);
        const DemoPicture picture = demo_art::load_interface_picture(name);
        ASSERT_GT(picture.width, 0);
        EXPECT_LE(436 + picture.width, screens_left);
    }
}

// A button is framed and filled, its caption centred: the caption's ink keeps clear of the frame
// and its margins match, which a missing first or last letter would break.
TEST(ComputerPageArt, ButtonCaptionsStandWholeInsideTheirFrames)
{
    if (!demo_art::interface_built())
        GTEST_SKIP() << "demo data not built";
    std::vector<std::string> buttons = {"lxrb0.bmp", "lxrb1.bmp", "lxrb2.bmp", "lxrb3.bmp", "jetall0.bmp",
        "jetall1.bmp", "uldall0.bmp", "uldall1.bmp"};
    for (int action = 0; action < 5; ++action) {
        for (int lit = 0; lit < 2; ++lit)
            buttons.push_back("lxcbut" + std::to_string(action) + std::to_string(lit) + ".bmp");
    }
    for (const std::string& name : crew_category_pictures())
        buttons.push_back(name);
    for (const std::string& name : buttons) {
        SCOPED_TRACE(name);
        const DemoPicture button = demo_art::load_interface_picture(name);
        ASSERT_GT(button.width, 4);
        const uint32_t fill = button.at(1, 1);
        int first = button.width;
        int last = -1;
        for (int y = 1; y < button.height - 1; ++y) {
            for (int x = 1; x < button.width - 1; ++x) {
                if (button.at(x, y) != fill) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        ASSERT_GE(last, first) << "no caption";
        const int left_margin = first - 1;
        const int right_margin = button.width - 2 - last;
        EXPECT_GE(left_margin, 3);
        EXPECT_GE(right_margin, 3);
        EXPECT_LE(std::abs(left_margin - right_margin), 2);
    }
}

// TACTICAL's cargo and mounts panels draw a bay's bar 13 below its label, the next label 30 below;
// the bar's fill goes 4 below the frame's top, inside it.
TEST(ComputerPageArt, BayBarsFitBetweenTheirRowsOnTacticalsPanels)
{
    if (!demo_art::interface_built())
        GTEST_SKIP() << "demo data not built";
    const DemoPicture frame = demo_art::load_interface_picture("slider05.bmp");
    const DemoPicture fill = demo_art::load_interface_picture("slider06.bmp");
    ASSERT_GT(frame.height, 0);
    ASSERT_GT(fill.height, 0);
    int last_frame_row = -1;
    for (int y = 0; y < frame.height; ++y) {
        if (demo_art::inked_pixels(frame, 0, y, frame.width - 1, y) > 0)
            last_frame_row = y;
    }
    EXPECT_LT(13 + last_frame_row, 30) << "the frame runs into the next label";
    EXPECT_LT(4 + fill.height - 1, last_frame_row) << "the fill runs out of the frame";
}

}  // namespace
