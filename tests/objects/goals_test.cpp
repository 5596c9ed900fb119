/*
 * Checks how an object picks what to head for and how strongly its engine and weapons run.
 * get_goal weighs the target, nav_region and the kept goal_object against the region the object is
 * in, and besides returning a goal it may change those fields, the order and the flags;
 * goal_position turns the choice into a point. The fixture loads a small universe through the real
 * region codec and ties objects to two region items by hand. The towing tests use the same
 * fixture, while the last test builds its own craft slots and player record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/object_types.h"
#include "core/region_codec.h"
#include "core/region_table.h"
#include "core/string_pool.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "objects/weapon_records.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"
#include "world/world_tick.h"

namespace {

using test_support::object_type;

// The values index the type list built in SetUp, so the two must stay in the same order.
enum : int16_t { GOAL_CARRIER, GOAL_TANK, GOAL_FLYER, GOAL_PERSON, GOAL_FREIGHTER, GOAL_LEVELLED };

region_item_source goal_test_item(int16_t number, int16_t type, std::vector<int16_t> links = {})
{
    region_item_source item;
    item.number = number;
    item.type = type;
    item.name = "item";
    item.links = std::move(links);
    return item;
}

// Regions: 0 nulspace; 1 Sol (a planet leading to 2); 2 Terra, Sol's surface; 3 Vega, a flagged
// space region whose objects head for its first item; 4 Rigel.
class GoalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<object_type_source> types = {object_type("CARRIER.3D", 24), object_type("TANK.3D", 11),
                                                 object_type("FLYER.3D", 22, 0x8), object_type("PERSON.3D", 5),
                                                 object_type("FREIGHTER.3D", 2), object_type("TURRET.3D", 14, 0x80)};
        // A nonzero dormant time marks the type as one that is rebuilt, which decides whether its
        // wreck still counts as a target. It has to be set before the kit takes the list.
        types[GOAL_FREIGHTER].def.dormant_ms = 5;
        kit_.types(types);
        std::vector<region_source> universe(5);
        universe[0].name = "nulspace";
        universe[1].name = "Sol";
        universe[1].items = {goal_test_item(0, REGION_ITEM_PLANET, {2})};
        universe[2].name = "Terra";
        universe[2].surface_kind = 7;
        universe[2].parent = 1;
        universe[3].name = "Vega";
        universe[3].anchor_flag = 1;
        // This is an item's number, not its index: item 1 sits at index 0 of Vega's list.
        universe[3].first_item = 1;
        universe[3].items = {goal_test_item(1, REGION_ITEM_JUMPGATE)};
        universe[4].name = "Rigel";
        universe[4].first_item = 2;
        std::vector<uint8_t> image;
        ASSERT_TRUE(connect_encode_image(universe, image));
        ASSERT_EQ(connect_load_image(image), connect_status::loaded);
        planet_ = make(GOAL_CARRIER, &regions[1]);
        // The image holds no live objects, so the item is linked to its object after loading.
        // get_goal finds the planet and the gate through these links.
        regions[1].items[0].object = planet_;
        gate_ = make(GOAL_CARRIER, &regions[3]);
        regions[3].items[0].object = gate_;
    }

    void TearDown() override
    {
        // The items merely borrow their objects, so the links are cut before the regions are
        // freed. The objects themselves are released once each through objects_.
        for (int i = 0; i < region_count; ++i)
            for (int k = 0; k < regions[i].item_count; ++k)
                regions[i].items[k].object = nullptr;
        regions_free();
        string_pool_free(string_pool);
        string_pool = nullptr;
        for (dynamic* object : objects_)
            dynamic_release(object);
        player_craft = nullptr;
        transit_state = 0;
    }

    // Creates a live, active object with no destination (nav_region -1) and records it for release
    // in TearDown. Fields such as target, crew_index or slot are left to the test that needs them.
    dynamic* make(int16_t type, region* where)
    {
        dynamic* const object = dynamic_allocate();
        object->objdef_index = type;
        object->flags = DYN_FLAG_LIVE;
        object->status = STATUS_ACTIVE;
        object->region = where;
        object->nav_region = -1;
        object->radius = 10.0f;
        frame3d_identity(object->orient);
        objects_.push_back(object);
        return object;
    }

    test_support::ObjectKit kit_;
    dynamic* planet_ = nullptr;
    dynamic* gate_ = nullptr;
    std::vector<dynamic*> objects_;
};

// With neither target nor destination the answer is the object itself, never null, and a stale
// goal_object is dropped. A destination equal to the current region counts as reached and is reset
// to -1.
TEST_F(GoalsTest, AnObjectWithNowhereToGoIsItsOwnGoal)
{
    dynamic* const object = make(GOAL_FLYER, &regions[1]);
    object->goal_object = planet_;
    EXPECT_EQ(object->get_goal(), object);
    EXPECT_EQ(object->goal_object, nullptr);

    object->nav_region = 1;
    EXPECT_EQ(object->get_goal(), object);
    EXPECT_EQ(object->nav_region, -1);
}

// A destroyed target counts only when a person looks and the target's type has a dormant time, as
// the freighter's 5 does. Changing either condition makes the object its own goal.
TEST_F(GoalsTest, ATargetInTheSameRegionIsTheGoalWhileItCounts)
{
    struct Case {
        const char* what;
        int16_t self_type;
        int16_t target_type;
        int8_t target_status;
        bool is_goal;
    };
    const Case cases[] = {
        {"active", GOAL_FLYER, GOAL_FLYER, STATUS_ACTIVE, true},
        {"vanished", GOAL_FLYER, GOAL_FLYER, STATUS_VANISHED, true},
        {"destroyed", GOAL_FLYER, GOAL_FLYER, STATUS_DESTROYED, false},
        {"destroyed, rebuilt type, a person looks", GOAL_PERSON, GOAL_FREIGHTER, STATUS_DESTROYED, true},
        {"destroyed, rebuilt type, a flyer looks", GOAL_FLYER, GOAL_FREIGHTER, STATUS_DESTROYED, false},
        {"destroyed, no dormant time, a person looks", GOAL_PERSON, GOAL_FLYER, STATUS_DESTROYED, false},
    };
    for (const Case& c : cases) {
        dynamic* const object = make(c.self_type, &regions[4]);
        // Keeps the person out of the crew, whose members follow a recall rule of their own.
        object->crew_index = -1;
        dynamic* const target = make(c.target_type, &regions[4]);
        target->status = c.target_status;
        object->target = target;
        // A person keeps a goal object it has, so only the others get a stale one to drop.
        object->goal_object = c.self_type == GOAL_PERSON ? nullptr : gate_;
        EXPECT_EQ(object->get_goal(), c.is_goal ? target : object) << c.what;
        EXPECT_EQ(object->goal_object, nullptr) << c.what;
    }
}

TEST_F(GoalsTest, InAFlaggedRegionTheFirstItemBecomesTheGoalObject)
{
    // Region 3 carries the anchor flag, so the goal is also stored in goal_object, unlike in the
    // unflagged region 4 above.
    dynamic* const object = make(GOAL_FLYER, &regions[3]);
    object->target = gate_;
    EXPECT_EQ(object->get_goal(), gate_);
    EXPECT_EQ(object->goal_object, gate_);

    // This target is destroyed and is not the region's first item. It is still returned as the
    // goal, although the table above rejects a destroyed flyer in region 4, but goal_object stays
    // empty.
    dynamic* const other = make(GOAL_FLYER, &regions[3]);
    other->status = STATUS_DESTROYED;
    object->goal_object = nullptr;
    object->target = other;
    EXPECT_EQ(object->get_goal(), other);
    EXPECT_EQ(object->goal_object, nullptr);
}

TEST_F(GoalsTest, TowardASurfaceAFlyerInOrbitHeadsForThePlanetAndAGroundTypeStops)
{
    // Region 2 is the surface of the planet item in region 1, so from orbit the way there leads to
    // the planet object. The destination is remembered in home_region.
    dynamic* const flyer = make(GOAL_FLYER, &regions[1]);
    flyer->nav_region = 2;
    EXPECT_EQ(flyer->get_goal(), planet_);
    EXPECT_EQ(flyer->home_region, &regions[2]);
    EXPECT_EQ(flyer->goal_object, planet_);

    dynamic* const on_ground = make(GOAL_FLYER, &regions[2]);
    // Here no nav_region is set: the destination follows from the region the target is in.
    dynamic* const chaser = make(GOAL_FLYER, &regions[1]);
    chaser->target = on_ground;
    EXPECT_EQ(chaser->get_goal(), planet_);

    // The tank gets null instead of itself, so callers have to handle both answers. Its target is
    // dropped and the order becomes hold, which keeps it from trying again.
    dynamic* const tank = make(GOAL_TANK, &regions[1]);
    tank->target = on_ground;
    EXPECT_EQ(tank->get_goal(), nullptr);
    EXPECT_EQ(tank->order, ORDER_HOLD);
    EXPECT_EQ(tank->target, nullptr);
}

// A person with a crew index may not leave for another region by itself: the destination is
// cancelled, the recall flag raised and null returned.
TEST_F(GoalsTest, ACrewMemberSentElsewhereIsRecalled)
{
    dynamic* const person = make(GOAL_PERSON, &regions[1]);
    person->crew_index = 3;
    person->nav_region = 4;
    EXPECT_EQ(person->get_goal(), nullptr);
    EXPECT_NE(person->flags & DYN_FLAG_RECALL, 0u);
    EXPECT_EQ(person->nav_region, -1);
    EXPECT_EQ(person->order, ORDER_HOLD);
}

TEST_F(GoalsTest, AnExistingGoalObjectIsKeptOnTheWayToAnotherRegion)
{
    // The goal object already set is returned as it is, although region 4 has no link from region
    // 1 that could lead to it.
    dynamic* const object = make(GOAL_FLYER, &regions[1]);
    object->nav_region = 4;
    object->goal_object = planet_;
    EXPECT_EQ(object->get_goal(), planet_);

    // Toward nulspace nothing is looked up and the goal object is dropped.
    object->nav_region = static_cast<int16_t>(nulspace_region);
    EXPECT_EQ(object->get_goal(), object);
}

TEST_F(GoalsTest, TheGoalPositionLiftsPersonsAndTallTargets)
{
    dynamic* const object = make(GOAL_FLYER, &regions[4]);
    dynamic* const freighter = make(GOAL_FREIGHTER, &regions[4]);
    freighter->pos = {100.0, 0.0, 5.0};
    freighter->model_instance = new dvModel();
    freighter->model_instance->boundsMin = dvVector(0, -20, 0);
    freighter->model_instance->boundsMax = dvVector(0, 30, 0);
    object->target = freighter;
    vec3d at;
    // The result is written into the caller's vector and the same vector is returned, so calls can
    // be nested in expressions.
    EXPECT_EQ(&object->goal_position(at, true), &at);
    // With the flag set, the tall model raises the point from the freighter's altitude of 5 to 10;
    // without it the plain position comes back.
    EXPECT_DOUBLE_EQ(at.z, 10.0);
    object->goal_position(at, false);
    EXPECT_DOUBLE_EQ(at.z, 5.0);

    dynamic* const person = make(GOAL_PERSON, &regions[4]);
    person->pos = {1.0, 2.0, 3.0};
    // The lift follows the person's own up axis, column 2. Turned to point along x, it moves the
    // point sideways and leaves z at 3, and it applies even with the flag off.
    frame3d_set_column(person->orient, 2, 1.0, 0.0, 0.0);  // lying on its side
    object->target = person;
    object->goal_position(at, false);
    EXPECT_DOUBLE_EQ(at.x, 1.0 + person->fp_speed_factor());
    EXPECT_DOUBLE_EQ(at.z, 3.0);

    // Light objects (debris, rounds) are drawn at their frame origin.
    dynamic* const debris = make(GOAL_FLYER, &regions[4]);
    debris->flags = DYN_FLAG_LIGHT;
    debris->pos = {9.0, 9.0, 9.0};
    // Position and frame origin are given different values so that the 7 can come from the origin
    // alone.
    debris->orient.origin = {7.0, 7.0, 7.0};
    object->target = debris;
    object->goal_position(at, true);
    EXPECT_DOUBLE_EQ(at.x, 7.0);
}

// A carrier of radius r and the objects it tows, each linked both ways.
void goal_test_chain(const std::vector<dynamic*>& links)
{
    // Writing the bound as i + 1 avoids the wrap of size() - 1 on an empty list. A single object
    // gets no links.
    for (size_t i = 0; i + 1 < links.size(); ++i) {
        links[i]->towing = links[i + 1];
        links[i + 1]->towed_by = links[i];
    }
}

TEST_F(GoalsTest, TowingShareOfPower)
{
    struct Case {
        const char* what;
        std::vector<float> radii;
        int expected;
    };
    // The share is the tower's radius over the sum of all radii in the chain: 50 / 150 gives 33
    // and 30 / 40 gives 75. It never drops under 25, where 10 / 100 would give 10, and a sum of 0
    // yields 100 instead of a division by zero.
    const Case cases[] = {
        {"no tow", {50.0f}, 100},
        {"two loads of its own size", {50.0f, 50.0f, 50.0f}, 33},
        {"a load of its own size", {50.0f, 50.0f}, 50},
        {"a huge load", {10.0f, 90.0f}, 25},
        {"a load a third of its size", {30.0f, 10.0f}, 75},
        {"nothing has size", {0.0f, 0.0f}, 100},
    };
    for (const Case& c : cases) {
        std::vector<dynamic*> links;
        for (float r : c.radii) {
            links.push_back(make(GOAL_CARRIER, &regions[1]));
            links.back()->radius = r;
        }
        goal_test_chain(links);
        EXPECT_EQ(links[0]->tow_speed_percent(), c.expected) << c.what;
    }
}

TEST_F(GoalsTest, TowingShareIgnoresLinksThatDoNotAgreeAndTowedTowers)
{
    dynamic* const a = make(GOAL_CARRIER, &regions[1]);
    dynamic* const b = make(GOAL_CARRIER, &regions[1]);
    dynamic* const c = make(GOAL_CARRIER, &regions[1]);
    goal_test_chain({a, b, c});
    EXPECT_EQ(b->tow_speed_percent(), 100);  // b is towed itself
    // c points back at b, but b is a's: the chain ends at c instead of running round.
    c->towing = b;
    // All three radii are 10, so 10 / 30 gives 33: b is counted once despite the loop.
    EXPECT_EQ(a->tow_speed_percent(), 33);
    a->towing->towed_by = nullptr;
    // One cleared back link is enough: a still points at b, but b no longer names a, so a tows
    // nothing.
    EXPECT_EQ(a->tow_speed_percent(), 100);
}

// The levels come from level_a and level_b here because the object has no craft slot. Disabling it
// brings both to 0, while a type without the flag loses just the engine level.
TEST_F(GoalsTest, EngineAndWeaponLevels)
{
    dynamic* const turret = make(GOAL_LEVELLED, &regions[1]);
    turret->slot = -1;
    turret->level_a = 40;
    turret->level_b = 70;
    EXPECT_EQ(turret->engine_level(), 40);
    EXPECT_EQ(turret->weapons_level(), 70);
    turret->objdef_index = GOAL_FLYER;  // without the type flag the engine level is not kept
    EXPECT_EQ(turret->engine_level(), 0);
    turret->disabled = 1;
    EXPECT_EQ(turret->engine_level(), 0);
    EXPECT_EQ(turret->weapons_level(), 0);
}

// Covers craft whose levels come from the player record: slot 3 reads fighters[2], slot 20
// shuttles[3] and slot 35 vehicles[2], while slot 0 uses the record's own systems. The index of
// the engine and gun systems differs between these kinds.
TEST(SlotLevelsTest, CraftSlotsRunOnTheirRecordsWhileTheirEnginesRun)
{
    test_support::ObjectKit kit;
    kit.types({object_type("FLYER.3D", 22)});
    kit.craft_slots();
    test_support::CrewRecordKit record_kit;
    GAMER_CLASS& record = *record_kit.record;
    craft_slot& fighter = craft_slots[3];
    // The command craft's gun is fitted: it has a gun record and its class lacks no system.
    test_support::command_first_asset_class(record, "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n}\n");
    gun ship_gun{};
    craft_slots[0].guns = &ship_gun;

    // A craft's engine and gun run at the health of their systems in the player record, so a
    // hit on them slows the craft or its gun.
    const struct {
        int slot;
        ship_system* engine;
        ship_system* gun;
    } cases[] = {
        {3, &record.fighters[2].systems[7], &record.fighters[2].systems[11]},
        {20, &record.shuttles[3].systems[4], nullptr},  // shuttles carry no guns
        {35, &record.vehicles[2].systems[6], &record.vehicles[2].systems[8]},
        {0, nullptr, &record.systems[27]},
    };
    for (const auto& c : cases) {
        craft_slot& craft = craft_slots[c.slot];
        if (c.engine != nullptr) {
            c.engine->health = 40;
            // Health alone is not enough: 40 is already set, yet the level stays 0 until engine_on
            // is set.
            EXPECT_EQ(craft.engine_level(), 0) << c.slot << " with its engines off";
            craft.engine_on = 1;
            EXPECT_EQ(craft.engine_level(), 40) << c.slot;
        }
        if (c.gun != nullptr)
            c.gun->health = 70;
        // The gun reads its own system, so the 40 of the engine does not affect it.
        EXPECT_EQ(craft.weapons_level(), c.gun != nullptr ? 70 : 0) << c.slot;
    }

    // The command craft needs the player record's power for its drive.
    craft_slots[0].engine_on = 1;
    EXPECT_EQ(craft_slots[0].engine_level(), 0);

    // The player's craft moves at full power through a transition, even disabled.
    fighter.engine_on = 0;
    fighter.disabled = 1;
    player_craft = &fighter;
    transit_state = 6;
    // The fighter's engine health is still 40, its engine is off and it is disabled, so 100 can
    // come only from the transition rule.
    EXPECT_EQ(fighter.engine_level(), 100);
    transit_state = 0;
    player_craft = nullptr;
    // The slot outlives the local ship_gun, so its pointer must be dropped before the test
    // returns.
    craft_slots[0].guns = nullptr;
    asset_manager.parse("");
}

}  // namespace
