/*
 * Seats the player in a craft, asks player_exit_craft to let him out and checks which craft is the
 * player's afterwards. Career, kind of place, craft slot, on_ground and the forced argument decide
 * the outcome: slot 66 becomes player_craft on success, and a refusal leaves the vehicle there.
 * Refusals are also checked by the debug log or by the comm texts asked for, and two tests follow
 * the item kit from the craft to the person. Slots and player_craft are global, so the tests that
 * loop over a table call TearDown after each case to start the next one empty.
 */
#include "ai/craft_exit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ai/item_manager.h"
#include "core/recorded_calls.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "support/crew_record_kit.h"
#include "support/comm_keys.h"
#include "support/object_kit.h"

namespace {

using test_support::class_of;
using test_support::object_type;

// These values are used both as class numbers and as indices into the type list, so their order
// must match the list given to kit_.types: SHIP.3D is entry 1 and OFFICER_M.3D entry 5.
enum : int16_t { EXIT_T_NONE, EXIT_T_CARRIER, EXIT_T_FIGHTER, EXIT_T_SHUTTLE, EXIT_T_MARINE, EXIT_T_OFFICER };
constexpr int exit_surface = 7;
constexpr int exit_carried = 0x20;

// The player sits in the command craft, a fighter or a shuttle in "Sol", which a case turns into a
// planet surface; leaving makes his person (slot 66) the player's craft.
class CraftExitTest : public testing::Test {
protected:
    void SetUp() override
    {
        kit_.classes({class_of("OBJECT", 0, {}), class_of("CARRIER", EXIT_T_CARRIER, {"OBJECT"}),
                      class_of("DART", EXIT_T_FIGHTER, {"OBJECT"}), class_of("FERRY", EXIT_T_SHUTTLE, {"OBJECT"}),
                      class_of("MARINE_SFORCE", EXIT_T_MARINE, {"OBJECT"}),
                      class_of("OFFICER_M", EXIT_T_OFFICER, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("SHIP.3D", OBJTYPE_CARRIER),
                    object_type("DART.3D", OBJTYPE_FIGHTER, exit_carried),
                    object_type("FERRY.3D", OBJTYPE_SHUTTLE, exit_carried), object_type("MARINE_SFORCE.3D", 7),
                    object_type("OFFICER_M.3D", 8)});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        // Set by hand, since the fixture does not go through region_load.
        sol_->loaded = 1;
        crew_.place<MARINE1_CLASS>(0, 0, ASSIGN_OFF_DUTY, -1);
        comm_messages_init();
    }
    // Runs after each case of a table and once more when the test ends, so it has to cope with
    // slots that are already empty. It goes through all the slots because a successful exit fills
    // slot 66 besides the one that was boarded.
    void TearDown() override
    {
        comm_messages_flush();
        for (int slot = 0; slot < craft_slot_count; ++slot) {
            craft_slot& craft = craft_slots[slot];
            // The craft leaves the region's list before its parts are freed, so the list does not
            // keep a craft without parts.
            if (craft.region != nullptr)
                craft.region->remove_object(&craft, false);
            craft.free_parts(false);
        }
        player_craft = nullptr;
    }

    // Sets up a slot as a craft of the given type, puts it in the region and makes it the
    // player's. The caller sets on_ground afterwards where the case needs a landed craft.
    craft_slot& board(int slot, int type)
    {
        craft_slot& craft = craft_slots[slot];
        craft.init(sol_, type, nullptr, true);
        craft.slot = static_cast<int16_t>(slot);
        craft.radius = 20.0f;
        craft.pos = craft.orient.origin = {1000.0, 2000.0, 50.0};
        sol_->insert_object(&craft, nullptr);
        player_craft = &craft;
        return craft;
    }

    test_support::ObjectKit kit_;
    test_support::CrewRecordKit crew_;
    region* sol_ = nullptr;
};

TEST_F(CraftExitTest, CareerAndPlaceDecideWhoMayLeave)
{
    struct exit_case {
        const char* what;
        int career;
        bool surface;
        int slot;
        int type;
        bool on_ground;
        int forced;
        bool leaves;
    };
    // In space careers 0 and 9 may leave and career 3 may not, and a fighter lets out career 9 but
    // not career 0. Over a planet a craft in the air keeps him in unless the exit is forced: the
    // shuttle in slot 17 refuses with forced 0 and gives way with forced 1 or once landed. The
    // command craft in slot 0 lets him out while hovering.
    const exit_case cases[] = {
        {"commander, fighter in space", 0, false, 1, EXIT_T_FIGHTER, false, 0, false},
        {"commander, command craft in space", 0, false, 0, EXIT_T_CARRIER, false, 0, true},
        {"commander, shuttle in space", 0, false, 17, EXIT_T_SHUTTLE, false, 0, true},
        {"space marine, fighter in space", 9, false, 1, EXIT_T_FIGHTER, false, 0, true},
        {"pilot, command craft in space", 3, false, 0, EXIT_T_CARRIER, false, 0, false},
        {"commander, shuttle flying over a planet", 0, true, 17, EXIT_T_SHUTTLE, false, 0, false},
        {"commander, shuttle flying, forced out", 0, true, 17, EXIT_T_SHUTTLE, false, 1, true},
        {"commander, shuttle landed on a planet", 0, true, 17, EXIT_T_SHUTTLE, true, 0, true},
        {"pilot, command craft hovering over a planet", 3, true, 0, EXIT_T_CARRIER, false, 0, true},
    };
    for (const exit_case& c : cases) {
        SCOPED_TRACE(c.what);
        crew_.record->career = static_cast<int16_t>(c.career);
        sol_->surface_kind = c.surface ? exit_surface : 0;
        craft_slot& vehicle = board(c.slot, c.type);
        vehicle.on_ground = c.on_ground ? 1 : 0;
        player_exit_craft(sol_, c.forced);
        EXPECT_EQ(player_craft == &craft_slots[66], c.leaves);
        if (c.leaves) {
            // Outside in space the person flies; on a surface he does not.
            EXPECT_EQ(craft_slots[66].fp_flying, c.surface ? 0 : 1);
            // The person starts with the craft he left as his target. The cast picks the target
            // held by the craft_control part of the slot.
            EXPECT_EQ(static_cast<craft_control&>(craft_slots[66]).target, &vehicle);
        }
        TearDown();
    }
}

// A refusal shows nothing on screen; the debug log says why the player stayed aboard.
TEST_F(CraftExitTest, ARefusalTellsTheDebugLogWhy)
{
    struct refusal_case {
        const char* what;
        int career;
        bool surface;
        int slot;
        int type;
        const char* line;
    };
    // The first three rows are turned down by the rules on career, hatch and flight. The last
    // passes them, as the same career and craft do in the test above, and fails when the person is
    // made, which is why it logs two lines.
    const refusal_case cases[] = {
        {"pilot in space", 3, false, 0, EXIT_T_CARRIER, "Exit from craft refused: the career has no space suit\n"},
        {"commander in a fighter in space", 0, false, 1, EXIT_T_FIGHTER,
         "Exit from craft refused: no hatch to space in this craft\n"},
        {"shuttle flying over a planet", 0, true, 17, EXIT_T_SHUTTLE,
         "Exit from craft refused: the craft is in the air\n"},
        {"a planet career without a person type of its model", 3, true, 0, EXIT_T_CARRIER,
         "No person type for PILOT_MALE.3D: the person stays aboard\n"
         "Exit from craft refused: the person could not be put outside\n"},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.what);
        crew_.record->career = static_cast<int16_t>(c.career);
        // No type in SetUp has this file name, which is what makes the last row fail. The other
        // rows are refused before a person type is looked for, so their logs do not mention it.
        std::snprintf(crew_.record->selfModel, sizeof crew_.record->selfModel, "%s", "PILOT_MALE.3D");
        sol_->surface_kind = c.surface ? exit_surface : 0;
        board(c.slot, c.type);
        // Capturing starts after the craft is set up, because the whole text is compared and a
        // line logged while boarding would break the match.
        const test_support::CapturedDebugLog log(1);
        player_exit_craft(sol_, 0);
        EXPECT_NE(player_craft, &craft_slots[66]);
        EXPECT_EQ(log.text(), c.line);
        TearDown();
    }
}

// Career 9 may leave even a fighter in space, but not onto a planet. The shuttle has landed, so
// being in the air cannot be the reason for the refusal.
TEST_F(CraftExitTest, SpaceMarineBodyStaysOffAPlanet)
{
    crew_.record->career = 9;
    sol_->surface_kind = exit_surface;
    craft_slot& vehicle = board(17, EXIT_T_SHUTTLE);
    vehicle.on_ground = 1;
    auto* const kit = new dvItemMgr;
    kit->setup(crew_.record->crew[0]->inventory, false, 2, nullptr);
    vehicle.items = kit;
    // Forgets the calls made while setting up, so that the list compared below holds just what the
    // exit asked for.
    clear_recorded_calls();
    player_exit_craft(sol_, 0);
    EXPECT_EQ(player_craft, &vehicle);
    EXPECT_EQ(vehicle.items, kit) << "the kit stays in the craft";
    EXPECT_EQ(test_support::comm_texts_asked(), std::vector<std::string>{"SYS_CANNOT_EXIT_CRAFT"});
}

TEST_F(CraftExitTest, KitOfTheWrongBodyIsLeftBehind)
{
    sol_->surface_kind = exit_surface;
    craft_slot& vehicle = board(17, EXIT_T_SHUTTLE);
    vehicle.on_ground = 1;
    auto* const kit = new dvItemMgr;
    // The third argument is the body the kit is made for, here 2, which does not suit the person
    // who steps out on this planet.
    kit->setup(crew_.record->crew[0]->inventory, false, 2, nullptr);
    vehicle.items = kit;
    player_exit_craft(sol_, 0);
    ASSERT_EQ(player_craft, &craft_slots[66]);
    // The craft gives up its kit even though the person cannot use it.
    EXPECT_EQ(vehicle.items, nullptr);
    // The old kit is freed by then, so the fresh one may well take its address: tell them apart
    // by the body they were set up for.
    ASSERT_NE(craft_slots[66].items, nullptr);
    EXPECT_NE(craft_slots[66].items->bodyType(), 2) << "equipped afresh";
}

}  // namespace
