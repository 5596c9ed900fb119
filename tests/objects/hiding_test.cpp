// Scripts hiding objects and bringing them back, an object's integrity from its levels, and a
// hit person's reaction.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/integrity.h"
#include "objects/object_lifetime.h"
#include "objects/player_target.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "support/object_kit.h"
#include "world/region_load.h"

namespace {

// Each value is the index of a type in the list that SetUp passes to kit_.types. NONE.3D fills
// index 0, so the count starts at 1, and the two orders must stay the same.
enum : int { HIDING_FIGHTER = 1, HIDING_CIVIL, HIDING_MINE, HIDING_CARGO, HIDING_PERSON };

class HidingTest : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::object_type;
        kit_.types({object_type("NONE.3D", 0), object_type("FIGHTER.3D", OBJTYPE_FIGHTER),
                    object_type("FREIGHTER.3D", OBJTYPE_CIVIL), object_type("MINE.3D", OBJTYPE_MINE),
                    object_type("POD.3D", OBJTYPE_CARGO), object_type("MAN.3D", OBJTYPE_PERSON)});
        kit_.regions({"Sol"});
        sol_ = kit_.region_named("Sol");
        loaded_regions = sol_;
    }

    void TearDown() override
    {
        // These globals outlive the test, so they are cleared before the objects they may point to
        // are released.
        loaded_regions = nullptr;
        player_target = nullptr;
        while (sol_->objects != nullptr) {
            dynamic* const object = sol_->objects;
            // The list head moves on to next before the object is released, since next cannot be
            // read afterwards.
            sol_->objects = object->next;
            object->free_parts(false);
            dynamic_release(object);
        }
    }

    // Puts a live object at the head of the region's list. The list holds it until TearDown walks
    // it, so tests must not release what they get from here.
    dynamic* add(int type)
    {
        dynamic* const object = dynamic_allocate();
        object->place(sol_, type, nullptr);
        object->flags |= DYN_FLAG_LIVE;
        object->next = sol_->objects;
        sol_->objects = object;
        return object;
    }

    test_support::ObjectKit kit_;
    ::region* sol_ = nullptr;
};

TEST_F(HidingTest, TheFirstDeactivateHidesAndForgetsTheSecondRemoves)
{
    dynamic* const hidden = add(HIDING_FIGHTER);
    dynamic* const hunter = add(HIDING_FIGHTER);
    hunter->target = hidden;
    hunter->order_target = hidden;
    player_target = hidden;

    // The first call sets the longest dormancy an int32_t can hold and clears all three references
    // to the object: the hunter's two and player_target. life_ms stays at zero or above, so the
    // object still exists.
    hidden->deactivate();
    EXPECT_EQ(hidden->dormant_ms, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(hidden->status, STATUS_STOWED);
    EXPECT_EQ(hunter->target, nullptr);
    EXPECT_EQ(hunter->order_target, nullptr);
    EXPECT_EQ(player_target, nullptr);
    EXPECT_GE(hidden->life_ms, 0) << "hidden, not gone";

    // The same call on an object that is already hidden ends it: life_ms drops below zero.
    hidden->deactivate();
    EXPECT_EQ(hidden->status, STATUS_VANISHED);
    EXPECT_LT(hidden->life_ms, 0) << "the purge takes it";
}

TEST_F(HidingTest, ActivateWakesOnlyAnObjectOutOfPlay)
{
    dynamic* const hidden = add(HIDING_FIGHTER);
    dynamic* const active = add(HIDING_FIGHTER);
    hidden->deactivate();
    hidden->activate();
    // The second object was never deactivated, so its dormant_ms is 0 and has to stay 0. Setting
    // it to 1 here would take an active object out of play.
    active->activate();
    EXPECT_EQ(hidden->dormant_ms, 1) << "back next frame";
    EXPECT_EQ(active->dormant_ms, 0);
}

struct integrity_case {
    const char* what;
    int type;
    uint8_t health, level_b, level_a, level_c;
    int16_t expected;
};

TEST_F(HidingTest, IntegrityIsTheMeanOfTheLevelsTheTypeHas)
{
    // Levels that a type lacks hold 5, so counting one by mistake would shift the mean. The
    // fighter gives (90 + 80 + 70) / 3 = 80, and the mine (40 + 61) / 2 = 50.5, cut to 50.
    const integrity_case cases[] = {
        {"fighter: b, a and c", HIDING_FIGHTER, 5, 90, 80, 70, 80},
        {"civil ship: c alone", HIDING_CIVIL, 5, 5, 5, 55, 55},
        {"mine: b and c, rounded down", HIDING_MINE, 5, 40, 5, 61, 50},
        {"cargo: no levels", HIDING_CARGO, 5, 5, 5, 5, 0},
        {"person: its health", HIDING_PERSON, 42, 5, 5, 5, 42},
    };
    for (const integrity_case& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic* const object = add(c.type);
        object->health = c.health;
        object->level_b = c.level_b;
        object->level_a = c.level_a;
        object->level_c = c.level_c;
        // The low mark starts above every expected value, so each case must pull it down to the
        // new integrity.
        object->integrity_low = 100;
        object->update_integrity();
        EXPECT_EQ(object->integrity, c.expected);
        EXPECT_EQ(object->integrity_low, c.expected);
    }
}

TEST_F(HidingTest, LevelCCountsOnceUnderBothItsBits)
{
    dynamic object;
    object.health = 10;
    object.level_b = 20;
    object.level_a = 30;
    object.level_c = 70;
    // Bits 0x08 and 0x10 both stand for level_c. With health added by 0x01, the mean is (10 + 70)
    // / 2 = 40; counting level_c twice would give 150 / 3 = 50.
    EXPECT_EQ(subsystem_integrity(object, 0x18), 70);
    EXPECT_EQ(subsystem_integrity(object, 0x19), 40);
    EXPECT_EQ(subsystem_integrity(object, 0x1F), (10 + 20 + 30 + 70) / 4);
}

TEST_F(HidingTest, TheLowMarkFollowsDownwardOnlyAndHoldsDuringACapture)
{
    dynamic* const object = add(HIDING_CIVIL);
    object->integrity_low = 60;
    object->level_c = 80;
    object->update_integrity();
    EXPECT_EQ(object->integrity_low, 60) << "a repair does not raise it";
    // A nonzero capture_timer freezes only the mark. Integrity itself still follows level_c down
    // to 30, while the mark keeps 60.
    object->capture_timer = 5000;
    object->level_c = 30;
    object->update_integrity();
    EXPECT_EQ(object->integrity, 30);
    EXPECT_EQ(object->integrity_low, 60);
}

TEST_F(HidingTest, APersonWhoIsACrewMemberHasTheCrewMembersHealth)
{
    auto record = std::make_unique<GAMER_CLASS>();
    record->crew[0] = std::make_unique<ALTER_EGO_CLASS>();
    record->crew[0]->setHealth(37);
    gamer = record.get();
    dynamic* const person = add(HIDING_PERSON);
    person->health = 90;
    // Index 0 selects crew[0], whose health of 37 must win over the object's own 90.
    person->crew_index = 0;
    person->update_integrity();
    // gamer is a plain pointer to the record, so it is cleared before record goes out of scope and
    // destroys it.
    gamer = nullptr;
    EXPECT_EQ(person->integrity, 37);
}

struct hit_reaction_case {
    const char* what;
    uint8_t health;
    int32_t action;
    int32_t pain_ms;
    uint8_t force;
    bool gesture;
    int32_t pain_after;
};

TEST_F(HidingTest, AHurtPersonSignalsAndFeelsPain)
{
    // The gesture needs low health and no action under way, whereas pain ignores both. Pain is set
    // to 3000 when none is running or when force is nonzero; otherwise the 1200 already running is
    // left alone.
    const hit_reaction_case cases[] = {
        {"hurt", 40, 0, 0, 0, true, 3000},
        {"well", 90, 0, 0, 0, false, 3000},
        {"busy with a gesture", 40, 7, 0, 0, false, 3000},
        {"pain running", 40, 0, 1200, 0, true, 1200},
        {"pain forced", 40, 0, 1200, 1, true, 3000},
    };
    for (const hit_reaction_case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        dynamic* const person = add(HIDING_PERSON);
        person->health = c.health;
        person->hull = 100;
        person->hull_max = 100;
        person->fp_action = c.action;
        person->pain_ms = c.pain_ms;
        person->medkit_half = 1;
        person->hit_reaction(c.force);
        // The medkit's first step (13) puts the weapon away.
        EXPECT_EQ(person->fp_action, c.gesture ? 13 : c.action);
        EXPECT_EQ(person->pain_ms, c.pain_after);
    }
}

TEST_F(HidingTest, ThePlayersOwnObjectDoesNotReact)
{
    clear_recorded_calls();
    dynamic* const person = add(HIDING_PERSON);
    person->health = 10;
    // Health 10 and a forced hit would set off both reactions in another person, so only being
    // player_craft keeps the two fields at 0.
    player_craft = person;
    person->hit_reaction(1);
    player_craft = nullptr;
    EXPECT_EQ(person->pain_ms, 0);
    EXPECT_EQ(person->fp_action, 0);
}

}  // namespace
