// The tactical map's overlay: the pointer's line of the status column on a planet, the strike's
// readiness after its countdown, and the object panel dropping a selection that left the region.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computers/tacops_flag_bits.h"
#include "computers/tacops_object_panel.h"
#include "computers/tacops_overlay.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "support/fake_sound.h"
#include "support/hud_recorder.h"
#include "support/tacops_map_scope.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "world/command_state.h"
#include "world/menu_selection.h"
#include "world/tacops_state.h"

namespace {

// A planet of four blocks: its map runs 409600 each way from the centre.
constexpr int overlay_planet_blocks = 4;

// Puts a planet surface under the map for each test. SetUp fills in the region and the planet
// after the map scope was built on the still empty region, so a test can change either one and the
// next call sees it.
class TacopsOverlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface_.surface_kind = 7;
        planet_.map_blocks = overlay_planet_blocks;
        pte_planet = &planet_;
    }
    void TearDown() override
    {
        // Both globals may point at objects that end with the test: the planet record is a member
        // here, and the selection can be a test's local.
        pte_planet = nullptr;
        selected_object = nullptr;
    }

    // Must stay ahead of the map scope, which takes this region in its initialiser; members are
    // built in the order they are declared.
    region surface_{};
    pte_planet_record planet_{};
    test_support::TacopsMapScope map_{surface_, 640, 480};
    test_support::HudRecorder recorder_;
};

TEST_F(TacopsOverlay, ThePointerLineCountsKilometresFromThePlanetsCentre)
{
    struct pointer_case {
        int32_t mode;
        vec3d pointer;
        std::string line;
    };
    // Positive x is north and positive y east, at 1000 units to the kilometre with the fraction
    // dropped: -12345 reads as 12 south. The side is chosen after that cut, and zero counts as
    // north and west, so -999 and 999 give 0 north and 0 west. The edge itself is off the map: at
    // 409600 the line is empty.
    const std::vector<pointer_case> cases = {
        {tacops_local_map, {-12345.0, 67890.0, 0.0}, "00000012 HUD_L_SOUTH 00000067 HUD_L_EAST "},
        {tacops_local_map, {12345.0, -67890.0, 0.0}, "00000012 HUD_L_NORTH 00000067 HUD_L_WEST "},
        {tacops_local_map, {-999.0, 999.0, 0.0}, "00000000 HUD_L_NORTH 00000000 HUD_L_WEST "},
        // The planet map is half as tall across: 300000 lies beyond its edge there.
        {tacops_local_map, {300000.0, 0.0, 0.0}, "00000300 HUD_L_NORTH 00000000 HUD_L_WEST "},
        {tacops_planet_map, {300000.0, 0.0, 0.0}, ""},
        {tacops_local_map, {0.0, 409600.0, 0.0}, ""},
    };
    for (const pointer_case& c : cases) {
        tacops_mode = c.mode;
        // The line takes the pointer's position from this global, not from an argument.
        tacops_view_center = c.pointer;
        char line[128];
        tacops_pointer_line(line, sizeof line);
        EXPECT_EQ(std::string(line), c.line) << c.pointer.x << ", " << c.pointer.y << " in mode " << c.mode;
    }
    surface_.surface_kind = 0;
    char line[128];
    tacops_pointer_line(line, sizeof line);
    EXPECT_STREQ(line, "") << "in space";
}

TEST_F(TacopsOverlay, TheStrikeIsReadyOnceItsTimeIsUpAndTheAimTakenAndSaysSoOnce)
{
    const test_support::SoundRecording sound({"DVV5.WAV"});
    tacops_ots_state = 1;
    tacops_ots_timer = 100;
    tacops_pick_state = tacops_pick_strike;
    struct countdown_step {
        const char* what;
        int pick_state;
        int frame_ms;
        int state;
        size_t voices;
    };
    // The timer starts at 100 ms. 40 leaves 60, and the next 80 use it up, yet the state stays 1
    // because the aim is not taken. Leaving the strike pick then gives state 2 and the voice. The
    // voice counts are totals so far, so the last row's 1 means that it was not spoken again.
    const std::vector<countdown_step> steps = {
        {"acquiring", tacops_pick_strike, 40, 1, 0},
        {"time is up while still aiming", tacops_pick_strike, 80, 1, 0},
        {"aim taken", tacops_pick_ordinary, 16, 2, 1},
        {"ready", tacops_pick_ordinary, 16, 2, 1},
    };
    for (const countdown_step& s : steps) {
        tacops_pick_state = s.pick_state;
        tacops_strike_countdown(s.frame_ms);
        EXPECT_EQ(tacops_ots_state, s.state) << s.what;
        EXPECT_EQ(sound.voices(), std::vector<std::string>(s.voices, "DVV5.WAV")) << s.what;
    }
    // The steps overrun the time by 20 ms, so this also checks that the timer stops at zero and
    // does not go negative.
    EXPECT_EQ(tacops_ots_timer, 0);
}

TEST_F(TacopsOverlay, TheObjectPanelDropsASelectionThatLeftTheMapsRegion)
{
    region elsewhere{};
    dynamic object;
    tacops_flags |= tacops_track_video;
    struct selection_case {
        region* where;
        bool kept;
    };
    for (const selection_case& c : {selection_case{&surface_, true}, selection_case{&elsewhere, false}}) {
        object.region = c.where;
        // Selected anew on each pass, so that each case starts with the object chosen whatever the
        // last draw did to it.
        selected_object = &object;
        tacops_draw_object_panel();
        EXPECT_EQ(selected_object == &object, c.kept) << (c.kept ? "in the map's region" : "in another region");
    }
}

}  // namespace
