// The target display: the class groups each mode shows, the power check, the idle read-outs, the
// selected target's read-outs and mark, the gun lead marks and the threat lamps.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "hud/hud_panels.h"
#include "hud/mfd_scope.h"
#include "hud/object_markers.h"
#include "mission/save_file_globals.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/weapon_records.h"
#include "sensor_fixture.h"
#include "ship/gamer.h"
#include "support/hud_recorder.h"
#include "support/screen_size.h"

namespace {

using sensor_test::SensorFixture;
using test_support::hud_op;

// The display's rectangle at 640 x 480; inside its frame the scope's centre is (319, 410).
constexpr int td_left = 220;
constexpr int td_right = 419;
constexpr int td_top = 344;
constexpr int td_bottom = 477;

class TargetDisplayTest : public SensorFixture {
protected:
    void SetUp() override
    {
        sine_table_fill();
        control().engine_on = 1;  // a fighter's displays run off its engine
        // The command craft's displays take the reactor's free output.
        control().reactor_on = 1;
        record->reactorOutput = 100;
        for (ship_system& system : record->systems)
            system.health = 100;
        gamer = record.get();
        hud_blink_phase = 0;
        blink_on = 0;
    }

    void TearDown() override
    {
        control().target = nullptr;
        hud_blink_phase = 0;
        gamer = nullptr;
    }

    void draw() { target_display_draw(td_left, td_right, td_top, td_bottom, view); }

    std::unique_ptr<GAMER_CLASS> record = std::make_unique<GAMER_CLASS>(GAMER_CLASS::staging{});
    test_support::ScreenSizeScope screen{640, 480};
    test_support::HudRecorder recorder;
    frame3d view = sensor_test::nose_view();
};

TEST_F(TargetDisplayTest, EachModeShowsItsClassGroups)
{
    struct Case {
        bool command_craft;
        uint8_t mode;
        uint8_t mode_after;
        int32_t class_bits;
        bool target_only_after;
    };
    const Case cases[] = {
        {false, 0, 0, 0x800, true},
        {false, 1, 1, 0x400, true},
        {false, 2, 2, 0x1000, true},
        {false, 3, 3, 0x1C00, false},  // everything, and every contact
        {false, 4, 4, 0x400, true},
        {false, 5, 5, 0x400, true},
        {false, 6, 6, 0, true},
        {true, 4, 2, 0x1000, true},  // the command craft has modes 0-3 only
    };
    for (const Case& c : cases) {
        control().is_fighter = c.command_craft ? 0 : 1;
        control().is_command_craft = c.command_craft ? 1 : 0;
        control().target_display_mode = c.mode;
        control().target_only = 1;
        control().rtm_filter = 0x1C00 | 0x3;
        draw();
        EXPECT_EQ(control().target_display_mode, c.mode_after) << int(c.mode);
        EXPECT_EQ(control().rtm_filter, c.class_bits | 0x3) << int(c.mode);
        EXPECT_EQ(control().target_only != 0, c.target_only_after) << int(c.mode);
    }
}

TEST_F(TargetDisplayTest, WithoutPowerOnlyMalfunctionShows)
{
    control().engine_on = 0;
    control().reactor_on = 0;
    control().system_level_b = 0;
    draw();
    EXPECT_NE(recorder.text("MALFUNCTION"), nullptr);
    EXPECT_TRUE(recorder.of(hud_op::circle).empty());
    EXPECT_EQ(recorder.text("R 0"), nullptr);
}

TEST_F(TargetDisplayTest, NoTargetOnTheScopeShowsZeroReadOuts)
{
    make(test_support::SENSOR_FIGHTER, {5000, 0, 0});
    draw();
    for (const char* text : {"R 0", "C 0", "A 0"}) {
        const test_support::hud_call* call = recorder.text(text);
        ASSERT_NE(call, nullptr) << text;
        EXPECT_EQ(call->colour, 111u) << text;
    }
    ASSERT_EQ(recorder.of(hud_op::circle).size(), 2u);  // the rim and the half-range ring
}

TEST_F(TargetDisplayTest, TheSelectedTargetIsNamedRangedAndTakenByTheFirstLock)
{
    dynamic* const ahead = make(test_support::SENSOR_FIGHTER, {5000, 0, 0});
    control().target = ahead;
    control().target_display_mode = 0;
    control().mtd_states[0].target = nullptr;
    hud_blink_phase = 1;
    draw();
    EXPECT_EQ(recorder.text("R 0"), nullptr);
    EXPECT_EQ(control().mtd_states[0].target, ahead);
    // Straight ahead is the scope's centre, where the blinking target square lies.
    bool square = false;
    for (const test_support::hud_call& call : recorder.of(hud_op::fill_rect))
        square = square || call.at == std::vector<int>{316, 407, 322, 413};
    EXPECT_TRUE(square);
    bool range = false;
    for (const std::string& text : recorder.texts())
        range = range || text.rfind("R ", 0) == 0;
    EXPECT_TRUE(range);
}

TEST_F(TargetDisplayTest, ThreatLampsLightWithTheirCounters)
{
    control().warn_fire = 1;
    draw();
    const auto icons = recorder.of(hud_op::bitmap);
    ASSERT_GE(icons.size(), 4u);
    // Rows up from the bottom: target only, fire, lock, attack.
    EXPECT_EQ(icons[0].colour, 0xFF3F3FFFu);
    EXPECT_EQ(icons[1].colour, 0xFFFFFF3Fu);
    EXPECT_EQ(icons[2].colour, 0xFF3F3FFFu);
    EXPECT_EQ(icons[3].colour, 0xFF3F3FFFu);
    EXPECT_EQ(icons.size(), 4u);  // the mode icon is the person's
}

TEST_F(TargetDisplayTest, TheLeadMarkTurnsRedWhenTheRoundBurnsOutBeforeReachingTheTarget)
{
    struct Case {
        int32_t life_ms;
        int colour;
    };
    // Rounds at 1000 m/s take 5 s to the target 5000 m ahead.
    const Case cases[] = {{6000, 2}, {4000, 4}};
    dynamic* const ahead = make(test_support::SENSOR_FIGHTER, {5000, 0, 0});
    objdef& round = object_types[test_support::SENSOR_MISSILE];
    objdef& own = object_types[test_support::SENSOR_FIGHTER];
    const objdef saved_round = round;
    const int16_t saved_guns = own.gun_count;
    gun barrel;
    barrel.ammo = test_support::SENSOR_MISSILE;
    player->guns = &barrel;
    own.gun_count = 1;
    round.vmax = 1000;
    control().target = ahead;
    control().weapons_armed = 1;
    for (const Case& c : cases) {
        round.life_ms = c.life_ms;
        last_marker_colour = -1;
        draw();
        EXPECT_EQ(last_marker_colour, c.colour) << c.life_ms;
    }
    control().weapons_armed = 0;
    player->guns = nullptr;
    own.gun_count = saved_guns;
    round = saved_round;
}

}  // namespace

namespace {

TEST_F(TargetDisplayTest, OnASurfaceTheLongRangeModesPingARingOutToTheRim)
{
    // The scope's radius inside its frame at 640 x 480.
    constexpr int rim = 64;
    struct Case {
        bool surface;
        uint8_t range_mode;
        int timer_ms;
        int ring;  // radius of the ping ring, 0 for none
    };
    const Case cases[] = {
        {true, 2, 2000, 0},      // the cycle starts at the centre
        {true, 2, 1750, rim / 2},
        {true, 3, 1750, rim / 2},
        {true, 2, 1500, 0},      // at the rim the ring is gone
        {true, 1, 1750, 0},      // the sweep mode draws no ring
        {false, 2, 1750, 0},
    };
    for (const Case& c : cases) {
        recorder.clear();
        player->region = c.surface ? terra : space;
        control().radar_range_mode = c.range_mode;
        radar_ping_timer_ms = c.timer_ms;
        draw();
        int ring = 0;
        for (const test_support::hud_call& call : recorder.of(hud_op::circle)) {
            if (call.colour != 24u && call.colour != 1u && call.colour != 9u)
                ring = call.at[2];
        }
        EXPECT_EQ(ring, c.ring) << c.surface << " " << int{c.range_mode} << " " << c.timer_ms;
    }
    player->region = space;
    control().radar_range_mode = 0;
    radar_ping_timer_ms = 0;
}

}  // namespace
