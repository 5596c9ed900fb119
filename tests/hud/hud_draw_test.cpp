// The HUD's main draw and the cockpit view: what is drawn for the vehicle, the person and the
// other views, with the HUD switched off, and the menus' skipped frame after a layout change.
#include <gtest/gtest.h>

#include <string>

#include "ai/item_manager.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/hud_layout.h"
#include "draw/hud_visibility.h"
#include "draw/scene_view.h"
#include "hud/cockpit_view.h"
#include "hud/cockpit_zoom.h"
#include "hud/hud_colour.h"
#include "hud/hud_draw.h"
#include "hud/hud_draw_lines.h"
#include "mission/save_file_globals.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "support/hud_recorder.h"
#include "support/object_kit.h"
#include "support/screen_size.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"

namespace {

using test_support::hud_op;

// These two are indexes into craft_slots. The slot number decides whether the HUD treats the
// player as flying a vehicle or as a person on foot.
constexpr int hud_test_fighter = 2;
constexpr int hud_test_person = 66;
// The palette colour by which the clock line on foot is told from the vehicle's, which uses the
// player's HUD colour.
constexpr int hud_test_clock_colour = 95;
constexpr int32_t hud_test_type_flies = 0x20;

// The draws under test read global state: the player craft, the view mode, the zoom and the alert
// bits. Each test sets what it needs, draws with an identity camera frame and inspects the
// recorder, and hud_visible tells whether the HUD itself was drawn.
class HudDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO, hud_test_type_flies)});
        objects.craft_slots();
        fly(hud_test_fighter);
        frame3d_identity(camera_frame);
    }

    void TearDown() override
    {
        // These globals outlive the fixture, and the craft pointers lead into slots set up for one
        // test. external_view_mode is not among them, so tests that change it put it back
        // themselves.
        player_craft = nullptr;
        viewed_object = nullptr;
        view_toggle = 0;
        view_mode = 0;
        hud_visible = 0;
        fp_action_text = nullptr;
        blink_on = 0;
        // 1.0 is the unzoomed view. Any other value left here could bring up the zoom overlay for
        // a person in a later test.
        view_zoom = 1.0f;
        hud_alert_bits = 0;
    }

    static void fly(int slot)
    {
        // May be called again within a test to change from vehicle to person. control() looks the
        // record up through player_craft on every call, so it follows the change.
        player_craft = &craft_slots[slot];
        player_craft->flags = DYN_FLAG_LIVE;
        player_craft->objdef = &object_types[0];
    }

    craft_control& control() { return *craft_control_of(player_craft); }

    test_support::ScreenSizeScope screen{640, 480};
    test_support::ObjectKit objects;
    test_support::HudRecorder recorder;
    frame3d camera_frame{};
};

TEST_F(HudDrawTest, NothingIsDrawnWhileTheHudIsSwitchedOff)
{
    // With the toggle set, hud_draw returns without recording a call and leaves hud_visible at 0.
    view_toggle = 1;
    hud_draw(camera_frame, nullptr);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(hud_visible, 0);
    hud_layout = 6;
    // Different from hud_layout on purpose: while the HUD is off, hud_draw_menus overwrites the
    // layout 6 with this 30.
    last_hud_layout = 30;
    hud_draw_menus();
    EXPECT_EQ(hud_layout, 30) << "the menus see the hidden layout";
}

TEST_F(HudDrawTest, TheMenusSkipTheFrameOfALayoutChange)
{
    hud_layout = 6;
    last_hud_layout = 0;
    // The first call finds 6 against a remembered 0 and stores the 6. By the second call the two
    // agree and the stored value stays.
    hud_draw_menus();
    EXPECT_EQ(last_hud_layout, 6);
    hud_draw_menus();
    EXPECT_EQ(last_hud_layout, 6);
}

TEST_F(HudDrawTest, TheClockLineSitsByTheVehicleOrUnderThePerson)
{
    hud_draw(camera_frame, nullptr);
    EXPECT_EQ(hud_visible, 1);
    // Finds the clock line by its slash and its colour. The result points into the recorder's
    // list, so the vehicle's line has to be checked before the recorder is cleared for the person.
    const auto clock_line = [this](int colour) -> const test_support::hud_call* {
        for (const test_support::hud_call& call : recorder.calls) {
            if (call.op == hud_op::text && call.text.find('/') != std::string::npos &&
                call.colour == static_cast<uint32_t>(colour))
                return &call;
        }
        return nullptr;
    };
    const test_support::hud_call* const vehicle = clock_line(hud_colour());
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->at, (std::vector<int>{1, 330}));
    EXPECT_EQ(vehicle->align, 1);
    recorder.clear();
    fly(hud_test_person);
    hud_draw(camera_frame, nullptr);
    const test_support::hud_call* const person = clock_line(hud_test_clock_colour);
    ASSERT_NE(person, nullptr);
    // 320 is the middle of the 640 pixel screen, and the alignment changes from 1 to 9 along with
    // the position.
    EXPECT_EQ(person->at, (std::vector<int>{320, 415}));
    EXPECT_EQ(person->align, 9);
}

TEST_F(HudDrawTest, EachPanelGroupFollowsItsSwitchOrItsAlert)
{
    // The clock line stands for the status group, the gun cross for the instruments.
    struct Case {
        int panels;
        int alerts;
        bool clock;
        bool instruments;
    };
    // The status group shows when bit 2 is set in either the panels or the alerts: panels 1 hides
    // the clock, and alert 2 brings it back. The instruments work the other way round: panel bit 4
    // hides them, as in 4 and 7, unless alert bit 4 is set too.
    const Case cases[] = {
        {3, 0, true, true}, {1, 0, false, true}, {1, 2, true, true}, {0, 0, false, true},
        {4, 0, false, false}, {4, 4, false, true}, {7, 0, true, false},
    };
    for (const Case& c : cases) {
        recorder.clear();
        control().hud_mode_b = static_cast<uint8_t>(c.panels);
        hud_alert_bits = c.alerts;
        hud_draw(camera_frame, nullptr);
        bool clock = false;
        for (const std::string& text : recorder.texts())
            clock = clock || text.find('/') != std::string::npos;
        EXPECT_EQ(clock, c.clock) << "panels " << c.panels << " alerts " << c.alerts;
        // The gun cross is recognised by one short line next to the centre of the 640 by 480
        // screen.
        EXPECT_EQ(recorder.hasLine(318, 240, 317, 240), c.instruments)
            << "panels " << c.panels << " alerts " << c.alerts;
    }
}

TEST_F(HudDrawTest, AVehicleNarrowsTheViewAreaAndOnFootItIsTheWholeScreen)
{
    struct Case {
        int slot;
        int view;
        hud_rect rect;
    };
    // On foot, 479 and 639 are the last row and column of the 640 by 480 screen, so the bounds are
    // inclusive. The fighter's numbers describe a smaller window inside it.
    const Case cases[] = {{hud_test_fighter, 6, {325, 110, 450, 190}}, {hud_test_person, 24, {479, 0, 639, 0}}};
    for (const Case& c : cases) {
        fly(c.slot);
        view_mode = c.view;
        cockpit_view_draw(nullptr, camera_frame);
        EXPECT_EQ(hud_view_rect.bottom, c.rect.bottom) << c.view;
        EXPECT_EQ(hud_view_rect.top, c.rect.top) << c.view;
        EXPECT_EQ(hud_view_rect.right, c.rect.right) << c.view;
        EXPECT_EQ(hud_view_rect.left, c.rect.left) << c.view;
        EXPECT_EQ(hud_visible, 1) << c.view;
    }
}

TEST_F(HudDrawTest, ALockedTubeOfTheCommandCraftWarnsFatal)
{
    fly(0);
    control().weapons_armed = 1;
    // With the target display closed the lock records stay as set here.
    control().mfd_toggle_a = 0;
    hud_draw(camera_frame, nullptr);
    // Drawn once without a lock, so that the warning found later can only come from the lock
    // record set in between.
    EXPECT_EQ(recorder.text("FATAL"), nullptr);
    control().mtd_states[3].weapon_slot = 4;
    control().mtd_states[3].target = &craft_slots[5];
    recorder.clear();
    hud_draw(camera_frame, nullptr);
    const test_support::hud_call* const fatal = recorder.text("FATAL");
    ASSERT_NE(fatal, nullptr);
    EXPECT_EQ(fatal->at, (std::vector<int>{180, 255}));
    // Undoes both halves of the lock, so that the record no longer points at another craft's slot.
    control().mtd_states[3].weapon_slot = 255;
    control().mtd_states[3].target = nullptr;
}

TEST_F(HudDrawTest, OtherViewsShowTheirLabelAndNoHud)
{
    view_mode = 7;
    cockpit_view_draw(nullptr, camera_frame);
    // The expected text uses the same name function as the view, so the test does not depend on
    // what the craft is called.
    const test_support::hud_call* const label =
        recorder.text(std::string("COCKPIT_REAR_VIEW: ") + object_display_name(player_craft));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->at, (std::vector<int>{1, 444}));
    EXPECT_EQ(label->colour, 15u);
    EXPECT_EQ(hud_visible, 0);
    // Without this the rear view's label would still be in the list and the check for an empty map
    // view would fail.
    recorder.clear();
    view_mode = 32;
    cockpit_view_draw(nullptr, camera_frame);
    EXPECT_TRUE(recorder.of(hud_op::text).empty()) << "the tactical map has no label";
}

// The external camera on a craft between regions: the label names it, and the lines under it give
// no region, the heading and the speed of a live flying object.
TEST_F(HudDrawTest, TheExternalViewDescribesTheViewedObject)
{
    view_mode = 31;
    external_view_mode = 1;
    viewed_object = player_craft;
    cockpit_view_draw(nullptr, camera_frame);
    // Put back before the first assertion, because a failing ASSERT leaves the test at once and
    // TearDown does not reset this variable.
    external_view_mode = 0;
    const test_support::hud_call* const label =
        recorder.text(std::string("COCKPIT_VIEW_LOCKED COCKPIT_VIEW_OF ") + object_display_name(player_craft));
    ASSERT_NE(label, nullptr);
    // The craft has no region, so all three parts of the place read NONE. This line and the next
    // follow the label at 444 in steps of 12, at 456 and 468.
    const test_support::hud_call* const place = recorder.text("REGION:/NONE/NONE/NONE");
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->at, (std::vector<int>{1, 456}));
    const test_support::hud_call* const motion = recorder.text("HEADING: 000 SPEED 0.000000 MPS ");
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->at, (std::vector<int>{1, 468}));
}

// On a planet the lines read the place's own coordinates: the clock line's local time comes from
// the level position (x, y), the external view's height above sea level from z.
TEST_F(HudDrawTest, OnAPlanetTheLinesReadTheLevelPositionAndTheHeight)
{
    // Half the width of the map: four blocks of 204800 across, as set in map_blocks below, reach
    // two blocks to each side of the centre.
    constexpr double half = 2 * 204800.0;
    region_item planet_item;
    planet_item.day_length = 1440;
    objects.regions({"Terra"});
    region& surface = *objects.region_named("Terra");
    surface.surface_kind = 7;
    surface.entry_item = &planet_item;
    pte_planet_record planet{};
    pte_planet = &planet;
    terrain.map_blocks = 4;
    terrain.planet_ready = 1;
    // Minutes into a day of 1440, so 10:00 at the centre. Half a day earlier is 600 - 720 = -120,
    // which wraps to 1320 minutes, the 22:00 expected below.
    terrain.clock = 600;
    player_craft->region = &surface;
    // On the west edge the local time is half a day from the centre's; 304.8 m up is 1000 feet.
    player_craft->pos = {0.0, -half, 304.8};

    hud_clock_line(false, hud_test_clock_colour);
    bool local_time = false;
    // Searches for a part of the line, so the rest of the clock text may change without affecting
    // this test.
    for (const std::string& text : recorder.texts())
        local_time = local_time || text.find("( 22:00 INFO_LOCAL )") != std::string::npos;
    EXPECT_TRUE(local_time) << "the clock line gives the west edge's local time";

    // The heading and speed line is for a live flying object. With the flags cleared, the external
    // view is checked for the altitude instead.
    player_craft->flags = 0;
    view_mode = 31;
    external_view_mode = 1;
    viewed_object = player_craft;
    cockpit_view_draw(nullptr, camera_frame);
    external_view_mode = 0;
    bool height = false;
    // 304.8 m divided by 0.3048 m per foot gives 1000.
    for (const std::string& text : recorder.texts())
        height = height || text.find("ALTITUDE: 1000 MSL") != std::string::npos;
    EXPECT_TRUE(height) << "the external view gives the height above sea level";

    player_craft->region = nullptr;
    player_craft->pos = {};
    // The planet item and the planet record are locals of this test, so the region and the global
    // pointer must drop them before it returns. The terrain values are globals and go back to zero
    // for the same reason as in TearDown.
    surface.entry_item = nullptr;
    pte_planet = nullptr;
    terrain.planet_ready = 0;
    terrain.map_blocks = 0;
    terrain.clock = 0;
}

// A person holding a zoom weapon: the zoom overlay while zoomed, the scope overlay with its vision
// label while the scope is raised, else the HUD.
TEST_F(HudDrawTest, OnFootTheZoomAndTheScopeReplaceTheHud)
{
    struct Case {
        float zoom;
        uint8_t scope;
        uint8_t vision;
        const char* label;   // the scope's vision label, or the zoom read-out
        int label_y;
        int circles;
        bool hud;
    };
    // The scope takes precedence: zoom 2 draws two circles and its read-out, but with the scope
    // raised at the same zoom there are no circles, only the vision label. Vision modes 0, 2 and 3
    // select TVM, EVM and IVM.
    const Case cases[] = {
        {1.0f, 0, 0, nullptr, 0, 0, true},
        {2.0f, 0, 0, " X2.00 ", 238, 2, false},
        {2.0f, 1, 0, " TVM ", 120, 0, false},
        {2.0f, 1, 2, " EVM ", 120, 0, false},
        {2.0f, 1, 3, " IVM ", 120, 0, false},
    };
    dvItemMgr items;
    items.hold(12);
    fly(hud_test_person);
    player_craft->items = &items;
    view_mode = 24;
    for (const Case& c : cases) {
        recorder.clear();
        // Reset for each case, so a 1 afterwards must have been set by this draw and not by the
        // unzoomed case before it.
        hud_visible = 0;
        view_zoom = c.zoom;
        player_craft->fp_scope_raised = c.scope;
        player_craft->fp_vision_mode = c.vision;
        cockpit_view_draw(nullptr, camera_frame);
        EXPECT_EQ(hud_visible, c.hud ? 1 : 0) << c.zoom << " " << int{c.scope};
        EXPECT_EQ(recorder.of(hud_op::circle).size(), static_cast<size_t>(c.circles)) << c.zoom;
        // The plain HUD case has no overlay text to look for.
        if (c.label == nullptr)
            continue;
        const test_support::hud_call* const label = recorder.text(c.label);
        ASSERT_NE(label, nullptr) << c.label;
        EXPECT_EQ(label->at[1], c.label_y) << c.label;
    }
    // items lives on this test's stack, so the craft must not keep pointing at it.
    player_craft->items = nullptr;
    player_craft->fp_scope_raised = 0;
    player_craft->fp_vision_mode = 0;
}

TEST_F(HudDrawTest, TheActionTextIsCentredOnAHudColouredBox)
{
    view_mode = 6;
    fp_action_text = "Opening hatch";
    cockpit_view_draw(nullptr, camera_frame);
    const test_support::hud_call* const action = recorder.text("Opening hatch");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->at, (std::vector<int>{320, 240}));
    // The 9 used for the clock line on foot, with the bit 0x100 added.
    EXPECT_EQ(action->align, 0x109);
}

}  // namespace
