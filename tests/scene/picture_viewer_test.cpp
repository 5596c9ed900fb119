// The picture viewer and the galaxy map on a fake renderer: page and scroll limits by key, the
// keys pressed before a viewer opens, the page file names, and what one frame of each draws.
#include "scene/picture_viewer.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "draw/bitmap_cache.h"
#include "draw/fake_gfx.h"

namespace {

// Keys for the viewer loop: each read takes the next one; the page shown at each read is kept.
std::deque<int> viewer_keys;
std::vector<int> viewer_pages_at_read;

int scripted_viewer_key()
{
    viewer_pages_at_read.push_back(picture_page);
    if (viewer_keys.empty())
        return 0;
    const int code = viewer_keys.front();
    viewer_keys.pop_front();
    return code;
}

// Each viewer frame clears the screen once.
class PictureViewerTest : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        gfx.loadedWidth = 1000;
        gfx.loadedHeight = 768;
        picture_viewer_read_key = scripted_viewer_key;
        viewer_keys.clear();
        viewer_pages_at_read.clear();
        galaxy_scroll_x = 0;
        galaxy_scroll_y = 0;
    }

    void TearDown() override
    {
        picture_viewer_open = 0;
        galaxy_map_open = 0;
        DrawTest::TearDown();
        picture_page_bitmap = nullptr;
        galaxy_map_bitmap = nullptr;
        picture_viewer_read_key = nullptr;
    }

    // Opens the viewer on count pages without running its loop.
    static void openPages(int count)
    {
        picture_page = 1;
        picture_page_count = count;
        picture_viewer_open = 1;
    }
};

TEST_F(PictureViewerTest, PageKeysStayWithinTheSetAndClosingStartsOverAtPageOne)
{
    const struct {
        const char* what;
        std::vector<int> keys;
        int page;
        bool open;
    } cases[] = {
        {"up on page 1", {72}, 1, true},
        {"down twice", {80, 80}, 3, true},
        {"down past the last page", {80, 80, 80, 80}, 3, true},
        {"down then up", {80, 80, 72}, 2, true},
        {"other keys do nothing", {80, 34, 77, 1}, 2, true},
        {"H closes", {80, 35}, 1, false},
        {"Shift+H closes", {80, 80, 135}, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openPages(3);
        for (const int key : c.keys)
            picture_viewer_key(key);
        EXPECT_EQ(picture_page, c.page);
        EXPECT_EQ(picture_viewer_open != 0, c.open);
    }
}

TEST_F(PictureViewerTest, EachPageLoadsItsPictureAndClosingFreesIt)
{
    // The second down finds no next page and reloads the last.
    viewer_keys = {0, 80, 80, 35};
    picture_pages_show("game_manual_", ".jpg", 2, 768);
    EXPECT_EQ(picture_page_bitmap, nullptr);
    EXPECT_EQ(gfx.loads, (std::vector<std::string>{"game_manual_01.jpg", "game_manual_02.jpg", "game_manual_02.jpg"}));
    EXPECT_EQ(gfx.released, (std::vector<int>{40, 40, 40}));
    for (const auto& [page, file] : {std::pair{7, "game_manual_07.jpg"}, {100, "game_manual_100.jpg"}})
        EXPECT_EQ(picture_page_file(page), file);
}

TEST_F(PictureViewerTest, KeysPressedBeforeOpeningAreDiscarded)
{
    // The two downs and the 0 that ends them were pending when the viewer opened.
    viewer_keys = {80, 80, 0, 80, 0, 80, 135};
    picture_pages_show("game_keys_", ".png", 6, 768);
    EXPECT_EQ(picture_viewer_open, 0);
    EXPECT_EQ(picture_page, 1);
    // Three reads discard, then one per frame: page 1, 2 (a pass without a key), 2, 3.
    EXPECT_EQ(viewer_pages_at_read, (std::vector<int>{1, 1, 1, 1, 2, 2, 3}));
    EXPECT_EQ(gfx.clears.size(), 4u);
    EXPECT_EQ(gfx.loads.front(), "game_keys_01.png");
}

TEST_F(PictureViewerTest, WithoutAKeyReaderAViewerShowsOneFrameAndCloses)
{
    picture_viewer_read_key = nullptr;
    picture_pages_show("game_keys_", ".png", 6, 768);
    galaxy_map_show();
    EXPECT_EQ(picture_viewer_open, 0);
    EXPECT_EQ(galaxy_map_open, 0);
    EXPECT_EQ(gfx.clears.size(), 2u);
}

TEST_F(PictureViewerTest, APageIsCentredWithTheHelpLineAboveIt)
{
    const struct {
        const char* what;
        int height;
        bool missing;
        uint32_t help;
    } cases[] = {
        {"a page of the set's height", 768, false, 15},
        {"a full-height page takes dark text", 1024, false, 0},
        {"a page that cannot be loaded", 768, true, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gfx.draws.clear();
        gfx.texts.clear();
        gfx.clears.clear();
        gfx.loadedHeight = c.height;
        gfx.missingTexture = c.missing;
        viewer_keys = {0, 35};
        picture_pages_show("game_keys_", ".png", 6, 700);
        EXPECT_EQ(gfx.clears.size(), 1u);
        ASSERT_FALSE(gfx.texts.empty());
        const draw_test::TextCall& help = gfx.texts.back();
        EXPECT_EQ(help.text, "PRESS UP AND DOWN TO CHANGE PAGES; PRESS H TO QUIT");
        EXPECT_EQ(help.x, 512);
        EXPECT_EQ(help.y, 16);
        // Palette colour 0 is drawn without the shadow that every other colour gets.
        EXPECT_EQ(gfx.texts.size(), c.help == 0 ? 1u : 2u);
        if (c.missing) {
            EXPECT_TRUE(gfx.draws.empty());
            continue;
        }
        ASSERT_EQ(gfx.draws.size(), 1u);
        const draw_test::Draw& page = gfx.draws[0];
        EXPECT_EQ(page.texture, 40);
        const draw_test::Draw::Bounds covered = page.screenBounds();
        // 1000 pixels wide on a 1024 screen, in the 700 rows about the middle.
        EXPECT_FLOAT_EQ(covered.left, 12.0f);
        EXPECT_FLOAT_EQ(covered.right, 1012.0f);
        EXPECT_FLOAT_EQ(covered.top, 34.0f);
        EXPECT_FLOAT_EQ(covered.bottom, 734.0f);
    }
}

TEST_F(PictureViewerTest, TheMapScrollsByEightUntilItPassesTheEdgeByEight)
{
    const struct {
        const char* what;
        int key;
        int presses;
        int x;
        int y;
    } cases[] = {
        {"up at the top", 72, 3, 0, 0},
        {"left at the left edge", 75, 3, 0, 0},
        {"down to the bottom", 80, 400, 0, 1288},
        {"right to the right edge", 77, 400, 1032, 0},
        {"down a little", 80, 2, 0, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        galaxy_scroll_x = 0;
        galaxy_scroll_y = 0;
        galaxy_map_open = 1;
        for (int i = 0; i < c.presses; ++i)
            galaxy_map_key(c.key);
        EXPECT_EQ(galaxy_scroll_x, c.x);
        EXPECT_EQ(galaxy_scroll_y, c.y);
        EXPECT_EQ(galaxy_map_open, 1);
    }
    // H closes only the picture viewer; G closes the map.
    galaxy_map_key(35);
    EXPECT_EQ(galaxy_map_open, 1);
    galaxy_map_key(34);
    EXPECT_EQ(galaxy_map_open, 0);
}

TEST_F(PictureViewerTest, TheMapIsLoadedOnceAndDrawnAtItsScrollPosition)
{
    galaxy_scroll_x = 16;
    galaxy_scroll_y = 40;
    viewer_keys = {0, 80, 34, 0, 34};
    galaxy_map_show();
    galaxy_map_show();
    EXPECT_EQ(gfx.loads, std::vector<std::string>{"GAME_GALAXY_MAP.JPG"});
    // The scroll position is kept between openings.
    EXPECT_EQ(galaxy_scroll_y, 48);
    ASSERT_EQ(gfx.draws.size(), 3u);
    const GfxVertexTM corner = gfx.draws.back().vertex<GfxVertexTM>(0);
    EXPECT_FLOAT_EQ(corner.x, -16.0f);
    EXPECT_FLOAT_EQ(corner.y, -48.0f);
    EXPECT_EQ(gfx.texts.back().text, "PRESS ARROW KEYS TO SCROLL MAP; PRESS G TO QUIT");
}

}  // namespace
