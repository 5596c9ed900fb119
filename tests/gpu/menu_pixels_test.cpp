// A chain of three popup menus drawn through the 2-D layer on the OpenGL device over a cleared
// frame and read back: the two collapsed boxes and the open list in their row colour with green
// outlines, the scroll bar's thumb in its fill with its bright border, and nothing elsewhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "menus/popup_menu.h"
#include "platform/gpu/device_types.h"
#include "support/gl_renderer.h"
#include "support/menu_frames.h"

namespace {

namespace gpu = platform::gpu;

constexpr int menu_pixels_width = 640;
constexpr int menu_pixels_height = 480;
constexpr uint32_t menu_pixels_black = 0xff000000;
constexpr uint32_t menu_pixels_green = 0xff00ff00;
constexpr uint32_t menu_pixels_thumb_fill = 0xff007f00;

std::string menu_pixels_list(int entries)
{
    std::string text = "Leaf|-";
    for (int i = 1; i <= entries; ++i)
        text += "|Entry " + std::to_string(i);
    return text;
}

// The green outline, also where the row's second translucent fill lies over it.
bool menu_pixels_outline(uint32_t pixel)
{
    return (pixel >> 8 & 0xff) >= 0x70 && (pixel >> 16 & 0xff) < 0x20 && (pixel & 0xff) < 0x20;
}

bool menu_pixels_near(uint32_t pixel, uint32_t wanted)
{
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>(pixel >> shift & 0xff) - static_cast<int>(wanted >> shift & 0xff)) > 8)
            return false;
    }
    return true;
}

// The row colour over black: palette colour 20 laid down at alpha 0xA0, then again at 0x8C.
uint32_t menu_pixels_row_colour()
{
    const uint32_t base = base_palette_argb(20);
    uint32_t out = 0xff000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const int c = static_cast<int>(base >> shift & 0xff);
        const int first = c * 0xA0 / 255;
        const int second = (c * 0x8C + first * (255 - 0x8C)) / 255;
        out |= static_cast<uint32_t>(second) << shift;
    }
    return out;
}

class MenuPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        gl = std::make_unique<test_support::GlRenderer>(menu_pixels_width, menu_pixels_height);
        ASSERT_TRUE(gl->ok()) << SDL_GetError();
        // The chain is opened through the recording canvas; the frame is drawn on the screen.
        Menu* const root = test_support::MenuFrames::open("Root|Open|Other", 100, 300);
        test_support::MenuFrames::sub_menu_text = "Middle|Open|Other";
        click(root->items[1]);
        test_support::MenuFrames::sub_menu_text = menu_pixels_list(60);
        click(root->child->items[1]);
        test_support::MenuFrames::sub_menu_text = "Sub|One|Two";
        ASSERT_NE(root->child->child, nullptr);
        frames.frame(630, 470, false);
        hud_set_canvas(nullptr);
    }

    // The chain would stay open for the next test, its menus over that test's frames.
    void TearDown() override { menu_close_all(); }

    void click(const MenuItem& item) { frames.click((item.x1 + item.x2) / 2, (item.y1 + item.y2) / 2); }

    std::vector<uint32_t> frame()
    {
        gl->gfx->beginScene();
        gl->gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, menu_pixels_black, 1.0f, 0);
        menu_draw(open_menus);
        hud_target().flush();
        gl->gfx->endScene();
        return gl->screen();
    }

    static uint32_t at(const std::vector<uint32_t>& image, int x, int y)
    {
        return image[static_cast<size_t>(y) * menu_pixels_width + static_cast<size_t>(x)];
    }

    // Whether the colour shows within a pixel of the point (lines may land either side of it).
    static bool around(const std::vector<uint32_t>& image, int x, int y, uint32_t wanted)
    {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const uint32_t pixel = at(image, x + dx, y + dy);
                if (wanted == menu_pixels_green ? menu_pixels_outline(pixel) : menu_pixels_near(pixel, wanted))
                    return true;
            }
        }
        return false;
    }

    test_support::MenuFrames frames{menu_pixels_width, menu_pixels_height};
    std::unique_ptr<test_support::GlRenderer> gl;
};

TEST_F(MenuPixelsTest, BoxesOutlinesAndTheThumbShowWhereTheLayoutPutsThem)
{
    const std::vector<uint32_t> image = frame();
    const Menu& root = *open_menus;
    const Menu& middle = *root.child;
    const Menu& leaf = *middle.child;
    ASSERT_EQ(root.collapsed, 1);
    ASSERT_EQ(middle.collapsed, 1);
    ASSERT_EQ(leaf.scrolling, 1);
    const uint32_t row = menu_pixels_row_colour();

    for (const Menu* box : {&root, &middle}) {
        const int mid_y = (box->cy1 + box->cy2) / 2;
        EXPECT_TRUE(menu_pixels_near(at(image, box->cx2 - 3, mid_y), row))
            << std::hex << at(image, box->cx2 - 3, mid_y) << " in a collapsed box, not " << row;
        EXPECT_TRUE(around(image, box->cx1, mid_y, menu_pixels_green)) << "no outline left of a box";
        EXPECT_TRUE(around(image, box->cx2, mid_y, menu_pixels_green)) << "no outline right of a box";
    }

    const MenuItem& entry = leaf.items[3];
    const int entry_y = (entry.y1 + entry.y2) / 2;
    EXPECT_TRUE(menu_pixels_near(at(image, leaf.bar_x1 - 4, entry_y), row))
        << std::hex << at(image, leaf.bar_x1 - 4, entry_y) << " in an entry row";
    EXPECT_TRUE(around(image, entry.x1, entry_y, menu_pixels_green)) << "no outline left of an entry";

    const int bar_x = (leaf.bar_x1 + leaf.bar_x2) / 2;
    EXPECT_TRUE(menu_pixels_near(at(image, bar_x, (leaf.thumb_y1 + leaf.thumb_y2) / 2), menu_pixels_thumb_fill))
        << std::hex << at(image, bar_x, (leaf.thumb_y1 + leaf.thumb_y2) / 2) << " in the thumb";
    EXPECT_TRUE(around(image, bar_x, leaf.thumb_y2, menu_pixels_green)) << "no bright border under the thumb";

    EXPECT_EQ(at(image, 5, 5), menu_pixels_black);
    EXPECT_EQ(at(image, menu_pixels_width - 5, menu_pixels_height - 5), menu_pixels_black);
}

}  // namespace
