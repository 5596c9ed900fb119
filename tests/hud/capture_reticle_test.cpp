// The object view's capture reticle: the text and marks for an object held, free to take, out of
// reach of the beam or closing a tow loop, and where the mark lies from the tow anchor.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "hud/capture_reticle.h"
#include "hud/hud_colour.h"
#include "objects/dynamic.h"
#include "sensor_fixture.h"
#include "support/hud_recorder.h"
#include "support/screen_size.h"

namespace {

using sensor_test::SensorFixture;
using test_support::hud_op;

// Draws the capture reticle for one towed object into a recorder and tells its parts apart by
// palette colour: 3 for the corner brackets, 11 for the box of an object that can be taken, 79 for
// the cross of one that cannot. The fixture's helpers count the lines of a colour or find their
// middle. Tow links between object and player, the type's flags and the blink phase choose what is
// drawn. The last test checks the tow chain walk by itself, without drawing.
constexpr int reticle_left = 444;
constexpr int reticle_right = 634;
constexpr int reticle_top = 346;
constexpr int reticle_bottom = 475;
constexpr int32_t reticle_towable = 0x200000;

class CaptureReticleTest : public SensorFixture {
protected:
    // The marks are drawn in the steady phase of the blink, whatever phase an earlier test left.
    void SetUp() override
    {
        SensorFixture::SetUp();
        blink_on = 0;
    }

    void TearDown() override
    {
        player->towing = nullptr;
        blink_on = 0;
        object_types[test_support::SENSOR_CRUISER].flags = saved_flags;
    }

    // Colour is the only thing that separates box, cross and brackets in the recording, so each
    // must keep its own palette entry for the counts to hold.
    int lines_in(int palette) const
    {
        int n = 0;
        for (const test_support::hud_call& call : recorder.of(hud_op::line))
            n += call.colour == base_palette_argb(palette);
        return n;
    }

    // The middle of the lines drawn in the palette colour.
    int middle_x(int palette) const
    {
        // Averages the x of both ends of each line, which gives the centre of a symmetric mark.
        // Without such lines the result is -1, which no expected position equals.
        int sum = 0;
        int n = 0;
        for (const test_support::hud_call& call : recorder.of(hud_op::line)) {
            if (call.colour == base_palette_argb(palette)) {
                sum += call.at[0] + call.at[2];
                n += 2;
            }
        }
        return n > 0 ? sum / n : -1;
    }

    bool range_shown() const
    {
        for (const std::string& text : recorder.texts()) {
            // Only the start of the text is compared, so whatever follows the prefix does not
            // matter.
            if (text.rfind("HUD_CAPTURE_RNG", 0) == 0)
                return true;
        }
        return false;
    }

    test_support::ScreenSizeScope screen{640, 480};
    test_support::HudRecorder recorder;
    // Read when the fixture is built, before a test changes the flags. The type table is global,
    // so TearDown writes this value back.
    int32_t saved_flags = object_types[test_support::SENSOR_CRUISER].flags;
};

TEST_F(CaptureReticleTest, TheMarkTellsWhetherTheObjectCanBeTakenInTow)
{
    struct Case {
        const char* name;
        bool held;
        bool towable;
        bool tows_player;
        int blink;
        bool range;
        int box_lines;    // palette 11
        int cross_lines;  // palette 79
    };
    const Case cases[] = {
        {"held", true, true, false, 0, false, 0, 0},
        {"free to take", false, true, false, 0, true, 4, 0},
        {"not for the beam", false, false, false, 0, true, 0, 6},
        {"closing a loop", false, true, true, 0, true, 0, 6},
        {"blinking", false, true, false, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        recorder.clear();
        dynamic* const object = make(test_support::SENSOR_CRUISER, {3000, 0, 0});
        // The bit is only ever added, so the case that is not for the beam relies on the cruiser
        // type lacking it to begin with.
        object_types[test_support::SENSOR_CRUISER].flags = c.towable ? saved_flags | reticle_towable : saved_flags;
        player->towing = object;
        object->towed_by = c.held ? player : nullptr;
        // The object towing the player while the player's tow points at the object closes the
        // loop, so the cross appears although the type is towable.
        object->towing = c.tows_player ? player : nullptr;
        blink_on = c.blink;
        capture_reticle_draw(reticle_left, reticle_right, reticle_top, reticle_bottom, *object);
        EXPECT_EQ(recorder.text("HUD_CAPTURE") != nullptr, c.held) << c.name;
        EXPECT_EQ(range_shown(), c.range) << c.name;
        EXPECT_EQ(lines_in(11), c.box_lines) << c.name;
        EXPECT_EQ(lines_in(79), c.cross_lines) << c.name;
        // Two lines for each of four corners, in every case, even in the blink phase that hides
        // the box and range.
        EXPECT_EQ(lines_in(3), 8) << c.name << ": the four corner brackets always";
        // Breaks the links so that no loop through the player outlasts its case.
        object->towing = nullptr;
        object->towed_by = nullptr;
    }
}

TEST_F(CaptureReticleTest, TheBoxMovesTowardTheObjectsSideOfTheCraft)
{
    object_types[test_support::SENSOR_CRUISER].flags = saved_flags | reticle_towable;
    // The centre is (444 + 634) / 2 = 539 and half the width is 95, so an object straight along +y
    // puts the box at 634, the right edge, and one along -y at 444, the left edge.
    const int centre = (reticle_left + reticle_right) / 2;
    const int width = reticle_right - reticle_left;
    struct Case {
        vec3d pos;
        int box_x;
    };
    // The player's craft faces +x; its second axis is +y.
    for (const Case& c : {Case{{3000, 0, 0}, centre}, Case{{0, 3000, 0}, centre + width / 2},
             Case{{0, -3000, 0}, centre - width / 2}}) {
        recorder.clear();
        dynamic* const object = make(test_support::SENSOR_CRUISER, c.pos);
        player->towing = object;
        capture_reticle_draw(reticle_left, reticle_right, reticle_top, reticle_bottom, *object);
        EXPECT_NEAR(middle_x(11), c.box_x, 2) << c.pos.x << "," << c.pos.y;
        EXPECT_EQ(middle_x(3), centre) << "the brackets stay at the centre";
    }
}

TEST(TowChainTest, AChainLeadingBackOrRunningOnWithoutEndIsALoop)
{
    dynamic a;
    dynamic b;
    dynamic c;
    dynamic player;
    a.towing = &b;
    // The chain from a ends at b without meeting the player, so it is no loop.
    EXPECT_FALSE(tow_chain_reaches(&a, &player));
    b.towing = &player;
    EXPECT_TRUE(tow_chain_reaches(&a, &player));
    b.towing = &c;
    // The chain now runs a, b, c, b and so on. The walk must stop by itself, and it answers true,
    // just as if the player had been reached.
    c.towing = &b;  // a loop that never reaches the player still ends
    EXPECT_TRUE(tow_chain_reaches(&a, &player));
}

}  // namespace
