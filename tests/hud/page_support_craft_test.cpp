// The support craft page and the status of a craft slot: the cursor over fighters, shuttles and
// vehicles, the status line and rows of each kind, and the status codes, colours and texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/asset_manager.h"
#include "core/object_types.h"
#include "draw/camera_view.h"
#include "hud/mfd_pages.h"
#include "hud/page_support_craft.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "support/crew_record_kit.h"
#include "support/hud_recorder.h"
#include "support/object_kit.h"
#include "support/screen_size.h"

namespace {

using test_support::hud_op;

// Draws the support craft page for a command craft with two fighters and one shuttle, and checks
// the cursor, the title and the rows against the states and health set in the record. The page's
// cursor counts only the craft the ship's class lists, while the status functions take a craft
// slot number, so cursor 2 and slot 17 both mean the first shuttle. SetUp parses the classes,
// links each CRAFTS line to its class and then initialises the record's craft. Tests change the
// record afterwards, set the cursor and draw.
constexpr int support_page_byte = 5;

// The CRAFTS lines name models that the later classes define: INTERCEPTOR.3D for two fighters,
// SHUTTLE.3D for one shuttle. The shuttle's class name, LIFTER, is what its title shows in
// brackets.
constexpr const char* two_fighters_one_shuttle = R"(
CLASS
{
    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }
    CRAFTS { fighter, alliance, INTERCEPTOR.3D, 0, 2 }
    CRAFTS { shuttle, alliance, SHUTTLE.3D, 0, 1 }
}
CLASS
{
    ASSET { fighter, alliance, INTERCEPTOR, INTERCEPTOR.3D, 0 }
}
CLASS
{
    ASSET { shuttle, alliance, LIFTER, SHUTTLE.3D, 0 }
}
)";

class SupportCraftPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO, 0)});
        objects.craft_slots();
        player_craft = &craft_slots[0];
        player_craft->flags = DYN_FLAG_LIVE;
        player_craft->objdef = &object_types[0];
        craft_control_of(player_craft)->is_command_craft = 1;
        // In play: its craft are of the classes its lists give them.
        craft_control_of(player_craft)->deploy_state = 1;
        asset_manager.parse(two_fighters_one_shuttle);
        // Linking waits until the whole text is parsed, because the carrier refers to classes that
        // stand after it. get() hands out const pointers, hence the cast.
        for (int i = 0; i < asset_manager.count(); ++i)
            const_cast<AssetClass*>(asset_manager.get(i))->resolveCrafts(asset_manager);
        std::snprintf(kit.record->assetModel, sizeof kit.record->assetModel, "SHIP.3D");
        // Each craft is told its own index, worked out as its distance from the start of the
        // array.
        for (FC_CLASS& fighter : kit.record->fighters)
            fighter.init(static_cast<int>(&fighter - kit.record->fighters));
        for (SC_CLASS& shuttle : kit.record->shuttles)
            shuttle.init(static_cast<int>(&shuttle - kit.record->shuttles));
        for (ship_system& system : kit.record->systems)
            system.health = 100;
        view_mode = 0;
    }

    void TearDown() override
    {
        player_craft = nullptr;
        // view_mode is a global that SetUp sets to 0, so the value from before the test goes back.
        view_mode = saved_view_mode;
        asset_manager.parse("");
    }

    // A signed view of the stored byte, so that -1 can stand for a step up from the first craft,
    // and the page's correction can be read back.
    int8_t& cursor() { return reinterpret_cast<int8_t&>(craft_control_of(player_craft)->mode_bytes_b[support_page_byte]); }

    void draw()
    {
        recorder.clear();
        support_craft_page_draw(442, 637, 346, 475);
    }

    // The title's craft: "FC-1", "SC-1", ...
    std::string title() const
    {
        // The title is recognised by colour 4 at y 347, one pixel below the page's top of 346.
        // Cutting at the first blank leaves "SC-1" of "SC-1 (LIFTER)"; a text without a blank is
        // returned whole.
        for (const test_support::hud_call& call : recorder.of(hud_op::text))
            if (call.colour == 4 && call.at[1] == 347)
                return call.text.substr(0, call.text.find(' '));
        return "";
    }

    // Read when the fixture is constructed, which is before SetUp overwrites the global.
    const int saved_view_mode = view_mode;
    test_support::ScreenSizeScope screen{640, 480};
    test_support::ObjectKit objects;
    test_support::CrewRecordKit kit;
    test_support::HudRecorder recorder;
};

TEST_F(SupportCraftPageTest, TheCursorRunsOverFightersThenShuttlesAndWraps)
{
    struct Case {
        int8_t stored;
        int8_t kept;
        const char* shown;
    };
    // Three craft give the positions 0 to 2. A stored 3 wraps to 0 and -1 wraps to 2, and the
    // wrapped value is kept in the byte.
    const Case cases[] = {{0, 0, "FC-1"}, {1, 1, "FC-2"}, {2, 2, "SC-1"}, {3, 0, "FC-1"}, {-1, 2, "SC-1"}};
    for (const Case& c : cases) {
        cursor() = c.stored;
        draw();
        EXPECT_EQ(title(), c.shown) << int{c.stored};
        EXPECT_EQ(cursor(), c.kept) << int{c.stored};
    }
    cursor() = 2;
    draw();
    EXPECT_NE(recorder.text("SC-1 (LIFTER)"), nullptr);
}

TEST_F(SupportCraftPageTest, AShipWithoutCraftSaysSoAndFailingCommunicationsHideThePage)
{
    // This class has no CRAFTS line, so the page has nothing for a cursor to stand on.
    asset_manager.parse("CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n}\n");
    draw();
    EXPECT_NE(recorder.text("HUD_NO_SUPPORT_CRAFT"), nullptr);

    // The craft come back first, so that the blank page below is due to the failing system and not
    // to an empty list. Parsing again makes the linking step necessary again.
    asset_manager.parse(two_fighters_one_shuttle);
    for (int i = 0; i < asset_manager.count(); ++i)
        const_cast<AssetClass*>(asset_manager.get(i))->resolveCrafts(asset_manager);
    // At 5 percent not even the title or the line about missing craft is drawn: the recorder stays
    // empty.
    kit.record->systems[12].health = 5;
    draw();
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(SupportCraftPageTest, TheDamageRowTakesItsColourFromTheCraftsHealth)
{
    struct Case {
        int16_t health;
        const char* damage;
        uint32_t colour;
    };
    // Damage is 100 less the health, so a health of 14 reads 86%. The colours show three bands: 99
    // at 90 and above, 95 at 50, 79 at 14.
    const Case cases[] = {{95, "5%", 99}, {90, "10%", 99}, {50, "50%", 95}, {14, "86%", 79}};
    for (const Case& c : cases) {
        // With all systems at one value, the craft's overall health is that value too, and the
        // expected percentage is exact.
        for (ship_system& system : kit.record->fighters[0].systems)
            system.health = c.health;
        cursor() = 0;
        draw();
        const test_support::hud_call* const row = recorder.text(c.damage);
        ASSERT_NE(row, nullptr) << c.health;
        EXPECT_EQ(row->colour, c.colour) << c.health;
    }
}

TEST_F(SupportCraftPageTest, ADestroyedShuttleShowsItsTitleAndStatusOnly)
{
    kit.record->shuttles[0].state = CRAFT_DESTROYED;
    cursor() = 2;
    draw();
    // Comparing the complete list of texts also proves that the charge, mission and crew rows are
    // left out.
    EXPECT_EQ(recorder.texts(), (std::vector<std::string>{"SC-1 (LIFTER)", "HUD_DESTROYED"}));
    ASSERT_NE(recorder.text("HUD_DESTROYED"), nullptr);
    EXPECT_EQ(recorder.text("HUD_DESTROYED")->colour, 79u);
}

TEST_F(SupportCraftPageTest, AFightersRowsShowItsChargeMissionAndCrew)
{
    // Cursor 1 shows fighters[1], so the charge and the mission are set on that one; mission 4 is
    // the one displayed as HUD_SEAD.
    kit.record->fighters[1].charge = 80;
    kit.record->fighters[1].mission = 4;
    cursor() = 1;
    draw();
    for (const char* shown : {"HUD_CHARGE", "80%", "HUD_MISSION", "HUD_SEAD", "HUD_PILOT", "HUD_COPILOT"})
        EXPECT_NE(recorder.text(shown), nullptr) << shown;
    // Nobody sits in the cockpit: the ready fighter cannot launch.
    ASSERT_NE(recorder.text("---"), nullptr);
    ASSERT_NE(recorder.text("HUD_UNMANNED"), nullptr);
    EXPECT_EQ(recorder.text("HUD_UNMANNED")->colour, 96u);
}

TEST_F(SupportCraftPageTest, SlotStatusesColoursAndTexts)
{
    // The first craft of each kind gets a state of its own. fighters[1] keeps the state from init
    // and serves as the ready but unmanned case.
    kit.record->fighters[0].state = CRAFT_READYING;
    kit.record->shuttles[0].state = CRAFT_EVACUATED;
    kit.record->vehicles[0].state = CRAFT_STOLEN;
    struct Case {
        int slot;
        int status;
        int colour;
        const char* text;
    };
    // Slot 0 is the command craft itself, fighters start at 1, shuttles at 17 and vehicles at 33.
    // Slots 49 and -1 belong to no craft set up here and must answer as offline.
    const Case cases[] = {
        {0, CRAFT_DEPLOYED, 15, "HUD_DEPLOYED"},
        {1, CRAFT_READYING, 95, "HUD_READYING"},
        {2, 17, 96, "HUD_UNMANNED"},  // ready, but nobody aboard to fly it
        {17, CRAFT_EVACUATED, 8, "HUD_EJECTED"},
        {33, CRAFT_STOLEN, 4, "HUD_STOLEN"},
        {49, CRAFT_OFFLINE, 79, "HUD_OFFLINE"},
        {-1, CRAFT_OFFLINE, 79, "HUD_OFFLINE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(craft_slot_status(c.slot), c.status) << c.slot;
        // The colour is looked up from the status code, while the text function takes the slot, so
        // the two must agree on how a slot maps to a status.
        EXPECT_EQ(craft_slot_colour(craft_slot_status(c.slot)), c.colour) << c.slot;
        EXPECT_STREQ(craft_slot_status_text(c.slot), c.text) << c.slot;
    }
    // No slot in the table above reaches these two codes, so they are passed in directly.
    EXPECT_EQ(craft_slot_colour(CRAFT_READY), 10);
    EXPECT_EQ(craft_slot_colour(CRAFT_ENGINEERING), 111);
}

}  // namespace
