// The main menu's hot spots, keys and multiplayer start, without a renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/working_dir.h"
#include "frontend/ui_host.h"
#include "shell/entry.h"
#include "shell/key_input.h"
#include "shell/main_menu.h"
#include "shell/window_proc.h"
#include "shell/window_size.h"
#include "ship/screens.h"
#include "support/temp_dir.h"

namespace {

class ScreenSize {
public:
    ScreenSize(int width, int height) : width_(screen_width), height_(screen_height)
    {
        screen_width = width;
        screen_height = height;
    }
    ~ScreenSize()
    {
        screen_width = width_;
        screen_height = height_;
    }

private:
    int width_;
    int height_;
};

TEST(HotSpotHitTest, RectanglesScaleOntoThePictureWithTruncation)
{
    struct Case {
        const HotSpotLayout* layout;
        int spot;
        int width;
        int height;
        int x;
        int y;
        int expected;
    };
    const Case cases[] = {
        // R at twice the reference: (16, 916)-(120, 954), edges included.
        {&hot_spots_4x3, 0, 1280, 960, 16, 916, 19},
        {&hot_spots_4x3, 0, 1280, 960, 120, 954, 19},
        {&hot_spots_4x3, 0, 1280, 960, 15, 916, 0},
        {&hot_spots_4x3, 0, 1280, 960, 121, 954, 0},
        {&hot_spots_4x3, 0, 1280, 960, 60, 955, 0},
        // 1.6 times: 12.8 -> 12, 732.8 -> 732, 763.2 -> 763.
        {&hot_spots_4x3, 0, 1024, 768, 12, 732, 19},
        {&hot_spots_4x3, 0, 1024, 768, 11, 740, 0},
        {&hot_spots_4x3, 0, 1024, 768, 50, 764, 0},
        // Q at the reference size.
        {&hot_spots_4x3, 7, 640, 480, 630, 477, 16},
        // Wide table at 1.5 times: (45, 1032)-(177, 1072).
        {&hot_spots_wide, 0, 1920, 1080, 45, 1032, 19},
        {&hot_spots_wide, 0, 1920, 1080, 177, 1072, 19},
        {&hot_spots_wide, 0, 1920, 1080, 178, 1050, 0},
        {&hot_spots_wide, 5, 1280, 720, 900, 700, 50},
        // On a taller screen the picture keeps its shape, 32 pixels down: (16, 948)-(120, 986).
        {&hot_spots_4x3, 0, 1280, 1024, 16, 948, 19},
        {&hot_spots_4x3, 0, 1280, 1024, 120, 986, 19},
        {&hot_spots_4x3, 0, 1280, 1024, 60, 947, 0},
        {&hot_spots_4x3, 0, 1280, 1024, 60, 987, 0},
        // On a wider one it is 160 pixels in from either side: (205, 1032)-(337, 1072).
        {&hot_spots_wide, 0, 2240, 1080, 205, 1032, 19},
        {&hot_spots_wide, 0, 2240, 1080, 204, 1050, 0},
    };
    for (const Case& c : cases) {
        const ScreenSize size(c.width, c.height);
        const HotSpot& spot = c.layout->spots[c.spot];
        EXPECT_EQ(hot_spot_hit(*c.layout, spot, c.x, c.y), c.expected)
            << "spot " << c.spot << " at " << c.x << "," << c.y << " on " << c.width << "x" << c.height;
    }
}

// The version text is drawn up and left from its corner; no point of its lowest row may fall on
// a choice. At the pictures' own sizes the corner is 16 in from the right and 40 up.
TEST(VersionTextTest, SitsAboveEveryChoiceAtAnyScreenSize)
{
    constexpr int text_width = 120;
    struct Case {
        const HotSpotLayout* layout;
        int width;
        int height;
        bool own_size;
    };
    const Case cases[] = {
        {&hot_spots_4x3, 1024, 768, true},
        {&hot_spots_4x3, 640, 480, false},
        {&hot_spots_4x3, 1280, 960, false},
        {&hot_spots_4x3, 1600, 1200, false},
        {&hot_spots_wide, 1280, 720, true},
        {&hot_spots_wide, 1280, 1024, false},
        {&hot_spots_4x3, 1280, 1024, false},
        {&hot_spots_wide, 1920, 1080, false},
    };
    for (const Case& c : cases) {
        const ScreenSize size(c.width, c.height);
        const ScreenPoint corner = main_menu_version_corner(*c.layout);
        if (c.own_size) {
            EXPECT_EQ(corner.x, c.width - 16) << c.width << "x" << c.height;
            EXPECT_EQ(corner.y, c.height - 40) << c.width << "x" << c.height;
        }
        for (const HotSpot& spot : c.layout->spots) {
            for (int x = corner.x - text_width; x <= corner.x; ++x)
                ASSERT_EQ(hot_spot_hit(*c.layout, spot, x, corner.y), 0)
                    << "spot " << spot.code << " under " << x << "," << corner.y << " on " << c.width << "x" << c.height;
        }
    }
}

TEST(HotSpotLayoutTest, NoRendererMeansTheFourByThreeTable)
{
    EXPECT_EQ(&current_hot_spots(), &hot_spots_4x3);
}

// The options key opens the configuration screen, which waits for the player: here the mouse
// rests pressed on its leave tab, so the screen closes at its first pass.
UiWindowState leave_tab_pressed()
{
    return {700, 709, 1, 0, 0, true};
}

class MainMenuKeyTest : public testing::Test {
protected:
    void SetUp() override
    {
        flush_command_keys();
        mouse_x = mouse_y = -1;
        new_game_is_roam = 7;
        working_dir = dir.path().string();
        ui_host.window_state = leave_tab_pressed;
    }
    void TearDown() override
    {
        ui_host = saved_ui_host_;
        flush_command_keys();
        working_dir.clear();
    }

    test_support::TempDir dir;
    const UiHost saved_ui_host_ = ui_host;
};

TEST_F(MainMenuKeyTest, KeysChooseWhateverModifiersAreHeld)
{
    struct Case {
        int code;
        int result;
        int roam;  // new_game_is_roam afterwards
        int return_to;
    };
    const Case cases[] = {
        {19, menu_profiles, 1, 20},  // R
        {119, menu_profiles, 1, 20},  // Shift+R
        {619, menu_profiles, 1, 20},  // Ctrl+Alt+R
        {46, menu_profiles, 0, 20},   // C
        {23, menu_instant_action, 7, 20},
        {123, menu_instant_action, 7, 20},
        {31, menu_resume, 7, 26},     // profile slots
        {38, menu_resume, 7, 20},     // resume without a player record
        {24, menu_again, 7, 20},      // options
        {1, menu_quit, 7, 20},        // Escape
        {16, menu_quit, 7, 20},       // Q
        {116, menu_quit, 7, 20},
        {18, menu_quit, 7, 20},       // E
        {50, menu_quit, 0, 20},       // multiplayer, not installed: the game quits anyway
    };
    for (const Case& c : cases) {
        new_game_is_roam = 7;
        // An unused key first: it is ignored and the menu goes on waiting.
        ASSERT_NE(push_command_key(30), 0);
        ASSERT_NE(push_command_key(c.code), 0);
        EXPECT_EQ(main_menu_loop(-1), c.result) << c.code;
        EXPECT_EQ(new_game_is_roam, c.roam) << c.code;
        EXPECT_EQ(return_screen, c.return_to) << c.code;
    }
}

TEST_F(MainMenuKeyTest, WholeMenuReturnsTheChoice)
{
    ASSERT_NE(push_command_key(116), 0);
    EXPECT_EQ(main_menu(), menu_quit);
}

TEST(MultiplayerTest, WindowedModeGivesSlashWFirst)
{
    EXPECT_EQ(multiplayer_arguments(true), (std::vector<std::string>{"/w", "/c", "/logchat"}));
    EXPECT_EQ(multiplayer_arguments(false), (std::vector<std::string>{"/c", "/logchat"}));
}

}  // namespace
