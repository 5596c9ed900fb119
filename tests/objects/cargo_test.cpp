/*
 * Tests three things about world objects and craft slots: how many of an item a holder has, which
 * point a random patrol heads for, and whether the player is aboard a craft. StoresTest builds a
 * player record and an item table and publishes them through the globals gamer and item_defs,
 * which the cargo calls depend on. PlayerAboardTest adds an asset class to that set-up and moves
 * the player by changing his room number. The patrol tests need neither; they use one object in a
 * region of their own and a seeded random generator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "support/asset_classes.h"
#include "support/object_kit.h"

namespace {

constexpr int cargo_test_item = 25;

// A player record with the player's own person, the kit's types (0 unused, 1 a person, 2 a
// craft) and the craft slots.
class StoresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_.types({test_support::object_type("NONE.3D", 0), test_support::object_type("MAN.3D", OBJTYPE_PERSON),
                    test_support::object_type("TRUCK.3D", OBJTYPE_GROUND)});
        kit_.craft_slots();
        // Set up as the player's craft, the slots embody no crew member.
        for (int i = 0; i < craft_slot_count; ++i)
            craft_slots[i].crew_index = -1;
        record_ = std::make_unique<GAMER_CLASS>();
        record_->crew[0] = std::make_unique<ALTER_EGO_CLASS>();
        // The global only borrows the record, which the fixture owns. TearDown clears it, and
        // item_defs too, before the members they point into are destroyed.
        gamer = record_.get();
        // The test item is a cargo item of one load unit, with room for it in the first bay.
        items_.assign(item_def_count, ItemDef{});
        items_[cargo_test_item].component_display = 1;
        item_defs = items_.data();
        record_->bayFreeSpace[0] = 1000;
    }

    void TearDown() override
    {
        gamer = nullptr;
        item_defs = nullptr;
    }

    PERSON_CLASS& player_person() { return *record_->crew[0]; }

    test_support::ObjectKit kit_;
    std::unique_ptr<GAMER_CLASS> record_;
    std::vector<ItemDef> items_;
};

// An object of the kit's person type, live, belonging to no slot and no crew member.
void make_civilian(dynamic& object)
{
    // Index 1 is the person type in the list that SetUp gives the kit, so that order must not
    // change.
    object.objdef_index = 1;
    object.flags = DYN_FLAG_LIVE;
    object.slot = -1;
    object.crew_index = -1;
}

using CargoTest = StoresTest;

// Each case pairs a holder with a function that reads its store directly. Comparing the two shows
// that cargo_add() and cargo_count() reach the right store, not merely that they agree with each
// other. Slots map to stores by offset: slot 20 is shuttle 3, so shuttles begin at slot 17, and
// slot 40 is vehicle 7, so vehicles begin at slot 33.
TEST_F(CargoTest, EachKindOfHolderKeepsItsOwnCount)
{
    int16_t full[item_def_count] = {};
    // The tested item stands second, so the list has to be searched by item number; item 7 must
    // keep its count of 1 throughout.
    cargo_entry entries[2] = {{7, 1}, {cargo_test_item, 3}};
    dynamic civilian;
    make_civilian(civilian);
    civilian.cargo_full = full;
    dynamic crate;
    crate.slot = -1;
    crate.crew_index = -1;
    crate.cargo = entries;
    crate.n_cargo = 2;
    dynamic crewman;
    make_civilian(crewman);
    // Same type as the civilian; the crew index alone turns its count to the crew member's
    // inventory.
    crewman.crew_index = 0;

    struct Case {
        const char* name;
        dynamic& holder;
        std::function<int()> stored;
    };
    const Case cases[] = {
        {"crew member's inventory", crewman, [&] { return player_person().inventory[cargo_test_item]; }},
        {"command craft's holds", craft_slots[0], [&] { return record_->itemCount(cargo_test_item); }},
        {"shuttle's stores", craft_slots[20], [&] { return record_->shuttles[3].cargo[cargo_test_item]; }},
        {"vehicle's stores", craft_slots[40], [&] { return record_->vehicles[7].cargo[cargo_test_item]; }},
        {"civilian's full list", civilian, [&] { return full[cargo_test_item]; }},
        {"compact list", crate, [&] { return entries[1].count; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.holder.cargo_add(cargo_test_item, 3);
        // The count is read back because a holder may start with some: the compact list has 3,
        // goes to 6 here, to 4 after the removal of 2, and to 0 after the removal of 500.
        const int held = c.holder.cargo_count(cargo_test_item);
        EXPECT_GE(held, 3);
        EXPECT_EQ(held, c.stored());
        c.holder.cargo_add(cargo_test_item, -2);
        EXPECT_EQ(c.holder.cargo_count(cargo_test_item), held - 2);
        // More than is held leaves nothing, never a negative count.
        c.holder.cargo_add(cargo_test_item, -500);
        EXPECT_EQ(c.holder.cargo_count(cargo_test_item), 0);
        EXPECT_EQ(c.stored(), 0);
    }
    // The compact list only changes entries it has.
    crate.cargo_add(9, 5);
    EXPECT_EQ(crate.cargo_count(9), 0);
    EXPECT_EQ(crate.cargo_count(7), 1);
}

// Slot 5 is a fighter's. Adding to it is silently ignored, so a caller learns that nothing was
// stored only by asking for the count.
TEST_F(CargoTest, AFighterHoldsNothing)
{
    dynamic& fighter = craft_slots[5];
    fighter.cargo_add(cargo_test_item, 10);
    EXPECT_EQ(fighter.cargo_count(cargo_test_item), 0);
}

TEST_F(CargoTest, TheCommandCraftReadsItsHoldsAsSixteenBitCounts)
{
    // As a signed 16-bit value 40000 is stored as -25536. The count must come back as 40000, so
    // the hold is read as unsigned.
    record_->cargo[cargo_test_item] = static_cast<int16_t>(40000);
    EXPECT_EQ(craft_slots[0].cargo_count(cargo_test_item), 40000);
}

// 32000 + 1000 = 33000 is above 32767. The sum is held at that limit; stored unchecked in 16 bits
// it would turn into -32536.
TEST_F(CargoTest, CountsStopAtTheLargestSixteenBitValue)
{
    cargo_entry entry{cargo_test_item, 32000};
    dynamic crate;
    crate.slot = -1;
    crate.crew_index = -1;
    crate.cargo = &entry;
    crate.n_cargo = 1;
    crate.cargo_add(cargo_test_item, 1000);
    EXPECT_EQ(crate.cargo_count(cargo_test_item), INT16_MAX);
}

// The civilian has neither a full nor a compact list, so what is added to it is lost. The indices
// -1 and item_def_count lie just outside the table at either end and must be turned away before
// any array is touched.
TEST_F(CargoTest, ItemsOutsideTheTableAndMissingStoresReadNothing)
{
    dynamic civilian;
    make_civilian(civilian);
    civilian.cargo_add(cargo_test_item, 4);
    EXPECT_EQ(civilian.cargo_count(cargo_test_item), 0);
    dynamic& command = craft_slots[0];
    for (const int item : {-1, item_def_count}) {
        command.cargo_add(item, 4);
        EXPECT_EQ(command.cargo_count(item), 0) << item;
    }
}

// ---- The random patrol route ----

class PatrolRouteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        walker_.vcruise = 500;
        where_.clear();
        // Any region with a surface gets a route; kind 0 is space, which the first test below sets
        // for itself.
        where_.surface_kind = 7;
        object_.region = &where_;
        object_.objdef = &walker_;
        object_.pos = vec3d{100.0, 200.0, 5.0};
        // Nose along +y.
        frame3d_identity(object_.orient);
        // Column 0 is the nose. Column 1 points along -x so that, with the +z left by the
        // identity, the frame stays right-handed.
        frame3d_set_column(object_.orient, 0, 0.0, 1.0, 0.0);
        frame3d_set_column(object_.orient, 1, -1.0, 0.0, 0.0);
        game_srand(7);
    }

    void TearDown() override
    {
        // patrol_point() allocates the route as an array, and the test releases it and clears the
        // pointer so that no one meets it again.
        delete[] object_.waypoints;
        object_.waypoints = nullptr;
    }

    objdef walker_;
    ::region where_;
    dynamic object_;
};

TEST_F(PatrolRouteTest, InSpaceThePointIsTheOriginAndNoRouteIsMade)
{
    where_.surface_kind = 0;
    // Starts away from zero, so the checks prove that the point is written and not just left
    // alone.
    vec3d out{1.0, 2.0, 3.0};
    object_.patrol_point(out);
    EXPECT_EQ(out.x, 0.0);
    EXPECT_EQ(out.y, 0.0);
    EXPECT_EQ(out.z, 0.0);
    EXPECT_EQ(object_.waypoints, nullptr);
    EXPECT_EQ(object_.n_waypoints, 0);
}

// Runs many seeds because the number of points and the length of the legs are drawn at random; the
// bounds must hold for each.
TEST_F(PatrolRouteTest, ANewRouteStartsHereAndRunsAheadFirst)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        game_srand(seed);
        // A route is made only while the pointer is null, so the last seed's route has to go
        // first.
        delete[] object_.waypoints;
        object_.waypoints = nullptr;
        vec3d out;
        object_.patrol_point(out);
        ASSERT_NE(object_.waypoints, nullptr);
        EXPECT_GE(object_.n_waypoints, 5);
        EXPECT_LE(object_.n_waypoints, 10);
        // Point 0 is where the object stands, so the route begins with point 1 as its goal, and
        // that is also the point handed back.
        EXPECT_EQ(object_.waypoint_index, 1);
        const route_point* const route = object_.waypoints;
        EXPECT_EQ(route[0].pos.x, 100.0);
        EXPECT_EQ(route[0].pos.y, 200.0);
        // The first leg runs along the nose: 10000-19999 x 500 / 500 m.
        EXPECT_NEAR(route[1].pos.x, 100.0, 1e-6);
        EXPECT_GE(route[1].pos.y - 200.0, 10000.0 - 1e-3);
        EXPECT_LT(route[1].pos.y - 200.0, 20000.0);
        EXPECT_EQ(out.y, route[1].pos.y);
        for (int i = 0; i < object_.n_waypoints; ++i) {
            EXPECT_EQ(route[i].reach_id, -1);
            EXPECT_EQ(route[i].kind, 0);
            // Later legs stay level.
            EXPECT_EQ(route[i].pos.z, 5.0);
        }
    }
}

TEST_F(PatrolRouteTest, TheRouteIsMadeOnceAndFollowsTheIndex)
{
    vec3d first;
    object_.patrol_point(first);
    const route_point* const route = object_.waypoints;
    // Index 3 exists on every route, since none has fewer than 5 points.
    object_.waypoint_index = 3;
    vec3d third;
    object_.patrol_point(third);
    EXPECT_EQ(object_.waypoints, route);
    EXPECT_EQ(third.x, route[3].pos.x);
    EXPECT_EQ(third.y, route[3].pos.y);
}

// At cruise speed 500 the drawn 10000-19999 m is just multiplied by four, giving 40000 to just
// under 80000. At 5000 even the shortest draw gives 10000 x 10 x 4 = 400000 m, so the leg is cut
// to exactly 100000 whatever the draw.
TEST_F(PatrolRouteTest, FlyersRangeFourTimesAsFarUpToTheLimit)
{
    objdef flyer;
    flyer.flags = OBJDEF_FLAG_FLIES;
    flyer.vcruise = 500;
    object_.objdef = &flyer;
    vec3d out;
    object_.patrol_point(out);
    const double leg = out.y - 200.0;
    EXPECT_GE(leg, 40000.0 - 1e-3);
    EXPECT_LT(leg, 80000.0);

    // Without this the second call would hand back the route made at the lower speed.
    delete[] object_.waypoints;
    object_.waypoints = nullptr;
    flyer.vcruise = 5000;
    object_.patrol_point(out);
    EXPECT_NEAR(out.y - 200.0, 100000.0, 1e-6);
}

// ---- The player's person aboard ----

class PlayerAboardTest : public StoresTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the asset class is attached to the record it
        // creates.
        StoresTest::SetUp();
        test_support::command_first_asset_class(
            *record_, "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                      "    CRAFTS { shuttle, alliance, LANDER.3D, 0, 2 }\n}\n"
                      "CLASS\n{\n    ASSET { shuttle, alliance, LANDER, LANDER.3D, 0 }\n}\n");
    }

    void TearDown() override
    {
        asset_manager.parse("");
        StoresTest::TearDown();
    }

    void in_room(int room) { player_person().locationId = static_cast<int16_t>(room); }
};

// In these cases a carried craft's room is its slot plus 58: slot 6 has room 64, slot 22 room 80,
// slot 37 room 95. A player in such a room is aboard that craft and, while it is not deployed,
// aboard the command craft as well.
TEST_F(PlayerAboardTest, TheRoomDecidesWhichCraftHeIsAboard)
{
    ASSERT_NE(player_asset_class(), nullptr);
    dynamic stranger;
    stranger.slot = -1;
    struct Case {
        int room;
        int slot;           // the object asked; -1 a world object
        int out_slot;       // a slot put out first; -1 none
        bool aboard;
    };
    const Case cases[] = {
        {3, 0, -1, true},     // a room of the command craft itself
        {3, 20, -1, false},
        {3, -1, -1, false},
        {107, 0, -1, false},  // on a planet
        {108, 0, -1, false},  // in space
        {108, -1, -1, false},
        {64, 6, -1, true},    // fighter 6's room
        {64, 0, -1, true},
        {64, 0, 6, false},    // fighter 6 is out
        {64, 7, -1, false},
        {80, 22, -1, true},   // shuttle 22's room
        {80, 0, -1, true},
        {80, 0, 22, false},
        {80, 23, -1, false},
        {95, 37, -1, true},   // vehicle 37's room (vehicle 4)
        {95, 0, -1, true},
        {95, 0, 37, false},
        {95, 20, -1, false},  // a shuttle that carries another vehicle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "room " << c.room << " slot " << c.slot << " out " << c.out_slot);
        in_room(c.room);
        // The slots are shared by all cases, so the deployment is undone at the end of each pass.
        if (c.out_slot >= 0)
            craft_slots[c.out_slot].deploy_state = 1;
        const dynamic& asked = c.slot >= 0 ? static_cast<const dynamic&>(craft_slots[c.slot]) : stranger;
        EXPECT_EQ(asked.player_aboard(), c.aboard);
        if (c.out_slot >= 0)
            craft_slots[c.out_slot].deploy_state = 0;
    }
}

// Room 95 belongs to vehicle 4, and shuttle 0, in slot 17, carries that vehicle. The player
// therefore counts as aboard the shuttle before and after it leaves, but aboard the command craft
// only while the shuttle is in.
TEST_F(PlayerAboardTest, InAVehicleCarriedByAShuttleHeIsAboardUntilTheShuttleIsOut)
{
    ASSERT_GE(player_asset_class()->shuttleClassCount(), 1);
    in_room(91 + 4);
    record_->shuttles[0].vehicle = 4;
    EXPECT_TRUE(craft_slots[17].player_aboard());
    EXPECT_TRUE(craft_slots[0].player_aboard());
    craft_slots[17].deploy_state = 1;
    EXPECT_FALSE(craft_slots[0].player_aboard());
    EXPECT_TRUE(craft_slots[17].player_aboard());
}

TEST_F(PlayerAboardTest, WithoutHisPersonHeIsAboardNothing)
{
    // From here player_person() must not be called, as it dereferences this pointer.
    record_->crew[0].reset();
    EXPECT_FALSE(craft_slots[0].player_aboard());
}

}  // namespace
