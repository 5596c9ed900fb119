/*
 * Checks the 2D shape, marker, circle, image, world-line and screenshot routines by what they hand
 * to the recording gfx object. Tests call a routine and turn the recorded draws back into pixels:
 * line lists through segments(), filled triangles through corners(), or single vertices read
 * directly. Draws pile up in gfx.draws until a test clears them, so a clear stands between cases
 * whose counts or first entries matter. The HUD, flash, view origin and diagnostic globals steer
 * the routines, and the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "core/diagnostics.h"
#include "core/palette.h"
#include "draw/bitmap_cache.h"
#include "draw/camera_view.h"
#include "draw/g2d_images.h"
#include "draw/g2d_shapes.h"
#include "draw/hud_visibility.h"
#include "fake_gfx.h"
#include "support/temp_dir.h"

namespace draw_test {
namespace {

namespace gpu = platform::gpu;

// Ends of every line drawn, back in whole pixels.
struct Segment {
    int x1, y1, x2, y2;
    bool operator==(const Segment&) const = default;
};

class ShapesTest : public DrawTest {
protected:
    void TearDown() override
    {
        hud_visible = 0;
        screen_flash_ms = 0;
        screen_flash_colour = 0;
        view_origin = {};
        std::fill(std::begin(diagnostic_flags), std::end(diagnostic_flags), 0);
        DrawTest::TearDown();
    }

    // Takes vertices 0 and 1 of each line-list draw, so a draw holding several lines would give
    // just its first. Other primitive types are skipped.
    std::vector<Segment> segments() const
    {
        std::vector<Segment> out;
        for (const Draw& d : gfx.draws) {
            if (d.primitiveType != gpu::pt_linelist)
                continue;
            const GfxVertexT a = d.vertex<GfxVertexT>(0);
            const GfxVertexT b = d.vertex<GfxVertexT>(1);
            // Adding 0.5 before the cast rounds a coordinate that is not negative to the nearest
            // pixel: 18.6 becomes 19 and 19.3 stays 19.
            out.push_back({static_cast<int>(a.x + 0.5f), static_cast<int>(a.y + 0.5f), static_cast<int>(b.x + 0.5f),
                static_cast<int>(b.y + 0.5f)});
        }
        return out;
    }

    // Corners of every triangle drawn, as (x, y) pairs.
    std::vector<std::pair<float, float>> corners() const
    {
        std::vector<std::pair<float, float>> out;
        for (const Draw& d : gfx.draws) {
            // Reads three vertices for each primitive, so the recording may hold nothing but
            // triangle lists when this is called.
            for (int i = 0; i < d.primitives * 3; ++i)
                out.emplace_back(d.vertex<GfxVertexT>(i).x, d.vertex<GfxVertexT>(i).y);
        }
        return out;
    }
};

TEST_F(ShapesTest, BracketTicksGrowWithTheWidth)
{
    // Entries from 2 on are the ticks. A width of 20 gives ticks one pixel long, 0 to 1 and 19 to
    // 20; a width of 64 gives two pixels, such as 62 to 64 at the bottom right.
    draw_bracket_rect(0, 0, 20, 10, 15, false);
    std::vector<Segment> s = segments();
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[2], (Segment{0, 0, 1, 0}));
    EXPECT_EQ(s[3], (Segment{19, 0, 20, 0}));
    gfx.draws.clear();
    draw_bracket_rect(0, 0, 64, 10, 15, false);
    s = segments();
    EXPECT_EQ(s[2], (Segment{0, 0, 2, 0}));
    EXPECT_EQ(s[5], (Segment{62, 10, 64, 10}));
}

TEST_F(ShapesTest, ClippedFillsOrderTheirCornersAndSkipWhatLiesOutside)
{
    // The corners come as x, y, x, y in either order. After sorting, the far ends move one on so
    // that their pixels are filled, 30 to 31 and 20 to 21, while the near ends stay at 10 and 5.
    fill_rect_clip(30, 5, 10, 20, 0x80FF0000, false);
    const auto swapped = corners();
    gfx.draws.clear();
    fill_rect_clip(10, 20, 30, 5, 0x80FF0000, false);
    EXPECT_EQ(corners(), swapped);
    ASSERT_EQ(swapped.size(), 6u);
    EXPECT_EQ(swapped[0], std::make_pair(31.0f, 21.0f)) << "both ends included";
    EXPECT_EQ(swapped[2], std::make_pair(10.0f, 5.0f));
    EXPECT_EQ(gfx.draws[0].vertex<GfxVertexT>(0).z, depth_front);

    gfx.draws.clear();
    set_viewport(100, 100, 200, 200);
    // The rectangle ends at x 90, left of the viewport's 100, so not even an empty draw may be
    // recorded.
    fill_rect_clip(10, 120, 90, 150, 0xFFFFFFFF, true);
    EXPECT_TRUE(gfx.draws.empty());
    // The right end is cut from 500 to the viewport's 200 first, and the inclusive end then adds
    // one, giving 201.
    fill_rect_clip(150, 150, 500, 500, 0xFFFFFFFF, true);
    ASSERT_EQ(gfx.draws.size(), 1u);
    EXPECT_EQ(gfx.draws[0].vertex<GfxVertexT>(0).x, 201.0f);
}

TEST_F(ShapesTest, FillRectBlacksOutTheScreenBehindEverything)
{
    // Here the arguments are both x ends, then both y ends, and nothing is added to the far ones:
    // 1024 and 768 reach the vertices as given, unlike in fill_rect_clip.
    fill_rect(0, screen_width, 0, screen_height, 0xFF000000);
    ASSERT_EQ(gfx.draws.size(), 1u);
    const Draw& d = gfx.draws[0];
    EXPECT_EQ(d.primitives, 2);
    EXPECT_EQ(d.zEnable, 0);
    EXPECT_EQ(d.destBlend, blend_inv_src_alpha);
    EXPECT_EQ(d.vertex<GfxVertexT>(0).colour, 0xFF000000u);
    EXPECT_FLOAT_EQ(d.vertex<GfxVertexT>(0).z, depth_back);
    EXPECT_EQ(d.vertex<GfxVertexT>(2).x, 1024.0f);
    EXPECT_EQ(d.vertex<GfxVertexT>(2).y, 768.0f);
}

TEST_F(ShapesTest, ChamferedRectRows)
{
    fill_chamfered_rect(10, 10, 50, 20, 0, 0xFF00FF00);
    const std::vector<Segment> plain = segments();
    // One line for each row from y 10 to y 20, both included: 20 - 10 + 1 = 11.
    ASSERT_EQ(plain.size(), 11u);
    for (const Segment& row : plain) {
        EXPECT_EQ(row.x1, 10);
        EXPECT_EQ(row.x2, 50);
    }
    EXPECT_EQ(gfx.draws[0].destBlend, blend_one);
    gfx.draws.clear();
    fill_chamfered_rect_alpha(10, 10, 50, 20, 3, 0xFF00FF00);
    const std::vector<Segment> cut = segments();
    // A cut of 3 takes three pixels off both ends of the outer rows, 10 + 3 = 13 and 50 - 3 = 47.
    // By the fourth row, y 13, the cut has run out and the row has its full width.
    EXPECT_EQ(cut.front(), (Segment{13, 10, 47, 10}));
    EXPECT_EQ(cut[3], (Segment{10, 13, 50, 13}));
    EXPECT_EQ(cut.back(), (Segment{13, 20, 47, 20}));
    EXPECT_EQ(gfx.draws[0].destBlend, blend_inv_src_alpha);
}

TEST_F(ShapesTest, PolygonsTakeTheirDepthFromTheFirstLayer)
{
    // The third value of a corner is its layer. Only the first corner's counts: 7 puts the quad at
    // the back and, below, 6 puts the pentagon at the front, whatever the others hold.
    fill_quad(0xFFFFFFFF, {0, 0, 7}, {0, 10, 1}, {10, 10, 1}, {10, 0, 1});
    ASSERT_EQ(gfx.draws.size(), 2u) << "each triangle is its own routine";
    EXPECT_FLOAT_EQ(gfx.draws[0].vertex<GfxVertexT>(0).z, depth_back);
    EXPECT_EQ(gfx.draws[0].vertex<GfxVertexT>(0).x, 10.0f) << "corners in reverse order, (y, x) given";
    EXPECT_EQ(gfx.draws[0].vertex<GfxVertexT>(0).y, 10.0f);
    gfx.draws.clear();
    fill_pentagon(0xFFFFFFFF, {0, 0, 6}, {0, 10, 9}, {10, 10, 9}, {10, 0, 9}, {5, -5, 9});
    ASSERT_EQ(gfx.draws.size(), 3u);
    EXPECT_FLOAT_EQ(gfx.draws[0].vertex<GfxVertexT>(0).z, depth_front);
    // The last triangle starts from the fifth corner, given as y 5, x -5. This shows the swapped
    // pair, which the quad's corner at (10, 10) cannot.
    EXPECT_EQ(gfx.draws[2].vertex<GfxVertexT>(0).x, -5.0f);
}

TEST_F(ShapesTest, ScreenTintsAndTheFlash)
{
    const struct {
        const char* what;
        void (*fill)();
        // Expected ARGB colour, with the strength in the alpha byte. Grey at 300 stops at 0x7F,
        // half of full strength; white at 64 is used as it is, 0x40; red at 999 is held to 0xFF.
        uint32_t colour;
    } cases[] = {
        {"grey above 255", [] { fill_screen_grey(300); }, 0x7FFFFFFF},
        {"white", [] { fill_screen_white(64); }, 0x40FFFFFF},
        {"red capped", [] { fill_screen_red(999); }, 0xFFFF0000},
        {"flash with 500 ms left", [] {
             screen_flash_ms = 500;
             // Red, green and blue sit in the upper three bytes, so 0xFF804000 is drawn as FF8040.
             // Half strength gives the alpha of 0x7F.
             screen_flash_colour = 0xFF804000;
             draw_screen_flash();
         },
            0x7FFF8040},
    };
    for (const auto& c : cases) {
        gfx.draws.clear();
        c.fill();
        ASSERT_EQ(gfx.draws.size(), 1u) << c.what;
        EXPECT_EQ(gfx.draws[0].vertex<GfxVertexT>(0).colour, c.colour) << c.what;
        EXPECT_EQ(gfx.draws[0].vertex<GfxVertexT>(0).x, 1023.0f) << c.what;
        EXPECT_EQ(gfx.draws[0].vertex<GfxVertexT>(0).y, 767.0f) << c.what;
    }
}

TEST_F(ShapesTest, MarkersOutsideTheirBoundsMoveOrHide)
{
    // With hud_visible at 0, an x of 5 below the bound of 20 is moved to 20. Row i then runs from
    // 20 - i to 20 + i at y 100 + i, so the last of three rows covers 18 to 22 at 102.
    draw_marker_down(5, 100, 20, 200, 15, 3);
    std::vector<Segment> rows = segments();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (Segment{20, 100, 20, 100}));
    EXPECT_EQ(rows[2], (Segment{18, 102, 22, 102}));
    gfx.draws.clear();
    // With hud_visible set, the same call hides the marker instead of moving it. A marker inside
    // its bounds, as in the last call, is still drawn.
    hud_visible = 1;
    draw_marker_down(5, 100, 20, 200, 15, 3);
    EXPECT_TRUE(gfx.draws.empty());
    draw_marker_up(50, 100, 20, 200, 15, 2);
    EXPECT_EQ(segments().back(), (Segment{49, 99, 51, 99}));
}

TEST_F(ShapesTest, SideMarkersDrawAShadowFirst)
{
    // Size 2 gives two columns, drawn twice: first the shadow, one pixel right and down, then the
    // marker itself. Column 1 of the marker is x 101, y 49 to 51, and its shadow is x 102, y 50 to
    // 52.
    draw_marker_right(100, 50, 0, 500, 15, 2, false);
    const std::vector<Segment> columns = segments();
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0], (Segment{101, 51, 101, 51}));
    EXPECT_EQ(columns[1], (Segment{102, 50, 102, 52}));
    EXPECT_EQ(columns[3], (Segment{101, 49, 101, 51}));
    EXPECT_EQ(gfx.draws[0].vertex<GfxVertexT>(0).colour & 0xFFFFFF, 0u);
    gfx.draws.clear();
    draw_marker_left(100, 50, 0, 500, 15, 2, false);
    EXPECT_EQ(segments()[3], (Segment{99, 49, 99, 51}));
}

TEST_F(ShapesTest, CirclesStayInsideTheViewport)
{
    fill_circle(100, 100, 3, 15, 255);
    // A set, because a row drawn more than once must still count as one. Radius 3 around 100
    // reaches from 97 to 103.
    std::set<int> rowsDrawn;
    for (const Segment& s : segments()) {
        EXPECT_EQ(s.y1, s.y2);
        rowsDrawn.insert(s.y1);
        EXPECT_GE(s.x1, 97);
        EXPECT_LE(s.x2, 103);
    }
    EXPECT_EQ(rowsDrawn, (std::set<int>{97, 98, 99, 100, 101, 102, 103}));

    gfx.draws.clear();
    set_viewport(0, 0, 100, 100);
    // The centre lies on the right end of the viewport, so the right half of the outline has to be
    // dropped. What remains is one draw, read with one vertex for each primitive.
    draw_circle(100, 50, 10, 15, 255);
    ASSERT_EQ(gfx.draws.size(), 1u);
    for (int i = 0; i < gfx.draws[0].primitives; ++i)
        EXPECT_LT(gfx.draws[0].vertex<GfxVertexT>(i).x, 99.0f);
}

TEST_F(ShapesTest, BitmapCellsPickRowAndColumnTexels)
{
    Bitmap* sheet = bitmap_new(128, 64, "CELLS", BITMAP_8888, false);
    // The sheet holds 128 / 32 = 4 cells a row, so cell 5 is row 1, column 1 and starts at texel
    // 32 both ways. Across, the ends are pulled in by one texel, from 32 and 63 to 33 and 62. One
    // is added before dividing by the size, hence 34 / 128, 63 / 128 and 33 / 64.
    draw_bitmap_cell(0, 0, 32, 32, 0xFFFFFFFF, 5, 32, 32, 0, 31, sheet);
    ASSERT_EQ(gfx.draws.size(), 1u);
    const GfxVertexTM topLeft = gfx.draws[0].vertex<GfxVertexTM>(0);
    const GfxVertexTM bottomRight = gfx.draws[0].vertex<GfxVertexTM>(2);
    EXPECT_FLOAT_EQ(topLeft.u, 34.0f / 128.0f) << "texel 33";
    EXPECT_FLOAT_EQ(bottomRight.u, 63.0f / 128.0f) << "texel 62";
    EXPECT_FLOAT_EQ(topLeft.v, 33.0f / 64.0f) << "row 1";
    EXPECT_EQ(gfx.draws[0].destBlend, blend_inv_src_alpha);

    gfx.draws.clear();
    diagnostic_flags[diag_disable_icon_display] = 1;
    draw_bitmap(0, 10, 0, 10, sheet, 0, 1, 0, 1, 3, 0xFFFFFFFF);
    draw_tiled_image(0, 10, 0, 10, sheet, 2, 0xFFFFFFFF);
    EXPECT_TRUE(gfx.draws.empty());
    // This pointer is static and outlives the test, so it is emptied before the sheet it may name
    // is freed.
    g2d_poly_alpha::bitmap = nullptr;
    bitmap_free(sheet);
}

TEST_F(ShapesTest, DirectImagesCoverBothEndsAndRestoreTheirStates)
{
    Bitmap* image = bitmap_new(10, 10, "TILE", BITMAP_8888, false);
    // The y ends come before the x ends here, and both ends are included: rows 10 to 19 cover 10
    // to 20, columns 0 to 9 cover 0 to 10. The first u is (0 + 1) / 10, while the last stops at
    // 0.998, short of 1.
    draw_tiled_image(10, 19, 0, 9, image, 2, 0xFF102030);
    ASSERT_EQ(gfx.draws.size(), 1u);
    const Draw& d = gfx.draws[0];
    EXPECT_EQ(d.primitives, 2);
    EXPECT_EQ(d.destBlend, blend_inv_src_alpha);
    EXPECT_EQ(d.cull, gpu::cull_none);
    const Draw::Bounds covered = d.screenBounds();
    EXPECT_EQ(covered.left, 0.0f);
    EXPECT_EQ(covered.right, 10.0f);
    EXPECT_EQ(covered.top, 10.0f);
    EXPECT_EQ(covered.bottom, 20.0f);
    EXPECT_FLOAT_EQ(d.vertex<GfxVertexTM>(0).u, 0.1f);
    EXPECT_FLOAT_EQ(d.vertex<GfxVertexTM>(2).u, 0.998f);

    draw_bitmap_corners_direct(0, 0, 10, 0, 10, 10, 0, 10, 0, 0, 5, 10, image, 0, 0xFFFFFFFF);
    ASSERT_EQ(gfx.draws.size(), 2u);
    EXPECT_EQ(gfx.draws[1].alphaBlend, 0);
    EXPECT_FLOAT_EQ(gfx.draws[1].vertex<GfxVertexTM>(1).u, 0.5f) << "texel over size, nothing added";
    // One saved value is the resting depth of each state. A routine that pushes a state without
    // popping it would leave two.
    for (int id = 0; id < render_state_count; ++id)
        EXPECT_EQ(gfx.stateEntry(id).saved.size(), 1u) << "state " << id << " left pushed";
    bitmap_free(image);
}

TEST_F(ShapesTest, WorldLinesBeyondTheLimitArePulledIn)
{
    frame3d frame;
    frame3d_identity(frame);
    view_origin = {0, 0, 0};
    // Entries 0 to 2 are the first end and 3 to 5 the second. A depth of 100000 is pulled to
    // 50000, a factor of 0.5 that scales both ends whole: x 10 becomes 5 and the second depth
    // 25000. With the last argument false nothing is scaled.
    draw_line_3d(frame, {10, 20, 100000}, {0, 0, 50000}, 0xFFFFFFFF, true);
    ASSERT_EQ(gfx.worldLines.size(), 1u);
    EXPECT_FLOAT_EQ(gfx.worldLines[0][2], 50000.0f);
    EXPECT_FLOAT_EQ(gfx.worldLines[0][0], 5.0f);
    EXPECT_FLOAT_EQ(gfx.worldLines[0][5], 25000.0f);
    draw_line_3d(frame, {10, 20, 100000}, {0, 0, 50000}, 0xFFFFFFFF, false);
    EXPECT_FLOAT_EQ(gfx.worldLines[1][2], 100000.0f);
}

TEST_F(ShapesTest, AFailedScreenshotIsReportedAndTheGameGoesOn)
{
    take_screenshot("SHOTS/PHOTO000.PNG");
    EXPECT_EQ(gfx.shots, std::vector<std::string>{"SHOTS/PHOTO000.PNG"});
    test_support::TempDir dir;
    // A log written under a relative name lands in the new folder, where the last check looks.
    // Being declared after dir, cwd is destroyed before it.
    test_support::ScopedWorkingDir cwd(dir.path());
    // The path is still recorded, and only the result tells of the failure.
    gfx.screenshotResult = 0;
    take_screenshot("SHOTS/PHOTO001.PNG");
    EXPECT_EQ(gfx.shots.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "FatalError.log")) << "the game did not end";
}

}  // namespace
}  // namespace draw_test
