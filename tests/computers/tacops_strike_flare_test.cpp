// The strike point's flare on the tactical map: its clock, colour and size.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "computers/tacops.h"
#include "computers/tacops_strike_flare.h"
#include "core/region_table.h"
#include "hud/hud_colour.h"
#include "support/hud_recorder.h"
#include "support/tacops_map_scope.h"
#include "world/tacops_state.h"

namespace {

constexpr int flare_screen_w = 640;
constexpr int flare_screen_h = 480;

// Alpha goes into the top byte and also scales each channel, multiplied before the division by 256
// so that integer arithmetic does not lose it. Even alpha 255 darkens a little: a channel of 255
// becomes 254.
uint32_t flare_faded(int index, uint32_t alpha)
{
    const uint32_t argb = base_palette_argb(index);
    return alpha << 24 | ((argb >> 16 & 0xFF) * alpha / 256) << 16 | ((argb >> 8 & 0xFF) * alpha / 256) << 8 |
           (argb & 0xFF) * alpha / 256;
}

}  // namespace

// Alpha falls evenly from 255 to 0 over 2000 ms, cut to a whole number: 255 * 1600 / 2000 is 204
// at 400 ms, and 1000 ms gives 127. The half size climbs over the first 1000 ms to 1.25 times the
// size and then holds, so size 8 gives 4 at 400 ms and 10 from 1000 ms on. A ready strike uses
// palette entry 99, otherwise 79.
TEST(TacopsStrikeFlareShape, TheFlareOpensOverASecondAndFadesOverTwo)
{
    struct flare_case {
        int clock;
        bool ready;
        uint32_t colour;
        float half;  // for a flare of size 8
    };
    const std::vector<flare_case> cases = {
        {0, true, flare_faded(99, 255), 0.0f},
        {400, false, flare_faded(79, 204), 4.0f},
        {1000, true, flare_faded(99, 127), 10.0f},
        {1999, false, flare_faded(79, 0), 10.0f},
    };
    for (const flare_case& c : cases) {
        EXPECT_EQ(tacops_strike_flare_colour(c.clock, c.ready), c.colour) << c.clock;
        EXPECT_FLOAT_EQ(tacops_strike_flare_half(c.clock, 8), c.half) << c.clock;
    }
}

// A 16 ms frame adds 32. From 1968 that reaches 2000, where the clock returns to 0. With state 0,
// or with a target so far off that it is not on screen, the clock stays at 100.
TEST(TacopsStrikeFlareClock, TheClockRunsAtTwiceTheFrameTimeWhileAnAimedPointIsOnScreen)
{
    struct clock_case {
        int32_t state;
        vec3d target;
        int clock;
        int after;
    };
    const std::vector<clock_case> cases = {
        {1, {0.0, 0.0, 0.0}, 0, 32},
        {2, {0.0, 0.0, 0.0}, 1000, 1032},
        {1, {0.0, 0.0, 0.0}, 1968, 0},
        {0, {0.0, 0.0, 0.0}, 100, 100},
        {1, {0.0, 1e7, 0.0}, 100, 100},
    };
    region space{};
    const test_support::TacopsMapScope map(space, flare_screen_w, flare_screen_h);
    const test_support::HudRecorder recorder;
    tacops_flags = 0;
    // A whole frame runs first so that the map has a camera to place the targets with; the loop
    // then calls the flare's own draw.
    tacops_run(16);
    for (const clock_case& c : cases) {
        tacops_ots_state = c.state;
        tacops_ots_target = c.target;
        tacops_ots_flare_ms = c.clock;
        tacops_draw_strike_flare(16);
        EXPECT_EQ(tacops_ots_flare_ms, c.after) << "state " << c.state << " from " << c.clock;
    }
    tacops_ots_state = 0;
    tacops_ots_flare_ms = 0;
}
