// The read-outs on the hot buttons: the status column's gauges, grey buttons and one-frame
// request texts, and the craft buttons' labels, command box and status squares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/command_switches.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "hud/hud_panels.h"
#include "menus/hotbar.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/weapon_records.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "support/hud_recorder.h"
#include "support/object_kit.h"
#include "support/screen_size.h"

namespace {

using test_support::hud_call;
using test_support::hud_op;

// Flag given to the one object type these tests register. The last test clears it, and the craft
// buttons then draw nothing.
constexpr int32_t readouts_flies = 0x20;
constexpr uint32_t readouts_grey = 0xFF606060;
// A palette index, compared with the colour of recorded label text. The grey above it is a packed
// ARGB value, compared with the pen of recorded lines, so the two cannot be swapped.
constexpr int readouts_grey_label = 40;

// The carrier's CRAFTS entry refers to the second class by the name fighter, so the two names have
// to change together. Neither class mentions a ground vehicle, which the test of the grey craft
// buttons relies on.
constexpr const char* readouts_carrier = R"(
CLASS
{
    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }
    CRAFTS { fighter, alliance, INTERCEPTOR.3D, 0, 20 }
}
CLASS
{
    ASSET { fighter, alliance, INTERCEPTOR, INTERCEPTOR.3D, 0 }
}
)";

// Each test boards a craft slot, sets fields on the craft or its control record, calls a draw
// function and then searches the recorded calls. The search helpers take their coordinates from
// the button table of the boarded craft, so they follow the layout, but they need a craft with a
// table on board.
class HotButtonReadoutsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // One type serves every slot, and board() points at it by index 0. Which buttons appear
        // therefore depends on the slot, not on the type.
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO, readouts_flies)});
        objects.craft_slots();
        test_support::command_first_asset_class(*kit.record, readouts_carrier);
        hotbar_init_texts();
    }

    void TearDown() override
    {
        // gun_ dies with the fixture while the craft slot is reached through a global, so the
        // pointer is dropped first. Once player_craft is null the slot could no longer be found
        // from here.
        if (player_craft != nullptr)
            player_craft->guns = nullptr;
        player_craft = nullptr;
        asset_manager.parse("");
        // The requests and blink flags are globals. A request left standing would put its text
        // into the first draw of a later test.
        std::fill(std::begin(hud_panel_requests), std::end(hud_panel_requests), 0);
        blink_on = 0;
        hud_blink_phase = 0;
    }

    // The player in slot `slot`, of the kind that slot holds.
    craft_control& board(int slot)
    {
        // The returned control record belongs to this slot, so a test that boards another slot
        // must use the new reference. Fields set on object_types[0] carry over to whichever craft
        // is boarded next.
        player_craft = &craft_slots[slot];
        player_craft->flags = DYN_FLAG_LIVE;
        player_craft->objdef = &object_types[0];
        player_craft->guns = &gun_;  // its gun is fitted
        return *craft_control_of(player_craft);
    }

    static const hotbar_button& row(int id)
    {
        // The table comes from the current player craft and is null for a person or without a
        // player, so a craft with buttons must be boarded first. The walk stops at the end marker,
        // which means an unknown id yields that marker row and not a null.
        const hotbar_button* b = hotbar_select_table();
        while (b->id != id && b->kind != hotbar_kind_end)
            ++b;
        return *b;
    }

    // The palette text drawn at the row's label point, or null.
    const hud_call* label_of(int id) const
    {
        const hotbar_button& b = row(id);
        // The label sits one pixel below the button's middle. With y1 = 100 and height 17 this is
        // 217 / 2 + 1 = 109.
        const int y = (2 * b.y1 + b.height) / 2 + 1;
        for (const hud_call& call : recorder.calls) {
            // Palette text in font 2 within the button's width counts as the label, which keeps
            // gauge values to the right of the button out. The result points into recorder.calls
            // and is valid only until the recorder is cleared.
            if (call.op == hud_op::text && call.palette_text && call.font == 2 && call.at[1] == y &&
                call.at[0] >= b.x1 - 1 && call.at[0] <= b.x2)
                return &call;
        }
        return nullptr;
    }

    // The value shown by a gauge beside the row, or "" when none is drawn.
    std::string gauge_of(int id) const
    {
        const hotbar_button& b = row(id);
        for (const hud_call& call : recorder.calls) {
            // A gauge is recognised by place and kind: text that is not palette text, starting
            // right of the button and within its height. The first match wins.
            if (call.op == hud_op::text && !call.palette_text && call.at[0] > b.x2 && call.at[1] >= b.y1 &&
                call.at[1] <= b.y1 + b.height)
                return call.text;
        }
        return "";
    }

    bool outlined_in(int id, uint32_t argb) const
    {
        const hotbar_button& b = row(id);
        return std::any_of(recorder.calls.begin(), recorder.calls.end(), [&](const hud_call& call) {
            // The top edge alone stands for the whole outline. It has to match exactly, from one
            // pixel left of the button to its right side, in the given pen colour.
            return call.op == hud_op::line && call.pen.argb == argb && call.at == std::vector<int>{b.x1 - 1, b.y1, b.x2, b.y1};
        });
    }

    // The fixture's members are built in this order and destroyed in reverse, so the screen size
    // is in place before the recorder starts and outlives it.
    test_support::ScreenSizeScope screen{640, 480};
    test_support::ObjectKit objects;
    test_support::CrewRecordKit kit;
    gun gun_{};
    test_support::HudRecorder recorder;
};

TEST_F(HotButtonReadoutsTest, EachVehicleKindHasItsOwnTableAndOthersNone)
{
    struct Case {
        int slot;
        int first_id;
        int last_left_id;
    };
    // Command craft, fighter, shuttle, ground vehicle: the left column ends with the drive button.
    for (const Case c : {Case{0, 39, 157}, Case{1, 41, 157}, Case{17, 41, 157}, Case{33, 41, 157}}) {
        board(c.slot);
        const hotbar_button* table = hotbar_select_table();
        ASSERT_NE(table, nullptr) << c.slot;
        EXPECT_EQ(table[0].id, c.first_id) << c.slot;
        // Both arms come to the same height, since 112 + 18 * 11 = 310. The first spells it out as
        // eleven steps of 18 from 112.
        EXPECT_EQ(row(c.last_left_id).y1, c.slot == 0 ? 112 + 18 * 11 : 310) << c.slot;
    }
    // Slot 66 holds a person, who has no button table, and neither has a missing player. row()
    // would follow a null pointer in both states, so the table is asked for directly.
    board(66);
    EXPECT_EQ(hotbar_select_table(), nullptr);
    player_craft = nullptr;
    EXPECT_EQ(hotbar_select_table(), nullptr);
}

TEST_F(HotButtonReadoutsTest, TipTextsAreLookedUpOnce)
{
    board(0);
    const char* const before = row(41).text;
    hotbar_init_texts();
    // This compares addresses, not letters: SetUp has already filled the texts, and a second call
    // must leave the same pointer in the row.
    EXPECT_EQ(row(41).text, before);
    EXPECT_STREQ(row(150).text, " Commlink ");
    EXPECT_EQ(row(34).text, nullptr);
}

TEST_F(HotButtonReadoutsTest, ASystemTheVehicleLacksIsGreyWithoutAGauge)
{
    board(1);
    // The hull gauge is 50 of 200, so 25 percent. No shield maximum is set, which is what turns
    // button 41 grey while button 42 keeps its value.
    player_craft->hull = 50;
    player_craft->hull_max = 200;
    status_readouts_draw();
    const hud_call* const shield = label_of(41);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->text, "HUD_SHIELD");
    EXPECT_EQ(shield->colour, static_cast<uint32_t>(readouts_grey_label));
    EXPECT_TRUE(outlined_in(41, readouts_grey));
    EXPECT_EQ(gauge_of(41), "");
    EXPECT_EQ(gauge_of(42), "25");
    EXPECT_FALSE(outlined_in(42, readouts_grey));
}

TEST_F(HotButtonReadoutsTest, TheGunGaugeNeedsArmedWeaponsAndAPowerLevel)
{
    craft_control& control = board(1);
    // Half of a full charge: 15000 reads as 50 here, and 30000 reads as 100 in the next test. The
    // other two cases keep the charge and take away either the arming or the power level, and each
    // alone is enough to hide the gauge.
    control.weapon_charge = 15000;
    struct Case {
        uint8_t armed;
        int8_t level;
        const char* gauge;
    };
    for (const Case c : {Case{1, 3, "50"}, Case{0, 3, ""}, Case{1, 0, ""}}) {
        recorder.clear();
        control.weapons_armed = c.armed;
        control.iod_level = c.level;
        status_readouts_draw();
        EXPECT_EQ(gauge_of(45), c.gauge) << int{c.armed} << " " << int{c.level};
    }
}

TEST_F(HotButtonReadoutsTest, ARequestShowsItsTextForOneFrame)
{
    craft_control& control = board(1);
    control.weapons_armed = 1;
    control.iod_level = 5;
    control.weapon_charge = 30000;
    hud_panel_requests[hud_request_guns] = 1;
    status_readouts_draw();
    // Power level 5 is shown as 50%, ten percent a level. The text takes the place of the gauge in
    // this frame although the charge is full.
    const hud_call* const text = recorder.text("PWR:50%");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->colour, 10u);
    EXPECT_EQ(gauge_of(45), "");
    // Drawing consumes the request, and that is what limits the text to one frame. The second draw
    // below, with nothing raised, brings the gauge back.
    EXPECT_EQ(hud_panel_requests[hud_request_guns], 0);
    // The box beside the button: its connector from the button's edge.
    const hotbar_button& guns = row(45);
    const int mid = guns.y1 + guns.height / 2;
    // The connector runs three pixels to the right from the button's edge at half its height.
    EXPECT_TRUE(recorder.hasLine(guns.x2, mid, guns.x2 + 3, mid));

    recorder.clear();
    status_readouts_draw();
    EXPECT_EQ(recorder.text("PWR:50%"), nullptr);
    EXPECT_EQ(gauge_of(45), "100");
}

TEST_F(HotButtonReadoutsTest, RequestTextColoursFollowTheSystemsState)
{
    craft_control& control = board(0);
    player_craft->shield_max = 1000;
    struct Case {
        int request;
        uint8_t armed;
        int8_t level;
        uint8_t engine;
        int32_t shield;
        int32_t shield_power;
        const char* text;
        uint32_t colour;
    };
    // Guns: unarmed gives 79, and armed at level 0 gives 71. Shield: the text is the same in both
    // rows, with power 300 shown as 030%, and only the charge decides the colour. 500 of 1000 is
    // half and gives 10, while 20 of 1000 is 2 percent and gives 79.
    const Case cases[] = {
        {hud_request_guns, 0, 4, 0, 0, 0, "PWR:40%", 79},
        {hud_request_guns, 1, 0, 0, 0, 0, "PWR:0%", 71},
        {hud_request_engine, 0, 0, 1, 0, 0, "HUD_ENGINEON", 10},
        {hud_request_engine, 0, 0, 0, 0, 0, "HUD_ENGINEOFF", 79},
        {hud_request_shield, 0, 0, 0, 500, 300, "PWR:030% PLVL:    0", 10},
        {hud_request_shield, 0, 0, 0, 20, 300, "PWR:030% PLVL:    0", 79},
        {hud_request_reactor, 0, 0, 0, 0, 0, "PWR:OFF  RLVL:    0", 79},
    };
    for (const Case& c : cases) {
        recorder.clear();
        control.weapons_armed = c.armed;
        control.iod_level = c.level;
        control.engine_on = c.engine;
        player_craft->shield = c.shield;
        control.shield_power = c.shield_power;
        // Raised again for each case because a draw uses the request up. The other fields are all
        // rewritten too, so no case inherits state from the one before.
        hud_panel_requests[c.request] = 1;
        status_readouts_draw();
        const hud_call* const text = recorder.text(c.text);
        ASSERT_NE(text, nullptr) << c.text;
        EXPECT_EQ(text->colour, c.colour) << c.text;
    }
}

TEST_F(HotButtonReadoutsTest, TheCloakTimerBlinksItsColonsWhileCloaked)
{
    craft_control& control = board(0);
    // 3723999 ms is 3723 whole seconds, or 3600 + 120 + 3. The remaining 999 ms are dropped, not
    // rounded up to 1:02:04.
    control.cloak_time_ms = 3723999;  // 1:02:03 and a fraction
    struct Case {
        int32_t cloak;
        int fast_phase;
        const char* text;
    };
    // Blanks replace the colons in the off phase, so the text keeps its length. With cloak at 0
    // the colons stay even in that phase.
    const Case cases[] = {
        {2, 1, "HUD_TIMER 1:02:03 ILVL:    0"},
        {2, 0, "HUD_TIMER 1 02 03 ILVL:    0"},
        {0, 0, "HUD_TIMER 1:02:03 ILVL:    0"},
    };
    for (const Case& c : cases) {
        recorder.clear();
        player_craft->cloak = c.cloak;
        hud_blink_phase = c.fast_phase;
        hud_panel_requests[hud_request_cloak] = 1;
        status_readouts_draw();
        EXPECT_NE(recorder.text(c.text), nullptr) << c.text;
    }
}

TEST_F(HotButtonReadoutsTest, TheLastTenSecondsOfCloakAlternateWithTheWarningColour)
{
    craft_control& control = board(0);
    // 9500 ms shows as 0:00:09, as the half second is cut off.
    control.cloak_time_ms = 9500;
    struct Case {
        int32_t cloak;
        int blink;
        uint32_t colour;
    };
    // Only cloak state 2 alternates, between 10 and 79 as blink_on changes. States 0 and 3 use
    // colour 15 although the time left is the same.
    for (const Case c : {Case{2, 0, 10}, Case{2, 1, 79}, Case{0, 0, 15}, Case{3, 0, 15}}) {
        recorder.clear();
        player_craft->cloak = c.cloak;
        blink_on = c.blink;
        // Holds the colons on, so that one expected text fits every case and only the colour
        // differs.
        hud_blink_phase = 1;
        hud_panel_requests[hud_request_cloak] = 1;
        status_readouts_draw();
        const hud_call* const text = recorder.text("HUD_TIMER 0:00:09 ILVL:    0");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->colour, c.colour) << c.cloak << " " << c.blink;
    }
}

TEST_F(HotButtonReadoutsTest, TheDriveGaugeIsFullWithoutARechargeTime)
{
    board(1);
    struct Case {
        int32_t recharge_ms;
        int32_t recharge;
        const char* gauge;
    };
    // The gauge shows the part already recharged: with 1000 of 4000 ms to go it is 3000 / 4000, or
    // 75. With a recharge time of 0 it reads 100 even when 500 is still counted as remaining.
    for (const Case c : {Case{0, 0, "100"}, Case{0, 500, "100"}, Case{4000, 1000, "75"}, Case{4000, 4000, "0"}}) {
        recorder.clear();
        object_types[0].jump_recharge_ms = c.recharge_ms;
        player_craft->jump_recharge = c.recharge;
        status_readouts_draw();
        EXPECT_EQ(gauge_of(44), c.gauge) << c.recharge_ms << " " << c.recharge;
    }
    // A ground vehicle has no drive to show.
    recorder.clear();
    // The shared type still has the 4000 ms set by the last case, so the missing gauge comes from
    // the kind of craft in slot 33 and not from a type without a drive time. The recorder is
    // cleared first, or the fighter's old gauge would be found.
    board(33);
    status_readouts_draw();
    EXPECT_EQ(gauge_of(44), "");
}

TEST_F(HotButtonReadoutsTest, TheTurretGaugeAveragesTheTurretsReload)
{
    craft_control& control = board(0);
    object_types[0].turret_count = 2;
    object_types[0].gun_charge = 1000;
    turret guns[2];
    // The first turret is half reloaded, (1000 - 500) / 1000 = 50 percent, and the second counts
    // as 0, so the average is 25. Without the lower limit the second would be -200 percent and
    // pull the average down to -75.
    guns[0].recharge = 500;
    guns[1].recharge = 3000;  // longer than the reload time counts as empty, not below
    player_craft->turrets = guns;
    control.weapons_armed = 1;
    control.pta_level = 5;
    control.turret_auto = 1;
    status_readouts_draw();
    EXPECT_EQ(gauge_of(46), "25");
    recorder.clear();
    // Turning automatic turrets off hides the gauge although weapons, power level and reload state
    // stay the same.
    control.turret_auto = 0;
    status_readouts_draw();
    EXPECT_EQ(gauge_of(46), "");
    // The turret array is local to this test, so the craft must let go of it before the test
    // returns. The count goes back to 0 with it, since the type must not promise turrets that the
    // pointer no longer supplies.
    player_craft->turrets = nullptr;
    object_types[0].turret_count = 0;
}

TEST_F(HotButtonReadoutsTest, CraftButtonsAreGreyWithoutPlacesAndTheCommandBoxShowsOnce)
{
    board(17);
    // The shuttle's asset class lists no ground vehicles.
    hud_panel_requests[hud_request_command] = 1;
    craft_button_readouts_draw();
    const hud_call* const vehicles = label_of(105);
    ASSERT_NE(vehicles, nullptr);
    EXPECT_EQ(vehicles->colour, static_cast<uint32_t>(readouts_grey_label));
    const hud_call* const command = label_of(109);
    ASSERT_NE(command, nullptr);
    EXPECT_NE(command->colour, static_cast<uint32_t>(readouts_grey_label));
    EXPECT_EQ(hud_panel_requests[hud_request_command], 0);
    // The command box is recognised by the craft's own label. It is copied into a string so that
    // it can be searched for again after the second draw.
    const std::string name = player_craft->label_text(true);
    EXPECT_NE(recorder.text(name), nullptr);
    // Cheats are off: their button is not drawn at all.
    EXPECT_EQ(label_of(174), nullptr);

    recorder.clear();
    craft_button_readouts_draw();
    EXPECT_EQ(recorder.text(name), nullptr);
}

TEST_F(HotButtonReadoutsTest, AtMostFifteenFighterSquaresShow)
{
    craft_control& control = board(0);
    control.hud_options = 1;
    craft_button_readouts_draw();
    std::vector<int> lefts;
    for (const hud_call& call : recorder.of(hud_op::fill_rect)) {
        // Keeps the squares whose top is at 294 and ignores every other filled rectangle of the
        // panel.
        if (call.at[1] == 294)
            lefts.push_back(call.at[0]);
    }
    ASSERT_EQ(lefts.size(), 15u);
    // The row fills from right to left: fifteen squares ten pixels apart run from 572 to 572 - 14
    // * 10 = 432. The number drawn beside them stops at 15 as well.
    EXPECT_EQ(lefts.front(), 572);
    EXPECT_EQ(lefts.back(), 432);
    EXPECT_NE(recorder.text("15"), nullptr);
    EXPECT_EQ(recorder.text("16"), nullptr);
}

TEST_F(HotButtonReadoutsTest, ACraftThatDoesNotFlyHasNoCraftButtons)
{
    board(0);
    // The craft is live and in a slot that normally has craft buttons, so the cleared type flag
    // alone empties the draw.
    object_types[0].flags = 0;
    craft_button_readouts_draw();
    EXPECT_TRUE(recorder.calls.empty());
    object_types[0].flags = readouts_flies;
}

}  // namespace
