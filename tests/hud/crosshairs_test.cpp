// Crosshair geometry, the rounding of 16.16 positions, and the steering pointers that follow the
// mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/item_manager.h"
#include "core/config_mgr.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "frontend/ui_host.h"
#include "hud/crosshairs.h"
#include "hud/hud_canvas.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/flight_modes.h"
#include "render/host_services.h"
#include "support/hud_recorder.h"

namespace {

using test_support::hud_call;
using test_support::hud_op;
using test_support::HudRecorder;

TEST(FixedRoundTest, HalvesGoAwayFromZero)
{
    struct Case {
        int32_t value;
        int rounded;
    };
    // In 16.16 the value 0x8000 is one half, so 0x18000 is 1.5 and rounds to 2, and -0x18000
    // rounds to -2. The last two rows are the ends of the range: adding a half to 0x7FFFFFFF, or
    // negating INT32_MIN, does not fit in 32 bits.
    const Case cases[] = {
        {0, 0}, {0x8000, 1}, {0x7FFF, 0}, {0x18000, 2}, {0x14000, 1},
        {-0x8000, -1}, {-0x7FFF, 0}, {-0x4000, 0}, {-0x18000, -2}, {-0x1C000, -2},
        {0x7FFFFFFF, 32768}, {INT32_MIN, -32768},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixed_round(c.value), c.rounded) << c.value;
}

class CrosshairTest : public testing::Test {
protected:
    // 1280 by 960 doubles the 640 by 480 layout, so the scale W is 2. The aim centre is put at
    // 400, away from the screen's middle at 480, so the tests can tell which of the two a pointer
    // hangs on.
    void SetUp() override
    {
        saved_[0] = screen_width;
        saved_[1] = screen_height;
        saved_[2] = aim_center_y;
        screen_width = 1280;
        screen_height = 960;
        aim_center_y = 400;
    }
    void TearDown() override
    {
        screen_width = saved_[0];
        screen_height = saved_[1];
        aim_center_y = saved_[2];
        // The host keeps a plain function pointer to one of the mouse helpers below; clearing it
        // leaves later tests without a pretended mouse.
        ui_host.window_state = nullptr;
        iod_on = 0;
        fp_free_look = 0;
    }

    HudRecorder recorder;
    int saved_[3] = {};
};

TEST_F(CrosshairTest, TwelveLinesWithTheGapScaledByTheWidth)
{
    // At twice the layout size: arms of 24, gap of 8.
    crosshair_draw(hud_pen{}, 100, 200, 12);
    // The size 12 doubles to arms of 24, so the left arm runs from 100 - 24 = 76 to 100 - 8 = 92.
    // The eight lines beside the axes lie one pixel off and stop one pixel further from the
    // centre, at 91 and 109.
    const int lines[][4] = {
        {76, 200, 92, 200}, {108, 200, 124, 200}, {100, 176, 100, 192}, {100, 208, 100, 224},
        {76, 199, 91, 199}, {109, 199, 124, 199}, {99, 176, 99, 191}, {99, 209, 99, 224},
        {76, 201, 91, 201}, {109, 201, 124, 201}, {101, 176, 101, 191}, {101, 209, 101, 224},
    };
    EXPECT_EQ(recorder.of(hud_op::line).size(), 12u);
    for (const auto& l : lines)
        EXPECT_TRUE(recorder.hasLine(l[0], l[1], l[2], l[3])) << l[0] << "," << l[1] << " " << l[2] << "," << l[3];
}

// These stand in for the host's mouse query. The near one is 12 right and 10 below the aim centre,
// about 15.6 pixels away; the far one is 640 straight below it; the last is 380 above the screen's
// middle in the same column.
UiWindowState crosshair_mouse_near() { return {652, 410, 0, 0, 0, true}; }
UiWindowState crosshair_mouse_far() { return {640, 400 + 640, 0, 0, 0, true}; }
UiWindowState crosshair_mouse_centre() { return {640, 100, 0, 0, 0, true}; }

TEST_F(CrosshairTest, MouseFlightArrowOnlyFarFromTheAimCentre)
{
    const SettingDefault table[] = {{"config", config_type_int, "Controller", "2"}};
    config_mgr.setSettingTable(table, 1);
    // Mouse flight needs both this controller setting and iod_on; the last part of the test turns
    // iod_on off and expects no drawing at all.
    config_mgr.setInt("Controller", 2);
    iod_on = 1;
    ui_host.window_state = crosshair_mouse_near;
    mouse_flight_pointer_draw();
    // 15 pixels away is inside 12 W (24 here): only the ring.
    EXPECT_TRUE(recorder.of(hud_op::fill_quad).empty());
    ASSERT_EQ(recorder.of(hud_op::circle).size(), 1u);
    EXPECT_EQ(recorder.of(hud_op::circle)[0].at, (std::vector<int>{640, 400, 24}));

    recorder.clear();
    ui_host.window_state = crosshair_mouse_far;
    mouse_flight_pointer_draw();
    const std::vector<hud_call> arrow = recorder.of(hud_op::fill_quad);
    ASSERT_EQ(arrow.size(), 1u);
    // Straight down the screen, 640 / 64 + 16 W = 42 pixels long.
    EXPECT_EQ(arrow[0].at[0], 640);
    // The tip is 400 + 42 = 442, measured from the aim centre; one pixel is allowed for rounding.
    EXPECT_NEAR(arrow[0].at[1], 442, 1);
    EXPECT_EQ(recorder.of(hud_op::circle).size(), 2u);

    recorder.clear();
    iod_on = 0;
    mouse_flight_pointer_draw();
    EXPECT_TRUE(recorder.calls.empty());
    // The setting table is a local array, so the global manager is taken off it before the test
    // ends.
    config_mgr.setSettingTable(nullptr, 0);
}

TEST_F(CrosshairTest, FreeLookPointerPointsUpWithTheMouseInTheMiddle)
{
    ui_host.window_state = crosshair_mouse_centre;
    fp_free_look_pointer_draw();
    EXPECT_TRUE(recorder.calls.empty());
    fp_free_look = 1;
    fp_free_look_pointer_draw();
    const std::vector<hud_call> pointer = recorder.of(hud_op::fill_quad);
    ASSERT_EQ(pointer.size(), 1u);
    EXPECT_EQ(pointer[0].at[0], 640);
    // Free look measures from the screen's middle, 480, and not from the aim centre: the tip is 12
    // W = 24 above it.
    EXPECT_NEAR(pointer[0].at[1], 480 - 24, 1);
    EXPECT_EQ(recorder.of(hud_op::circle).size(), 1u);
}

TEST_F(CrosshairTest, OnFootLockCountsDownByWeaponKind)
{
    dynamic person;
    dynamic picked;
    dvItemMgr items;
    person.items = &items;
    player_craft = &person;
    // The lock counts down by this much for each draw call, so the number of calls below is part
    // of the test.
    frame_ms = 130;
    hud_blink_phase = 1;
    struct Case {
        int kind;
        size_t lines;
        size_t tdu;
    };
    // No crosshair for the empty hand and the grenades; the tagging tool adds its two labels.
    const Case cases[] = {{0, 0, 0}, {24, 0, 0}, {5, 12, 0}, {32, 12, 2}};
    for (const Case& c : cases) {
        recorder.clear();
        items.hold(c.kind);
        fp_crosshair_draw();
        EXPECT_EQ(recorder.of(hud_op::line).size(), c.lines) << c.kind;
        const std::vector<std::string> shown = recorder.texts();
        EXPECT_EQ(static_cast<size_t>(std::count(shown.begin(), shown.end(), " TDU ")), c.tdu) << c.kind;
    }

    // Something under the aim: 500 ms, less this frame, shown with hundredths. It stands 10 ahead
    // at eye height, small enough for the aim ray to meet it without a model.
    items.hold(18);
    region ground;
    // The region's object list starts at picked, which makes it the one candidate for the aim ray.
    ground.objects = &picked;
    person.region = &ground;
    person.slot = -1;  // no head view of a craft slot turns the aim
    frame3d_identity(person.orient);
    picked.status = STATUS_ACTIVE;
    picked.flags = DYN_FLAG_LIVE;
    picked.radius = 0.5f;
    picked.pos = picked.sweep_from = vec3d{10.0, 0.0, person.fp_speed_factor()};
    recorder.clear();
    fp_crosshair_draw();
    EXPECT_EQ(person.fp_pick, &picked);
    EXPECT_NE(recorder.text(" 0:37 "), nullptr);
    EXPECT_EQ(recorder.of(hud_op::rect).size(), 2u);
    // Off the fast blink the square waits for the lock.
    hud_blink_phase = 0;
    recorder.clear();
    fp_crosshair_draw();
    EXPECT_TRUE(recorder.of(hud_op::rect).empty());
    // The countdown went to 370 and then 240 in the two draws above. These three take it to 110,
    // then to 0 instead of -20, and the last leaves it at 0.
    for (int frame = 0; frame < 3; ++frame)
        fp_crosshair_draw();
    EXPECT_EQ(person.fp_pick_ms, 0);
    recorder.clear();
    fp_crosshair_draw();
    // With the lock complete the square is drawn even in the off phase of the blink.
    EXPECT_EQ(recorder.of(hud_op::rect).size(), 2u);
    // These pointers lead to locals of this test, so they are cut before the objects go out of
    // scope.
    person.items = nullptr;
    person.region = nullptr;
    ground.objects = nullptr;
    player_craft = nullptr;
}

}  // namespace
