// The command craft's hot-button bar drawn through the 2-D layer on the OpenGL device and read
// back: the shield button under the resting pointer lights up and its tool-tip box shows beside
// the pointer; a click opens the shield menu beside the button.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/text_table.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "menus/hotbar.h"
#include "menus/menu_hints.h"
#include "menus/popup_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "platform/gpu/device_types.h"
#include "ship/gamer.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "support/effect_files.h"
#include "support/gl_renderer.h"
#include "support/menu_frames.h"
#include "support/temp_dir.h"
#include "world/command_state.h"

namespace {

namespace gpu = platform::gpu;

constexpr int bar_pixels_width = 640;
constexpr int bar_pixels_height = 480;
constexpr uint32_t bar_pixels_black = 0xff000000;
constexpr uint32_t bar_pixels_highlight = 0xff007f00;
// The shield button of the command craft's table: x 1-55, y 148-160.
constexpr int bar_pixels_shield_x = 20;
constexpr int bar_pixels_shield_y = 154;
constexpr int bar_pixels_shield_right = 55;
constexpr int bar_pixels_shield_bottom = 160;

class HotbarPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        texts_.write("LANGUAGE.LNG", "MENU_SHIELD_SET Shields|Off|Quarter|Half|Three quarters|Full\n");
        ASSERT_EQ(text_table_load_file((texts_.path() / "LANGUAGE.LNG").c_str()), 0);
        // Text is drawn through the blit effect, read from the working directory.
        texts_.write("shaders/blit.fx", test_support::demo_effect_file("blit.fx"));
        working_dir_ = std::make_unique<test_support::ScopedWorkingDir>(texts_.path());
        gl = std::make_unique<test_support::GlRenderer>(bar_pixels_width, bar_pixels_height);
        ASSERT_TRUE(gl->ok()) << SDL_GetError();
        craft_slots_construct();
        craft_slots_init_controls();
        kit_.record->career = 0;
        kit_.record->gameMode = game_mode_campaign;
        player_craft = &craft_slots[0];
        // The shield menu offers its levels only while the shields have power.
        test_support::command_first_asset_class(
            *kit_.record, "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                          "    POWER\n    {\n        shield control, 10, 2;\n    }\n}\n");
        kit_.record->powerAllocation[0] = 2;
        hotbar_last_mouse_x = -1;
        hotbar_last_mouse_y = -1;
        hotbar_hint_row = nullptr;
        hud_set_canvas(nullptr);
    }
    void TearDown() override
    {
        menu_close_all();
        pause_count = 0;
        player_craft = nullptr;
        hotbar_hint_row = nullptr;
        craft_slots_free_controls();
        // The carrier's class would give a later test's HUD its shield gauges.
        asset_manager.parse("");
        text_table_free();
        gl.reset();
        working_dir_.reset();
    }

    // One flight frame's bar, menus and hint line over a cleared frame.
    std::vector<uint32_t> frame(int x, int y, bool down)
    {
        gl->gfx->beginScene();
        gl->gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, bar_pixels_black, 1.0f, 0);
        frames.frame(x, y, down);
        menu_hint_draw();
        hud_target().flush();
        gl->gfx->endScene();
        return gl->screen();
    }

    static uint32_t at(const std::vector<uint32_t>& image, int x, int y)
    {
        return image[static_cast<size_t>(y) * bar_pixels_width + static_cast<size_t>(x)];
    }

    // How many pixels of the rectangle show the colour.
    static int count(const std::vector<uint32_t>& image, int x1, int y1, int x2, int y2, uint32_t colour)
    {
        int found = 0;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x)
                found += at(image, x, y) == colour ? 1 : 0;
        }
        return found;
    }

    test_support::TempDir texts_;
    std::unique_ptr<test_support::ScopedWorkingDir> working_dir_;
    test_support::CrewRecordKit kit_;
    test_support::MenuFrames frames{bar_pixels_width, bar_pixels_height};
    std::unique_ptr<test_support::GlRenderer> gl;
};

TEST_F(HotbarPixelsTest, TheRestingPointerLightsTheShieldButtonShowsItsTipAndAClickOpensItsMenu)
{
    std::vector<uint32_t> image;
    // Half a second of rest at 10 ms a frame, and a little more.
    for (int i = 0; i < 52; ++i)
        image = frame(bar_pixels_shield_x, bar_pixels_shield_y, false);
    EXPECT_EQ(at(image, 5, bar_pixels_shield_y), bar_pixels_highlight) << std::hex << at(image, 5, bar_pixels_shield_y);
    EXPECT_EQ(at(image, bar_pixels_shield_right - 2, bar_pixels_shield_bottom - 2), bar_pixels_highlight);
    EXPECT_EQ(at(image, 200, 300), bar_pixels_black) << "nothing away from the bar";
    // The tip runs right from the pointer, its box ending at the pointer's height.
    const uint32_t tip_box = base_palette_argb(15);
    EXPECT_GT(count(image, bar_pixels_shield_x + 1, bar_pixels_shield_y - 12, bar_pixels_shield_x + 40,
                    bar_pixels_shield_y - 1, tip_box), 20)
        << "no tool-tip box beside the pointer";

    frame(bar_pixels_shield_x, bar_pixels_shield_y, true);
    image = frame(bar_pixels_shield_x, bar_pixels_shield_y, true);
    ASSERT_NE(open_menus, nullptr);
    EXPECT_EQ(open_menus->items[0].text, "SHIELDS");
    EXPECT_EQ(pause_count, 1u);
    // Beside the button towards the middle of the screen, level with its bottom edge.
    EXPECT_GE(open_menus->x1, bar_pixels_shield_right + 5);
    EXPECT_EQ(open_menus->y2, bar_pixels_shield_bottom);
    const int mid_x = (open_menus->x1 + open_menus->x2) / 2;
    const int mid_y = (open_menus->y1 + open_menus->y2) / 2;
    EXPECT_NE(at(image, mid_x, mid_y), bar_pixels_black) << "the menu is drawn where it was laid out";
    EXPECT_EQ(at(image, open_menus->x2 + 30, mid_y), bar_pixels_black);
}

}  // namespace
