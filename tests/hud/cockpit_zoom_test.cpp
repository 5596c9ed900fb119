// The on-foot zoom: the keypad keys and the wheel move view_zoom by the frame time, inside the
// weapon's range, with one sound per press.
#include <gtest/gtest.h>

#include <string>

#include "draw/hud_layout.h"
#include "hud/cockpit_zoom.h"

namespace {

// Zoom level, held flags and sound timer are globals shared by the tests, so they go back to rest
// both before and after a test. KeysAndWheelZoomByTheFrameTime also resets between its cases.
class CockpitZoomTest : public testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        view_zoom = 1.0f;
        zoom_out_held = 0;
        zoom_in_held = 0;
        zoom_sound_timer_ms = 0;
    }

    // Runs frames of input, counting the sounds started.
    static int run(const zoom_input& input, int frames, int frame_ms, float max_zoom)
    {
        int sounds = 0;
        // The same input is repeated, so after the first frame a key counts as held, not as
        // pressed again. A non-null return is a sound started.
        for (int i = 0; i < frames; ++i)
            sounds += weapon_zoom_step(input, frame_ms, max_zoom) != nullptr ? 1 : 0;
        return sounds;
    }
};

TEST_F(CockpitZoomTest, WeaponsZoomAsFarAsTheirKindAllows)
{
    struct Case {
        int kind;
        bool scope;
        float max_zoom;
    };
    // Kind 3 shows the scope deciding alone: 0 without it, 8 with it. A maximum of 0 means the
    // weapon cannot zoom.
    const Case cases[] = {
        {5, false, 4.0f}, {23, false, 4.0f}, {7, false, 5.0f}, {12, false, 8.0f}, {14, true, 6.0f},
        {3, false, 0.0f}, {3, true, 8.0f},   {-1, false, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(weapon_zoom_max(c.kind, c.scope), c.max_zoom) << "kind " << c.kind;
}

TEST_F(CockpitZoomTest, KeysAndWheelZoomByTheFrameTime)
{
    struct Case {
        zoom_input input;
        float start;
        float expected;
    };
    // 20 ms frames: the keys move 0.003 a millisecond, a wheel notch adds 0.012 a millisecond.
    const Case cases[] = {
        {{false, true, 0}, 1.0f, 1.06f},
        {{false, false, 120}, 1.0f, 1.3f},
        {{true, false, 0}, 2.0f, 1.94f},
        {{false, false, -120}, 2.0f, 1.7f},
    };
    for (const Case& c : cases) {
        reset();
        view_zoom = c.start;
        weapon_zoom_step(c.input, 20, 8.0f);
        // A wheel turn of 120 moves at 0.003 + 0.012 a millisecond, so 20 ms take 1.0 to 1.3; a
        // key alone gives 20 * 0.003 = 0.06.
        EXPECT_NEAR(view_zoom, c.expected, 1e-4f);
    }
}

TEST_F(CockpitZoomTest, ZoomStaysInsideItsRange)
{
    EXPECT_EQ(run({true, false, 0}, 3, 20, 4.0f), 0) << "zooming out at 1.0 plays nothing";
    EXPECT_EQ(view_zoom, 1.0f);
    view_zoom = 4.0f;
    // With the timer at zero, only the limit itself can explain the silence that follows.
    zoom_sound_timer_ms = 0;
    EXPECT_EQ(run({false, true, 0}, 3, 20, 4.0f), 0) << "zooming in at the maximum plays nothing";
    EXPECT_EQ(view_zoom, 4.0f);
    EXPECT_EQ(run({false, true, 0}, 1, 20, 0.0f), 0);
    EXPECT_EQ(view_zoom, 1.0f) << "a weapon that cannot zoom puts the view back";
}

TEST_F(CockpitZoomTest, OneSoundPerPress)
{
    EXPECT_EQ(run({false, true, 0}, 10, 20, 8.0f), 1) << "held for ten frames";
    // A frame without input releases the key, so the next call is a new press.
    run({}, 1, 20, 8.0f);
    EXPECT_EQ(run({false, true, 0}, 1, 20, 8.0f), 0) << "pressed again before the timer ran out";
    run({}, 1, 20, 8.0f);
    zoom_sound_timer_ms = 0;
    EXPECT_EQ(std::string(weapon_zoom_step({true, false, 0}, 20, 8.0f)), "WEAPON_ZOOM_OUT.WAV");
}

}  // namespace
