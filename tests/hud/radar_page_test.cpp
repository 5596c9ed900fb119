// The radar page in space and the range and closing-speed read-out it shares with the target
// display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "hud/hud_panels.h"
#include "hud/mfd_pages.h"
#include "mission/save_file_globals.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "sensor_fixture.h"
#include "support/hud_recorder.h"
#include "support/screen_size.h"

namespace {

using sensor_test::SensorFixture;
using test_support::hud_op;

// Drives the radar's drawing functions over a small sensor world and judges them by the calls
// HudRecorder collects. One test calls the read-out directly with a colour of its own, the other
// goes through the whole page, first without a target and then with one. The recorder keeps adding
// calls until it is cleared, so a draw that is to be judged alone needs a clear before it.
constexpr int radar_test_caller_colour = 10;

class RadarPageTest : public SensorFixture {
protected:
    void TearDown() override
    {
        control().target = nullptr;
        SensorFixture::TearDown();
    }

    // Returns the colour of the first recorded text that begins with the prefix; rfind from
    // position 0 can match only at the start. A missing text is a non-fatal failure, so the test
    // runs on with colour 0.
    uint32_t colour_of(const std::string& prefix) const
    {
        for (const test_support::hud_call& call : recorder.of(hud_op::text)) {
            if (call.text.rfind(prefix, 0) == 0)
                return call.colour;
        }
        ADD_FAILURE() << "no text " << prefix;
        return 0;
    }

    test_support::ScreenSizeScope screen{640, 480};
    test_support::HudRecorder recorder;
    frame3d view = sensor_test::nose_view();
};

TEST_F(RadarPageTest, TheReadOutColoursTheRangeByDistanceAndTheClosingSpeedByDirection)
{
    struct Case {
        double distance;
        double player_speed;  // along +x, towards the target
        uint32_t range_colour;
        uint32_t closing_colour;
        const char* closing;
        const char* range;  // past both hulls
    };
    // The two hulls take 20 off the distance: 520 reads 500, and 1999980 reads 2000.0 in
    // thousands. The closing speed prints without a sign, so 50 and -50 both give C 50 and only
    // the colour tells them apart.
    const Case cases[] = {
        {520, 0, 79, radar_test_caller_colour, "C 0", "R 500"},
        {2000000, 0, 95, radar_test_caller_colour, "C 0", "R 2000.0"},
        {520, 50, 79, radar_test_caller_colour, "C 50", "R 500"},  // closing in
        {520, -50, 79, 4, "C 50", "R 500"},                        // flying away
    };
    for (const Case& c : cases) {
        dynamic* const target = make(test_support::SENSOR_CRUISER, {c.distance, 0, 0});
        player->vel = {c.player_speed, 0, 0};
        recorder.clear();
        radar_target_readout(target, 10, 20, 0, 100, 20, 4, radar_test_caller_colour);
        EXPECT_EQ(colour_of("R "), c.range_colour) << c.distance;
        EXPECT_EQ(colour_of("C "), c.closing_colour) << c.player_speed;
        EXPECT_NE(recorder.text(c.closing), nullptr) << c.player_speed;
        EXPECT_NE(recorder.text(c.range), nullptr) << c.distance;
    }
    // Without this clear the last case's calls would still be there and hide that a null target
    // draws nothing.
    recorder.clear();
    radar_target_readout(nullptr, 10, 20, 0, 100, 20, 4, radar_test_caller_colour);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(RadarPageTest, ThePageShowsBlipsInsideItAndTheTargetsReadOuts)
{
    // At map scale 10 a pixel spans 1024 units in space: 2048 lies 2 pixels from the centre, 1 <<
    // 20 lies 1024 pixels out, past a page 200 wide.
    control().map_scale = 10;
    dynamic* const near = make(test_support::SENSOR_FIGHTER, {2048, 0, 0});  // listed, on the page
    make(test_support::SENSOR_FIGHTER, {1 << 20, 0, 0}); // listed, far off the page
    make(test_support::SENSOR_CRUISER, {2048, 1024, 0}); // not of the listed class
    view_toggle = 0;
    radar_page_draw(0, 200, 300, 480, view);
    EXPECT_EQ(recorder.of(hud_op::fill_rect).size(), 1u);
    EXPECT_EQ(colour_of("R 0"), 111u) << "no target";
    EXPECT_NE(recorder.text("C 0"), nullptr);
    EXPECT_NE(recorder.text("x65536"), nullptr) << "the zoom of map scale 10";

    control().target = near;
    hud_blink_phase = 0;  // the blink's dark half, whatever an earlier test left
    recorder.clear();
    radar_page_draw(0, 200, 300, 480, view);
    EXPECT_EQ(recorder.text("R 0"), nullptr);
    EXPECT_NE(recorder.text("R 2.03"), nullptr);
    EXPECT_EQ(recorder.of(hud_op::fill_rect).size(), 0u) << "the target's spot only blinks";
}

}  // namespace
