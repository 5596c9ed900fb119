// The lamp row under the view: which lamps a vehicle gets, where the row starts, their colours and
// the hot buttons moved onto them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/asset_manager.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "hud/hot_button_lamps.h"
#include "hud/hud_panels.h"
#include "menus/hotbar.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "support/asset_classes.h"
#include "support/hud_recorder.h"
#include "support/object_kit.h"
#include "support/screen_size.h"

namespace {

using test_support::hud_op;

constexpr int lamps_test_slot = 2;
// Given to the first object type in SetUp and left out of the second, so a test changes which of
// the two the craft refers to by its type index.
constexpr int32_t lamps_test_flies = 0x20;
constexpr uint32_t lamps_green = 0xFF3FFF3F;
constexpr uint32_t lamps_yellow = 0xFFFFFF00;
constexpr uint32_t lamps_blue = 0xFF3F3FFF;
constexpr uint32_t lamps_lit = 0xFFFFFF3F;

// Each test sets state on the player's craft, its control block or the gamer record, calls the
// lamp code, and reads the result back from the bitmaps in the recorder. Lamps are identified by
// drawing order, so index 0 is the leftmost lamp.
class LampRowTest : public testing::Test {
protected:
    // The order matters: the type table and the craft slots have to exist before player_craft and
    // its objdef can point into them.
    void SetUp() override
    {
        // The player's class lacks no system: with the command craft stowed the fighter goes by it
        // and carries its disruptor.
        test_support::command_first_asset_class(*record, "CLASS\n{\n    ASSET { fighter, alliance, FIGHTER, FIGHTER.3D, 0 }\n}\n");
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_FIGHTER, lamps_test_flies),
            test_support::object_type("NONE.3D", OBJTYPE_CARGO, 0)});
        objects.craft_slots();
        player_craft = &craft_slots[lamps_test_slot];
        player_craft->flags = DYN_FLAG_LIVE;
        player_craft->objdef = &object_types[0];
        player_craft->integrity = 100;
        gamer = record.get();
    }

    // The globals are cleared here because the record and the kit they refer to are fixture
    // members, destroyed right after this runs. Both blink phases go back to 0 for the next test.
    void TearDown() override
    {
        player_craft = nullptr;
        gamer = nullptr;
        asset_manager.parse("");
        blink_on = 0;
        hud_blink_phase = 0;
    }

    // Looked up from player_craft on each call, so it is usable only between SetUp and TearDown.
    craft_control& control() { return *craft_control_of(player_craft); }

    // Left edges and colours of the lamps drawn.
    std::vector<int> lamp_lefts() const
    {
        std::vector<int> lefts;
        for (const test_support::hud_call& call : recorder.of(hud_op::bitmap))
            lefts.push_back(call.at[0]);
        return lefts;
    }

    std::vector<uint32_t> lamp_colours() const
    {
        std::vector<uint32_t> colours;
        for (const test_support::hud_call& call : recorder.of(hud_op::bitmap))
            colours.push_back(call.colour);
        return colours;
    }

    // An entry with id 0 ends the table. An unknown id yields that end entry, so the caller's
    // comparison fails instead of the search running past the table.
    static const hotbar_button& button(int id)
    {
        const hotbar_button* b = hotbar_select_table();
        while (b->id != id && b->id != 0)
            ++b;
        return *b;
    }

    std::unique_ptr<GAMER_CLASS> record = std::make_unique<GAMER_CLASS>(GAMER_CLASS::staging{});
    test_support::ScreenSizeScope screen{640, 480};
    test_support::ObjectKit objects;
    test_support::HudRecorder recorder;
};

TEST(LampRowPlace, TheRowIsCentredOnTheView)
{
    struct Case {
        int count;
        int first_x;
    };
    // Each lamp takes 28 pixels and the row is centred on x 320, so the first lamp starts at 320 -
    // 14 * count: 306 for one lamp, 222 for seven.
    for (const Case c : {Case{1, 306}, Case{2, 292}, Case{3, 278}, Case{4, 264}, Case{7, 222}})
        EXPECT_EQ(lamp_first_x(c.count), c.first_x) << c.count;
}

TEST_F(LampRowTest, AFlyingFighterReadyToFireGetsFourLampsAndItsButtonsMoveOntoThem)
{
    control().is_fighter = 1;
    player_craft->status = STATUS_ACTIVE;
    lamp_row_draw();
    EXPECT_EQ(lamp_lefts(), (std::vector<int>{264, 292, 320, 348}));
    EXPECT_EQ(lamp_colours(), (std::vector<uint32_t>{lamps_blue, lamps_blue, lamps_blue, lamps_blue}));
    // The first lamp is the weapon lamp, the last the autopilot's.
    EXPECT_EQ(recorder.of(hud_op::bitmap)[0].source, (std::vector<float>{104, 116, 32, 64}));
    // The first lamp's picture spans 32 to 64 and the fourth's 96 to 128. That is two cells of 32
    // apart for three places in the row, so the picture does not simply follow the position.
    EXPECT_EQ(recorder.of(hud_op::bitmap)[3].source, (std::vector<float>{104, 116, 96, 128}));
    EXPECT_EQ(recorder.of(hud_op::bitmap)[0].at, (std::vector<int>{264, 326, 291, 338}));
    const hotbar_button& weapon = button(47);
    // The button is the lamp's rectangle widened by one pixel at the left, top and right: 264,
    // 326, 291 become 263, 325, 292. Its height of 13 from 325 ends at the lamp's bottom, 338.
    EXPECT_EQ((std::vector<int>{weapon.x1, weapon.y1, weapon.x2, weapon.height}), (std::vector<int>{263, 325, 292, 13}));
    EXPECT_EQ(button(50).x1, 347);
}

TEST_F(LampRowTest, TheWeaponLampLightsWithTheDisruptorOnInTheBlinksOffPhase)
{
    control().is_fighter = 1;
    player_craft->status = STATUS_ACTIVE;
    player_craft->coll_flags = COLL_COUNTERMEASURES;
    struct Case {
        int blink;
        uint32_t colour;
    };
    for (const Case c : {Case{0, lamps_lit}, Case{1, lamps_blue}}) {
        recorder.clear();
        blink_on = c.blink;
        lamp_row_draw();
        // Stops the test before index 0 is read from an empty vector.
        ASSERT_FALSE(lamp_colours().empty());
        EXPECT_EQ(lamp_colours()[0], c.colour) << c.blink;
    }
    player_craft->coll_flags = 0;
}

TEST_F(LampRowTest, TheCommandCraftShowsItsConditionAndTow)
{
    control().is_command_craft = 1;
    // Only the index moves to the second type; the objdef pointer stays on the first.
    player_craft->objdef_index = 1;
    dynamic towed;
    player_craft->towing = &towed;
    hud_blink_phase = 1;
    struct Case {
        int16_t condition;
        uint32_t colour;
    };
    // Condition 3 shows the same blue as a lamp that is not lit.
    for (const Case c : {Case{1, lamps_green}, Case{2, lamps_yellow}, Case{3, lamps_blue}}) {
        recorder.clear();
        record->condition = c.condition;
        lamp_row_draw();
        // Status, condition, distress, friendly target, tow: five lamps from 250.
        EXPECT_EQ(lamp_lefts(), (std::vector<int>{250, 278, 306, 334, 362}));
        EXPECT_EQ(lamp_colours(), (std::vector<uint32_t>{lamps_green, c.colour, lamps_blue, lamps_blue, lamps_lit}));
    }
    EXPECT_EQ(button(48).x1, 361);
    // The towed object is local to this test, so the craft must let go of it before it goes out of
    // scope.
    player_craft->towing = nullptr;
    player_craft->objdef_index = 0;
}

TEST_F(LampRowTest, DistressBlinksAgainstTheTargetAndStaysLitWhenBothAreAbandoned)
{
    dynamic target;
    target.flags = DYN_FLAG_LIVE;
    control().target = &target;
    struct Case {
        bool own;
        bool other;
        int blink;
        bool lit;
    };
    // The craft's own distress lights the lamp in phase 0 and the target's in phase 1. With both
    // set, one or the other applies in either phase, so the lamp never goes dark.
    const Case cases[] = {
        {false, false, 0, false}, {false, false, 1, false},
        {true, false, 0, true}, {true, false, 1, false},
        {false, true, 0, false}, {false, true, 1, true},
        {true, true, 0, true}, {true, true, 1, true},
    };
    for (const Case& c : cases) {
        player_craft->derelict = c.own;
        target.derelict = c.other;
        blink_on = c.blink;
        EXPECT_EQ(lamp_distress(), c.lit) << c.own << c.other << c.blink;
    }
    control().target = nullptr;
}

TEST_F(LampRowTest, TheAutopilotLampBlinksFastAndLightsForItsSecondMode)
{
    control().is_fighter = 1;
    struct Case {
        uint8_t autopilot;
        int phase;
        uint32_t colour;
    };
    // This lamp follows hud_blink_phase, not blink_on: mode 1 is blue in phase 0 and green in
    // phase 1, while mode 3 has its own colour in phase 1.
    for (const Case c : {Case{0, 1, lamps_blue}, Case{1, 0, lamps_blue}, Case{1, 1, lamps_green}, Case{3, 1, lamps_lit}}) {
        recorder.clear();
        control().autopilot = c.autopilot;
        hud_blink_phase = c.phase;
        lamp_row_draw();
        // The autopilot lamp is drawn last for a fighter, so taking the last colour works however
        // many lamps come before it.
        EXPECT_EQ(lamp_colours().back(), c.colour) << int{c.autopilot} << " " << c.phase;
    }
}

}  // namespace
