// The flight instruments drawn into a recorder for a fighter of the player: the flight path
// marker, the terrain cue and its voice, the pitch ladder's labels, the speed read-out and the
// attack envelope, and the engines' level under a hover's word.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "draw/g2d_frame.h"
#include "hud/flight_instruments.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/terrain_warning.h"
#include "ship/gamer.h"
#include "support/fake_sound.h"
#include "support/hud_recorder.h"
#include "support/object_kit.h"
#include "support/screen_size.h"

namespace {

using test_support::hud_call;
using test_support::hud_op;
using test_support::HudRecorder;

constexpr int instruments_fighter_slot = 1;

class FlightInstrumentsTest : public testing::Test {
protected:
    void SetUp() override
    {
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO),
            test_support::object_type("TARGET.3D", OBJTYPE_CARGO)});
        objects.craft_slots();
        set_viewport(0, 0, 639, 479);
        craft = &craft_slots[instruments_fighter_slot];
        player_craft = craft;
        control = craft_control_of(craft);
        control->is_atv = 0;
        control->view_roll_cos = 1 << 30;
        control->view_roll_sin = 0;
        frame3d_init(craft->orient);
        craft->objdef = &object_types[0];
        frame_ms = 100;
        blink_on = 0;
        hud_blink_phase = 0;
        hud_steer_value = 0.0f;
        terrain_warning_repeat_ms = 0;
    }

    // The blink phases are shared by every display; a test that sets them must not leave them set.
    void TearDown() override
    {
        player_craft = nullptr;
        blink_on = 0;
        hud_blink_phase = 0;
    }

    std::vector<hud_call> circles() const { return recorder.of(hud_op::circle); }

    test_support::ScreenSizeScope screen{640, 480};
    test_support::ObjectKit objects;
    HudRecorder recorder;
    dynamic* craft = nullptr;
    craft_control* control = nullptr;
};

TEST_F(FlightInstrumentsTest, PathMarkerShowsWhereTheCraftGoesAndLosesItsCircleFlyingBackwards)
{
    // An eighth to the right and a sixteenth up: the focal length is half the screen width.
    vec3d_set(craft->vel, 64.0, 8.0, 4.0);
    flight_hud_draw(241, 140, 402, 317);
    ASSERT_EQ(circles().size(), 1u);
    EXPECT_EQ(circles()[0].at, (std::vector<int>{360, 220, 4}));
    EXPECT_TRUE(recorder.hasLine(356, 220, 350, 220));

    recorder.clear();
    vec3d_set(craft->vel, -64.0, -8.0, -4.0);
    flight_hud_draw(241, 140, 402, 317);
    EXPECT_TRUE(circles().empty());
    EXPECT_TRUE(recorder.hasLine(356, 220, 350, 220));
    EXPECT_TRUE(recorder.hasLine(360, 216, 360, 212));
}

TEST_F(FlightInstrumentsTest, TerrainCueClosesInBlinksAndWarnsAtMostEveryHalfSecond)
{
    test_support::SoundRecording sound({"DVV15.WAV"});
    const auto voices = [&] { return sound.device().lines("play DVV15").size(); };
    // The right arrowhead's first line starts at the centre plus the gap.
    const auto arrow_from = [&](int gap) { return recorder.hasLine(320 + gap, 240, 320 + gap + 9, 249); };
    struct Case {
        float value;
        int blink;
        bool arrows;
        int gap;
    };
    const Case cases[] = {
        {0.0f, 1, false, 0},
        {60.0f, 0, true, 20},
        {100.0f, 0, false, 0},
        {100.0f, 1, true, 0},
    };
    for (const Case& c : cases) {
        recorder.clear();
        hud_blink_phase = c.blink;
        hud_set_steer_value(c.value);
        flight_hud_draw(241, 140, 402, 317);
        EXPECT_EQ(arrow_from(c.gap), c.arrows) << c.value << " blink " << c.blink;
        EXPECT_EQ(hud_steer_value, 0.0f);
    }
    EXPECT_EQ(voices(), 0u);

    // Below the clearance: doubled arrowheads meeting at the centre, and the voice.
    hud_blink_phase = 1;
    int frames_with_voice = 0;
    for (int frame = 0; frame < 12; ++frame) {
        recorder.clear();
        const size_t before = voices();
        hud_set_steer_value(102.0f);
        flight_hud_draw(241, 140, 402, 317);
        if (voices() > before)
            ++frames_with_voice;
        if (frame == 0) {
            EXPECT_TRUE(recorder.hasLine(319, 240, 319 + 18, 258));
        }
    }
    // 1200 ms of frames of 100 ms: at 0, 500 and 1000 ms.
    EXPECT_EQ(frames_with_voice, 3);
}

TEST_F(FlightInstrumentsTest, LadderLabelsCountBackBeyondVertical)
{
    vec3d_set(craft->vel, 100.0, 0.0, 0.0);
    // Nose 100 degrees up puts the rungs from 60 to 140 degrees in view.
    control->view_pitch = -100 * 182;
    flight_hud_draw(0, 0, 639, 479);
    const std::vector<std::string> shown = recorder.texts();
    for (const char* label : {"80", "70", "60"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), label), shown.end()) << label;
    // Rung 100 sits where 80 reads: never the raw angle.
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "100"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "110"), shown.end());
}

TEST_F(FlightInstrumentsTest, PitchLadderLeavesInSpaceWhileArmedButNotOnASurface)
{
    vec3d_set(craft->vel, 100.0, 0.0, 0.0);
    region surface;
    surface.surface_kind = 7;
    struct Case {
        region* where;
        uint8_t armed;
        bool ladder;
    };
    const Case cases[] = {{nullptr, 0, true}, {nullptr, 1, false}, {&surface, 1, true}};
    for (const Case& c : cases) {
        recorder.clear();
        craft->region = c.where;
        control->weapons_armed = c.armed;
        flight_hud_draw(0, 0, 639, 479);
        EXPECT_EQ(recorder.text("0") != nullptr, c.ladder) << (c.where != nullptr) << int(c.armed);
    }
    craft->region = nullptr;
}

TEST_F(FlightInstrumentsTest, SpeedOutsideTheScaleBlinks)
{
    struct Case {
        double forward;
        const char* shown;
    };
    const Case cases[] = {{-3.0, "3"}, {150000.0, "99999"}, {250.0, "250"}};
    for (const Case& c : cases) {
        vec3d_set(craft->vel, c.forward, 0.0, 0.0);
        for (const int blink : {0, 1}) {
            recorder.clear();
            blink_on = blink;
            speed_tape_draw(200, 219, 80, false);
            const bool steady = c.forward >= 0.0 && c.forward <= 99999.0;
            EXPECT_EQ(recorder.text(c.shown) != nullptr, steady || blink == 0) << c.forward << " blink " << blink;
        }
    }
}

TEST_F(FlightInstrumentsTest, MatchedSpeedLabelsTheCommandedMarker)
{
    dynamic other;
    craft->match_speed_target = &other;
    control->control_word_d = 50;
    control->throttle = 200;
    speed_tape_draw(200, 219, 80, true);
    const std::vector<hud_call> markers = recorder.of(hud_op::marker);
    ASSERT_EQ(markers.size(), 1u);
    // Commanded 100 m/s at rest: 6 pixels per 100 above the centre row.
    EXPECT_EQ(markers[0].at[1], 213);
    EXPECT_NE(recorder.text(" M"), nullptr);
    craft->match_speed_target = nullptr;
}

// A hovering craft whose engines run below full shows their level under its VTOL word: damaged
// engines may never reach the speed that ends the hover.
TEST_F(FlightInstrumentsTest, AHoverOnDamagedEnginesShowsTheirLevel)
{
    const auto owned = std::make_unique<GAMER_CLASS>();
    GAMER_CLASS& record = *owned;
    gamer = &record;
    control->engine_on = 1;
    struct Case {
        uint8_t landing_state;
        int engine;
        const char* note;  // null for none
    };
    const Case cases[] = {
        {1, 42, " ENG 42% "}, {1, 100, nullptr}, {0, 42, nullptr}, {2, 42, nullptr},
    };
    for (const Case& c : cases) {
        recorder.clear();
        control->landing_state = c.landing_state;
        record.fighters[instruments_fighter_slot - 1].systems[7].health = static_cast<int8_t>(c.engine);
        speed_tape_draw(200, 219, 80, true);
        if (c.note != nullptr)
            EXPECT_NE(recorder.text(c.note), nullptr) << int{c.landing_state} << " at " << c.engine;
        else
            EXPECT_TRUE(recorder.text(" ENG 42% ") == nullptr && recorder.text(" ENG 100% ") == nullptr)
                << int{c.landing_state} << " at " << c.engine;
    }
    control->landing_state = 0;
    control->engine_on = 0;
    gamer = nullptr;
}

TEST_F(FlightInstrumentsTest, AltitudeTapeOnlyOverASurfaceWithTheHoldMarker)
{
    altitude_tape_draw(440, 218, 80, false);
    EXPECT_TRUE(recorder.calls.empty());

    region surface;
    surface.surface_kind = 7;
    craft->region = &surface;
    vec3d_set(craft->pos, 0.0, 0.0, 1000.0);
    craft->hold_altitude = 100.0f;
    altitude_tape_draw(440, 218, 80, false);
    const hud_call* value = recorder.text("3280");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->at, (std::vector<int>{440, 217}));
    EXPECT_EQ(recorder.of(hud_op::rect).size(), 1u);
    EXPECT_NE(recorder.text("H 328"), nullptr);
    // Major ticks every 10000 ft; the one at 0 ft sits beside the value box and is left out.
    EXPECT_NE(recorder.text("1"), nullptr);
    EXPECT_NE(recorder.text("2"), nullptr);
    EXPECT_EQ(recorder.text("0"), nullptr);

    recorder.clear();
    altitude_tape_draw(440, 218, 80, true);
    const hud_call* compact = recorder.text("3280");
    ASSERT_NE(compact, nullptr);
    EXPECT_EQ(compact->at, (std::vector<int>{448, 220}));
    EXPECT_TRUE(recorder.of(hud_op::rect).empty());
    craft->region = nullptr;
    craft->hold_altitude = -1.0f;
}

class AttackEnvelopeTest : public FlightInstrumentsTest {
protected:
    void SetUp() override
    {
        FlightInstrumentsTest::SetUp();
        surface.surface_kind = 7;
        craft->region = &surface;
        target.flags = 0x20000000;
        target.objdef = &target_type;
        target_type.type = 2;
        target_type.min_range = 8000.0f;
        target_type.max_range = 16000.0f;
        target_type.ceiling = 3000.0f;
        target_type.min_altitude = 0.0f;
        control->target = &target;
        control->radar_range_mode = 2;
        vec3d_set(craft->pos, 0.0, 0.0, 1000.0);
        vec3d_set(target.pos, 4000.0, 0.0, 0.0);
    }

    void TearDown() override
    {
        craft->region = nullptr;
        control->target = nullptr;
        craft->objdef = &object_types[0];
        FlightInstrumentsTest::TearDown();
    }

    region surface;
    dynamic target;
    objdef target_type;
    objdef own_type;
};

TEST_F(AttackEnvelopeTest, BoxShowsOneMarkerPerConditionHeld)
{
    attack_envelope_draw(190, 140, 12, 6);
    EXPECT_EQ(recorder.of(hud_op::rect).size(), 2u);
    // In range, outside the minimum, above the lower and below the upper bound: it blinks, and
    // shows in the off phase with all four markers.
    EXPECT_EQ(recorder.of(hud_op::marker).size(), 4u);
    recorder.clear();
    blink_on = 1;
    attack_envelope_draw(190, 140, 12, 6);
    EXPECT_TRUE(recorder.calls.empty());

    // Out of range a steady box without the in-range marker.
    recorder.clear();
    vec3d_set(target.pos, 40000.0, 0.0, 0.0);
    attack_envelope_draw(190, 140, 12, 6);
    const std::vector<hud_call> markers = recorder.of(hud_op::marker);
    EXPECT_EQ(markers.size(), 3u);
    EXPECT_TRUE(std::none_of(markers.begin(), markers.end(),
        [](const hud_call& c) { return c.side == hud_marker_side::left; }));
}

TEST_F(AttackEnvelopeTest, EqualBoundsOfABandTypeDrawNoEnvelope)
{
    own_type.flags = 0x8;
    craft->objdef = &own_type;
    target_type.min_altitude = 3000.0f;
    attack_envelope_draw(190, 140, 12, 6);
    EXPECT_TRUE(recorder.calls.empty());
    // With a band the range limit follows the height inside it.
    target_type.min_altitude = 0.0f;
    attack_envelope_draw(190, 140, 12, 6);
    EXPECT_EQ(recorder.of(hud_op::rect).size(), 2u);
}

}  // namespace
