/*
 * Exercises taking over a world object as the player's vehicle, the trip through a transporter,
 * and the standing order an object gets from its caste. A test puts objects into one region's
 * list, calls the method on an object or on the person in craft slot 66, and reads the result back
 * from the slots, the player record and the objects. Slots, player record pointer, class list and
 * cheat switch are globals shared by the tests, so TearDown has to undo what SetUp and the test
 * body did. An object that a test unlinks from the region is out of TearDown's reach and must be
 * released by that test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/asset_manager.h"
#include "core/command_switches.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "ship/gamer.h"
#include "support/object_kit.h"

namespace {

// The player counts as on foot while player_craft points to this slot; commandeer is called on it.
constexpr int commandeer_test_person_slot = 66;

// Type codes of the kit's types 1-8 (type 0 is unused), each with a model named after its code.
constexpr int16_t takeover_codes[] = {11, 14, 18, 19, 20, 22, 28, 33};

// Code 18 gives "T18.3D". The type table and the ASSET lines both take the name from here, so a
// type and its class agree on the model.
std::string takeover_model(int16_t code)
{
    return "T" + std::to_string(code) + ".3D";
}

// The kit's types, each with an asset class of its model, the craft slots, a player record and a
// region; the player is on foot.
class CommandeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Entry 0 of both lists is filled first, so that code number i lands at type index i + 1,
        // the rule type_of relies on.
        std::vector<test_support::class_source> classes{test_support::class_of("OBJECT", 0, {})};
        std::vector<object_type_source> types{test_support::object_type("NONE.3D", 0)};
        std::string assets;
        for (size_t i = 0; i < std::size(takeover_codes); ++i) {
            const int16_t code = takeover_codes[i];
            classes.push_back(test_support::class_of("C" + std::to_string(code), static_cast<int16_t>(i + 1), {"OBJECT"}));
            types.push_back(test_support::object_type(takeover_model(code), code));
            assets += "CLASS\n{\n    ASSET { craft, alliance, CLASS" + std::to_string(code) + ", " + takeover_model(code) +
                ", 0 }\n    LOADOUT { 257, 258, 259, 260, 261, 262, 263, 264, 265, 266 }\n}\n";
        }
        kit_.classes(classes);
        kit_.types(types);
        kit_.regions({"Sol"});
        kit_.craft_slots();
        asset_manager.parse(assets.c_str());
        record_ = std::make_unique<GAMER_CLASS>();
        gamer = record_.get();
        sol_ = kit_.region_named("Sol");
        person_ = &craft_slots[commandeer_test_person_slot];
        person_->region = sol_;
        player_craft = person_;
    }

    void TearDown() override
    {
        // The purge's release of every world object: what a left vehicle carries goes with it
        // (the sanitizer's leak check sees any record left behind).
        for (dynamic* object = sol_->objects; object != nullptr;) {
            // Read before the release, because the object's own link is gone afterwards.
            dynamic* const next = object->next;
            // Slots are elements of a global array and did not come from dynamic_allocate, so they
            // must not be released even when they stand in the region's list.
            if (!is_slot(object)) {
                object->free_parts(false);
                dynamic_release(object);
            }
            object = next;
        }
        // The loop above skips slots, so their parts are freed here. Slot 48 is the one the
        // takeovers below fill.
        for (int slot : {16, 32, 48})
            craft_slots[slot].free_parts(false);
        player_craft = nullptr;
        gamer = nullptr;
        cheats_enabled = 0;
        asset_manager.parse("");
    }

    static bool is_slot(const dynamic* object)
    {
        for (int i = 0; i < craft_slot_count; ++i) {
            if (object == &craft_slots[i])
                return true;
        }
        return false;
    }

    // Walks the links rather than the objects, so the head of the list needs no case of its own.
    // The object is neither freed nor changed, and one that is not in the list leaves the list as
    // it was.
    void unlink(dynamic* object)
    {
        for (dynamic** link = &sol_->objects; *link != nullptr; link = &(*link)->next) {
            if (*link == object) {
                *link = object->next;
                return;
            }
        }
    }

    // Turns a type code into its index in the kit's type table: 18 is the third code, so it gives
    // 3. An unknown code gives 0, the unused type.
    int type_of(int16_t code) const
    {
        for (size_t i = 0; i < std::size(takeover_codes); ++i) {
            if (takeover_codes[i] == code)
                return static_cast<int>(i + 1);
        }
        return 0;
    }

    // A world object of the type code in Sol.
    dynamic* vehicle(int16_t code, const vec3d& at)
    {
        dynamic* const object = dynamic_allocate();
        object->init(sol_, type_of(code), nullptr, false);
        object->pos = at;
        // New objects go to the head, so a walk meets them in reverse order of creation. The
        // transporter test depends on this.
        object->next = sol_->objects;
        sol_->objects = object;
        return object;
    }

    test_support::ObjectKit kit_;
    // Owns the player record; gamer only borrows it and is cleared in TearDown before this member
    // is destroyed.
    std::unique_ptr<GAMER_CLASS> record_;
    ::region* sol_ = nullptr;
    craft_slot* person_ = nullptr;
};

TEST_F(CommandeerTest, EachCareerTakesOverItsOwnTypes)
{
    // The codes each career may take. Codes 11 and 14 are in no list, so they must be refused for
    // every career here.
    struct Case {
        int career;
        std::vector<int16_t> types;
    };
    const Case cases[] = {
        {0, {18, 19, 20, 22, 28, 33}}, {1, {18, 19, 20, 28, 33}}, {2, {18, 20, 22, 28, 33}},
        {3, {18, 19, 20, 28, 33}},     {8, {18, 19, 20, 28, 33}}, {9, {20}},
        {10, {}},
    };
    std::vector<dynamic*> objects;
    for (const int16_t code : takeover_codes)
        objects.push_back(vehicle(code, vec3d{}));
    for (const Case& c : cases) {
        record_->career = c.career;
        for (dynamic* object : objects) {
            const int16_t code = object->type_record()->type;
            const bool listed = std::find(c.types.begin(), c.types.end(), code) != c.types.end();
            EXPECT_EQ(object->can_commandeer(), listed) << "career " << c.career << " type " << code;
        }
    }
    // Testers take every listed type, ground units too, whatever the career.
    record_->career = 9;
    // Career 9 alone would allow just code 20, so the other seven acceptances come from the
    // switch.
    cheats_enabled = 1;
    for (dynamic* object : objects)
        EXPECT_TRUE(object->can_commandeer()) << object->type_record()->type;
}

TEST_F(CommandeerTest, ATypeWithoutAnAssetClassIsNeverTaken)
{
    dynamic* const rover = vehicle(18, vec3d{});
    asset_manager.parse("");
    EXPECT_FALSE(rover->can_commandeer());
}

TEST_F(CommandeerTest, TheVehicleBecomesTheLastSlotOfItsKind)
{
    dynamic* const rover = vehicle(18, vec3d{10.0, 20.0, 0.0});
    person_->commandeer(rover);
    craft_slot& slot = craft_slots[48];
    EXPECT_EQ(slot.deploy_state, 1);
    EXPECT_EQ(slot.objdef_index, type_of(18));
    EXPECT_EQ(slot.slot, 48);
    EXPECT_EQ(slot.pos.x, 10.0);
    EXPECT_EQ(slot.region, sol_);
    EXPECT_EQ(static_cast<craft_control&>(*person_).target, &slot);
    // The original object outlives the takeover and is marked as vanished; the vehicle now lives
    // in the slot.
    EXPECT_EQ(rover->status, STATUS_VANISHED);
    EXPECT_EQ(rover->slot, -1);
    // A fresh vehicle record with the class's loadout.
    EXPECT_EQ(record_->vehicles[15].loadout[0], 257);
    EXPECT_EQ(record_->vehicles[15].loadout[9], 266);
    EXPECT_STREQ(record_->assetModel, "");
}

TEST_F(CommandeerTest, NothingIsTakenOverUnlessThePlayerIsOnFoot)
{
    dynamic* const rover = vehicle(18, vec3d{});
    // The person still makes the call, but the player now sits in slot 0, which is enough to
    // refuse it.
    player_craft = &craft_slots[0];
    person_->commandeer(rover);
    EXPECT_EQ(craft_slots[48].deploy_state, 0);
    EXPECT_EQ(rover->status, STATUS_ACTIVE);
}

TEST_F(CommandeerTest, ALeftVehicleCarriesItsRecordUntilItIsTakenAgain)
{
    record_->career = 3;
    dynamic* const first = vehicle(18, vec3d{1.0, 0.0, 0.0});
    person_->commandeer(first);
    // A marker in the first vehicle's record: it must be gone from the fresh record and come back
    // with the vehicle.
    record_->vehicles[15].cargo[40] = 7;

    dynamic* const second = vehicle(28, vec3d{2.0, 0.0, 0.0});
    person_->commandeer(second);
    EXPECT_EQ(record_->vehicles[15].cargo[40], 0);
    EXPECT_STREQ(record_->assetModel, "T28.3D");
    EXPECT_STREQ(record_->assetClass, "CLASS28");

    // The first vehicle stayed behind as an ordinary object with its record.
    dynamic* left = nullptr;
    for (dynamic* object = sol_->objects; object != nullptr; object = object->next) {
        // The object first taken over has the same type but is vanished, so the status check is
        // what singles out the one left behind.
        if (object != &craft_slots[48] && object->objdef_index == type_of(18) && object->status == STATUS_ACTIVE)
            left = object;
    }
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->slot, -1);
    EXPECT_EQ(left->pos.x, 1.0);
    EXPECT_EQ(left->order, ORDER_HOLD);
    ASSERT_NE(left->saved_record, nullptr);
    EXPECT_EQ(left->saved_record_kind, SAVED_RECORD_VEHICLE);
    // The record has a single holder at a time: the object left behind has it, and the slot does
    // not.
    EXPECT_EQ(craft_slots[48].saved_record, nullptr);

    // Taking it again gives its record back to the player record.
    person_->commandeer(left);
    EXPECT_EQ(record_->vehicles[15].cargo[40], 7);
    EXPECT_EQ(left->saved_record, nullptr);
    EXPECT_EQ(left->saved_record_kind, 0);
    EXPECT_EQ(craft_slots[48].objdef_index, type_of(18));
}

TEST_F(CommandeerTest, APurgedLeftVehicleTakesItsRecordWithIt)
{
    person_->commandeer(vehicle(18, vec3d{}));
    person_->commandeer(vehicle(28, vec3d{}));
    dynamic* left = nullptr;
    for (dynamic* object = sol_->objects; object != nullptr; object = object->next) {
        if (object->saved_record != nullptr)
            left = object;
    }
    ASSERT_NE(left, nullptr);
    // Unlinked first, since TearDown's walk would otherwise reach an object that is already
    // released.
    unlink(left);
    left->free_parts(false);
    EXPECT_EQ(left->saved_record, nullptr);
    EXPECT_EQ(left->saved_record_kind, 0);
    dynamic_release(left);
}

// ---- The transporter ----

TEST_F(CommandeerTest, FollowersComeThroughTheTransporterOneByOne)
{
    dynamic* const destination = vehicle(11, vec3d{500.0, 0.0, 0.0});
    dynamic* followers[3];
    // Made in reverse, so that followers[0] comes first in the list and the delays rise with the
    // index. The stranger ends up ahead of them but has no leader, so it takes no turn.
    for (int i = 2; i >= 0; --i) {
        followers[i] = vehicle(11, vec3d{});
        followers[i]->leader = person_;
    }
    dynamic* const stranger = vehicle(11, vec3d{});
    person_->next = sol_->objects;
    sol_->objects = person_;

    person_->use_transporter(destination, vec3d{500.0, 0.0, 0.0});
    // Three metres behind the spot, along the person's nose (+x).
    EXPECT_DOUBLE_EQ(person_->pos.x, 497.0);
    EXPECT_EQ(person_->transport_delay, 300000);
    for (int i = 0; i < 3; ++i) {
        // The delays are 2000, 4000 and 6000 in list order, and the followers head for the spot
        // itself, not for the person's place at 497.
        EXPECT_EQ(followers[i]->transport_delay, 2000 * (i + 1)) << i;
        EXPECT_EQ(followers[i]->wander_point.x, 500.0) << i;
    }
    EXPECT_EQ(stranger->transport_delay, 0);
    // Works because the person is still at the head. Clearing next keeps the slot from pointing at
    // objects that TearDown releases.
    sol_->objects = person_->next;
    person_->next = nullptr;
}

TEST_F(CommandeerTest, TestersUseTheTransporterWithoutWaiting)
{
    cheats_enabled = 1;
    person_->use_transporter(nullptr, vec3d{});
    EXPECT_EQ(person_->transport_delay, 0);
}

// ---- Standing orders by caste ----

TEST_F(CommandeerTest, EachCasteTakesItsStandingOrder)
{
    // The return value and the order are checked apart: caste 2 returns true with ORDER_NONE,
    // while castes 0 and 5 return false with the same order.
    struct Case {
        uint8_t caste;
        bool given;
        uint8_t order;
    };
    const Case cases[] = {
        {2, true, ORDER_NONE},      // a ground vehicle may not leave the region
        {13, true, ORDER_SWEEP},  {15, true, ORDER_SWEEP},
        {16, true, ORDER_PATROL}, {18, true, ORDER_PATROL},
        {0, false, ORDER_NONE},   {5, false, ORDER_NONE},
    };
    for (const Case& c : cases) {
        dynamic* const object = vehicle(11, vec3d{});
        // The caste is read from the object's side field.
        object->side = c.caste;
        object->order = ORDER_NONE;
        object->nav_region = 3;
        EXPECT_EQ(object->caste_default_order(), c.given) << int(c.caste);
        EXPECT_EQ(object->order, c.order) << int(c.caste);
        // Area orders keep the region the object was given.
        EXPECT_EQ(object->nav_region, 3) << int(c.caste);
    }
    dynamic* const sweeper = vehicle(11, vec3d{});
    sweeper->side = 13;
    sweeper->caste_default_order();
    EXPECT_EQ(sweeper->order_param, 4);
}

}  // namespace
