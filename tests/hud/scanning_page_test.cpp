// The scanning page and the object view panel: no target, the scanning bar, the map view's object,
// the manifest's paging, the hyperspace countdown, the subsystem levels, the capture reticle's
// place and the shield the drawing must leave alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "draw/camera_view.h"
#include "hud/mfd_pages.h"
#include "hud/object_view.h"
#include "hud/object_view_picture.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "objects/player_target.h"
#include "render/gfx.h"
#include "sensor_fixture.h"
#include "support/hud_recorder.h"
#include "support/screen_size.h"
#include "support/texture_gfx.h"
#include "world/anomalies.h"
#include "world/object_groups.h"
#include "world/tacops_state.h"

namespace {

using sensor_test::SensorFixture;
using test_support::hud_op;

// Draws the scanning page into one fixed panel, 192 by 130 pixels with both edges counted, and
// reads the outcome from the recorded texts and rectangles. Two plain tests first check the
// helpers for paging and for the 3D view. The rest share a fixture whose target_ahead makes and
// selects an object, which a test then alters before drawing. The last argument of
// scanning_page_draw picks the stores list over the status page. Shared state changed for a test
// is put back in TearDown or at the end of the test's own work.
constexpr int scan_left = 444;
constexpr int scan_right = 635;
constexpr int scan_top = 346;
constexpr int scan_bottom = 475;

TEST(ManifestPagesTest, PagesCoverTheEntriesAndTheStoredPageStaysAmongThem)
{
    struct Case {
        int entries;
        int rows;
        int page;
        int pages_after;
        int page_after;
    };
    // The count rounds up and is at least 1, so page 0 exists even for an empty list: 25 entries
    // at 10 rows make 3 pages, and a stored page 7 falls back to the last index, 2. Exactly 20
    // entries make 2 pages, with no empty third one.
    const Case cases[] = {
        {25, 10, 7, 3, 2},
        {20, 10, 1, 2, 1},
        {0, 10, 3, 1, 0},
        {3, 0, 1, 3, 1},   // a panel too small for a row pages one entry at a time
        {3, 1, 5, 3, 2},   // a one-row panel
        {5, 10, -4, 1, 0},  // a negative page from a save goes to the first
    };
    for (const Case& c : cases) {
        const int pages = manifest_page_count(c.entries, c.rows);
        EXPECT_EQ(pages, c.pages_after) << c.entries << "/" << c.rows;
        EXPECT_EQ(manifest_page_clamp(c.page, pages), c.page_after) << c.entries << "/" << c.rows;
    }
}

TEST(ObjectViewRecordTest, TheViewTakesThePanelAndItsDepthPlanesLieAroundTheObjectOrOutToAPlanet)
{
    struct Case {
        float radius;
        bool planet;
        float near_plane;
        float far_plane;
    };
    // An object of radius 50 gets planes at 10 and 200. For a planet the radius does not set them:
    // the far plane is fixed at 600000 and the near one is that divided by 65536, about 9.16.
    const Case cases[] = {
        {50.0f, false, 10.0f, 200.0f},
        {50.0f, true, 600000.0f / 65536.0f, 600000.0f},
    };
    for (const Case& c : cases) {
        GfxView view;
        object_view_fill(view, scan_left, scan_right, scan_top, scan_bottom, c.radius, c.planet);
        EXPECT_EQ(view.x, scan_left);
        EXPECT_EQ(view.y, scan_top);
        EXPECT_EQ(view.width, scan_right - scan_left + 1);
        EXPECT_EQ(view.height, scan_bottom - scan_top + 1);
        EXPECT_EQ(view.fov, 60.0f);
        EXPECT_EQ(view.ortho, 0);
        EXPECT_FLOAT_EQ(view.nearClip, c.near_plane) << c.planet;
        EXPECT_FLOAT_EQ(view.farClip, c.far_plane) << c.planet;
    }
}

// Counts the selections of the panel's own view, where the picture is drawn.
class PictureViews : public test_support::TextureGfx {
public:
    // Replaces the base method without calling it, so a selection is only counted. The count runs
    // on over several draws until the test sets it back to 0.
    void selectView(int view) override { picture_views += view == object_view_index ? 1 : 0; }
    int picture_views = 0;
};

class ScanningPageTest : public SensorFixture {
protected:
    // The page's texts show only in the steady blink phase.
    void SetUp() override
    {
        SensorFixture::SetUp();
        blink_on = 0;
    }

    // gtest runs this even when a failed ASSERT ends the test body early, so a test may set the
    // view mode, the map's object or the player's tow without undoing it itself.
    void TearDown() override
    {
        control().target = nullptr;
        player_target = nullptr;
        player->towing = nullptr;
        tacops_object = nullptr;
        view_mode = 0;
        blink_on = 0;
    }

    // The object keeps the address of group after this helper returns, which is why group is a
    // fixture member and not a local here.
    dynamic* target_ahead()
    {
        dynamic* const object = make(test_support::SENSOR_FIGHTER, {5000, 0, 0});
        object->model_group = &group;
        control().target = object;
        return object;
    }

    test_support::ScreenSizeScope screen{640, 480};
    test_support::HudRecorder recorder;
    object_group group{};
};

TEST_F(ScanningPageTest, WithoutATargetThePageSaysSo)
{
    scanning_page_draw(scan_left, scan_right, scan_top, scan_bottom, false);
    EXPECT_NE(recorder.text("HUD_NO_TARGET"), nullptr);
}

TEST_F(ScanningPageTest, AnUnidentifiedTargetShowsTheScanningBar)
{
    dynamic* const object = target_ahead();
    // Integer division gives 4194303, just under half of 0x7fffff, and the percentage is cut, not
    // rounded: 49.99 shows as 49%.
    object->ident = 0x7fffff / 2;
    scanning_page_draw(scan_left, scan_right, scan_top, scan_bottom, false);
    EXPECT_NE(recorder.text("HUD_SCANNING"), nullptr);
    EXPECT_NE(recorder.text("49%"), nullptr);
    // Half of the bar inside the outline, 4 pixels in on either side.
    const auto bars = recorder.of(hud_op::fill_rect);
    ASSERT_FALSE(bars.empty());
    // The last filled rectangle is the bar. Its full width is 635 - 444 - 8 = 183, and 183 * 49 /
    // 100 gives 89, so it ends at 537. The multiplication must come before the division, or 49 /
    // 100 would make it 0.
    EXPECT_EQ(bars.back().at[2], scan_left + 4 + (scan_right - scan_left - 8) * 49 / 100);
    EXPECT_EQ(recorder.text("HUD_NO_TARGET"), nullptr);
}

TEST_F(ScanningPageTest, AnIdentifiedTargetIsNamedAndItsShieldIsLeftAsItWas)
{
    dynamic* const object = target_ahead();
    object->shield_max = 100;
    object->shield = 250;  // overcharged: the gauge shows it full
    scanning_page_draw(scan_left, scan_right, scan_top, scan_bottom, false);
    EXPECT_EQ(recorder.text("HUD_SCANNING"), nullptr);
    EXPECT_NE(recorder.text(object_display_name(object)), nullptr);
    EXPECT_NE(recorder.text("S"), nullptr);
    // Looks at the object, not the drawing: a gauge that limited the value in place would turn 250
    // into 100 and so change the game by showing it.
    EXPECT_EQ(object->shield, 250);
}

TEST_F(ScanningPageTest, AnObjectInHyperspaceCountsDownToItsExit)
{
    dynamic* const object = target_ahead();
    anomaly transit;
    transit.duration = 4000000;
    // Leaves 3725000 ms to run, which is 1 hour, 2 minutes and 5 seconds. One-digit minutes and
    // seconds show the zero padding.
    transit.elapsed = 4000000 - (3600000 + 2 * 60000 + 5000);
    object->anomaly = &transit;
    scanning_page_draw(scan_left, scan_right, scan_top, scan_bottom, false);
    EXPECT_NE(recorder.text("  ETA: 1:02:05  "), nullptr);
    recorder.clear();
    // In the other blink phase spaces take the place of the colons, while the digits stay.
    blink_on = 1;
    scanning_page_draw(scan_left, scan_right, scan_top, scan_bottom, false);
    EXPECT_NE(recorder.text("  ETA: 1 02 05  "), nullptr);
    // transit is a local of this test, so the object must let go of it before the body ends.
    object->anomaly = nullptr;
}

TEST_F(ScanningPageTest, AnEnemysStoresAreNotShown)
{
    target_ahead();
    scanning_page_draw(scan_left, scan_right, scan_top, scan_bottom, true);
    EXPECT_NE(recorder.text("HUD_NO_STORES_INFO"), nullptr);
    EXPECT_EQ(recorder.text("HUD_CARGO_MANIFEST"), nullptr);
}

// The stores list stands below the names and on the panel's own ground: no picture of the
// object is drawn behind its rows, while the status page draws one.
TEST_F(ScanningPageTest, AStoresListStandsBelowTheNamesWithoutThePictureBehindIt)
{
    constexpr int text_height = 12;
    dynamic* const object = target_ahead();
    object->script_id = 7;  // a scripted object shows its stores
    PictureViews views;
    Gfx* const saved = renderer;
    renderer = &views;
    scanning_page_draw(scan_left, scan_right, scan_top, scan_bottom, false);
    EXPECT_EQ(views.picture_views, 1) << "the status page draws the picture";
    views.picture_views = 0;
    scanning_page_draw(scan_left, scan_right, scan_top, scan_bottom, true);
    // The renderer goes back before the ASSERT checks below, since a failing one returns at once
    // and would leave the global pointing at the local views.
    renderer = saved;
    EXPECT_EQ(views.picture_views, 0) << "a picture behind the stores list";
    const test_support::hud_call* const title = recorder.text("HUD_CARGO_MANIFEST");
    const test_support::hud_call* const name = recorder.text(object_display_name(object));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(name, nullptr);
    // The lower name row starts at 346 + 24 = 370, so with 12 pixels of text the title may start
    // at 382 at the earliest.
    const int type_name_row = scan_top + 24;
    EXPECT_GE(title->at[1], type_name_row + text_height) << "the title runs into the names";
}

TEST_F(ScanningPageTest, TheMapViewShowsTheObjectTheMapFollowsWithoutScanningIt)
{
    // A selected target is present on purpose: in the map view the page has to pass it over, both
    // for the followed object and when the map follows nothing.
    target_ahead();
    dynamic* const followed = make(test_support::SENSOR_CRUISER, {0, 8000, 0});
    followed->model_group = &group;
    followed->ident = 0;  // the sensors know nothing of it
    view_mode = view_mode_tactical_map;
    tacops_object = followed;
    scanning_page_draw(scan_left, scan_right, scan_top, scan_bottom, false);
    EXPECT_EQ(recorder.text("HUD_SCANNING"), nullptr);
    EXPECT_NE(recorder.text(object_display_name(followed)), nullptr);

    recorder.clear();
    tacops_object = nullptr;
    scanning_page_draw(scan_left, scan_right, scan_top, scan_bottom, false);
    EXPECT_NE(recorder.text("HUD_NO_TARGET"), nullptr) << "the selected target is not the map's";
}

TEST_F(ScanningPageTest, LevelsShowTheSubsystemsTheTypeHas)
{
    struct Case {
        int16_t type_code;
        const char* levels;
    };
    // The columns run level_c, level_a, level_b, health, each padded to three digits. The four
    // values differ, so a swapped column shows up, and dashes stand where the type lacks the
    // subsystem even though the object holds a value for it.
    const Case cases[] = {
        {OBJTYPE_FIGHTER, "012 034 056 ---"},  // no health of its own
        {3, "012 "},                           // one subsystem only: level_c
        {11, "012 034 056 078"},
        {4, "--- --- --- ---"},
    };
    dynamic* const object = target_ahead();
    object->level_c = 12;
    object->level_a = 34;
    object->level_b = 56;
    object->health = 78;
    // This is the shared type entry, not a copy, so the original code is saved and written back
    // after the loop.
    objdef& type = object_types[test_support::SENSOR_FIGHTER];
    const int16_t saved = type.type;
    for (const Case& c : cases) {
        recorder.clear();
        type.type = c.type_code;
        scanning_page_draw(scan_left, scan_right, scan_top, scan_bottom, false);
        EXPECT_NE(recorder.text(c.levels), nullptr) << c.type_code;
    }
    type.type = saved;
}

TEST_F(ScanningPageTest, AnObjectInTowGetsTheCaptureReticleAndOthersNone)
{
    dynamic* const object = target_ahead();
    scanning_page_draw(scan_left, scan_right, scan_top, scan_bottom, false);
    EXPECT_EQ(recorder.text("HUD_CAPTURE"), nullptr);
    player->towing = object;
    object->towed_by = player;
    scanning_page_draw(scan_left, scan_right, scan_top, scan_bottom, false);
    // The recorder was not cleared, but the check before the tow found no such text, so this one
    // comes from the second draw.
    EXPECT_NE(recorder.text("HUD_CAPTURE"), nullptr);
    object->towed_by = nullptr;
}

}  // namespace
