// The hover highlight of the pages' buttons: lighting another button first puts the page back over
// the old one and its rim; the same button twice, or a forgotten highlight, restores nothing.
#include <gtest/gtest.h>

#include <vector>

#include "computers/screen_frame.h"
#include "tests/frontend/ui_fixture.h"

namespace {

class HoverHighlightTest : public frontend_test::UiTest {
protected:
    HoverHighlightTest()
    {
        saved_ = screen_bitmap;
        screen_bitmap = {768, 1024, page_texture, 0};
        set_hover_region(nullptr);
    }
    ~HoverHighlightTest() override
    {
        set_hover_region(nullptr);
        screen_bitmap = saved_;
    }

    // The page's background put back: blits from the page picture onto the same place.
    std::vector<frontend_test::Blit> restores() const { return gfx.blitsFrom(page_texture); }

    static constexpr int page_texture = 7;
    ui_bitmap saved_{};
};

TEST_F(HoverHighlightTest, MovingOnRestoresTheOldButtonOnceAndForgettingRestoresNothing)
{
    const ui_hotspot start = {.top = 686, .left = 84, .bottom = 732, .right = 211, .command = 200};
    const ui_hotspot list = {.top = 686, .left = 223, .bottom = 732, .right = 351, .command = 11};

    EXPECT_EQ(set_hover_region(&start), 200);
    EXPECT_EQ(set_hover_region(&start), 200);
    EXPECT_TRUE(restores().empty());

    EXPECT_EQ(set_hover_region(&list), 11);
    const std::vector<frontend_test::Blit> back = restores();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].x, 83);
    EXPECT_EQ(back[0].y, 685);
    EXPECT_EQ(back[0].width, 129);
    EXPECT_EQ(back[0].height, 48);

    EXPECT_EQ(set_hover_region(nullptr), -1);
    EXPECT_EQ(set_hover_region(&start), 200);
    EXPECT_EQ(restores().size(), 1u);
}

}  // namespace
