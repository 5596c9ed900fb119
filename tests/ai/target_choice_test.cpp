/*
 * Checks how a craft picks whom to fight: the order and size of its contact list, the distance at
 * which a unit may engage, which enemy is chosen, and how a scan that finds none slows its
 * thinking. The tests place objects by hand in an AiWorld, call the function under test and
 * compare the result. Passing world.surface() puts an object on a surface, where reach and height
 * limits apply; without it the object is in space. Hostility has to be declared with enemies()
 * before a choice or a scan can find anyone.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "ai/target_choice.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "ai_world.h"

namespace {

using test_support::TACTICAL_FIGHTER;
using test_support::TACTICAL_TANK;

class ContactListTest : public ::testing::Test {
protected:
    // The kit's objects have radius 10: a contact at hull distance d stands d + 20 away.
    dynamic* at_hull_distance(double d)
    {
        return world_.make(TACTICAL_FIGHTER, vec3d{d + 20.0, 0.0, 0.0});
    }

    // Made objects go to the head of the region's list; a newcomer that comes last goes here.
    void move_to_list_end(dynamic* object) const
    {
        // Unlinks by advancing the head, so the object must be the first of its region, as a
        // freshly made one is; otherwise those ahead of it would drop out of the list too.
        region* const where = object->region;
        where->objects = object->next;
        // Cleared before the walk so that the object ends the list; left set, appending it would
        // close a ring.
        object->next = nullptr;
        dynamic** tail = &where->objects;
        while (*tail != nullptr)
            tail = &(*tail)->next;
        *tail = object;
    }

    int place_of(const dynamic* contact) const
    {
        // Entries past n_contacts are not looked at, so a contact that fell off gives -1 even if
        // its pointer lingers.
        for (int i = 0; i < viewer_->n_contacts; ++i) {
            if (viewer_->contacts[i] == contact)
                return i;
        }
        return -1;
    }

    ai_test::AiWorld world_;
    // Initialised from world_, so it must stay declared after it.
    dynamic* viewer_ = world_.make(TACTICAL_FIGHTER, vec3d{});
};

TEST_F(ContactListTest, ANewcomerTakesItsPlaceByDistanceAndTheFarthestFallsOff)
{
    dynamic* ring[8];
    for (int i = 0; i < 8; ++i)
        ring[i] = at_hull_distance(10.0 * (i + 1));
    viewer_->update_contacts();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(place_of(ring[i]), i);
    dynamic* const at_25 = at_hull_distance(25.0);
    move_to_list_end(at_25);
    viewer_->update_contacts();
    // By hull distance the list now reads 10, 20, 25, 30, 40, 50, 60, 70: the newcomer moves 30 to
    // 70 back one place and 80 past the eighth and last.
    EXPECT_EQ(place_of(at_25), 2);
    EXPECT_EQ(place_of(ring[6]), 7);
    EXPECT_EQ(place_of(ring[7]), -1) << "80 falls off";
    dynamic* const at_20 = at_hull_distance(20.0);
    move_to_list_end(at_20);
    viewer_->update_contacts();
    EXPECT_EQ(place_of(ring[1]), 1);
    EXPECT_EQ(place_of(at_20), 2) << "a tie goes behind the entry already there";
    EXPECT_EQ(place_of(at_25), 3);
    EXPECT_EQ(place_of(ring[6]), -1);
}

TEST_F(ContactListTest, OverlappingObjectsAreAtDistanceZero)
{
    // The deeper overlap comes later in the region's list; at equal distance 0 it stays behind.
    dynamic* const deep = world_.make(TACTICAL_FIGHTER, vec3d{5.0, 0.0, 0.0});
    // Centre distances of 5 and 20 less the two radii give -15 and 0. Were the negative value
    // kept, deep would come first.
    dynamic* const touching = world_.make(TACTICAL_FIGHTER, vec3d{0.0, 20.0, 0.0});
    viewer_->update_contacts();
    EXPECT_EQ(place_of(touching), 0);
    EXPECT_EQ(place_of(deep), 1);
}

TEST(EngageRangeTest, GroundGunsReachByTheTargetsHeight)
{
    ai_test::AiWorld world;
    ai_test::AiWorld::type_code(TACTICAL_TANK, 11);
    objdef& gun = object_types[TACTICAL_TANK];
    gun.min_range = 1000.0f;
    gun.max_range = 5000.0f;
    gun.ground_height = 0.0f;
    dynamic* const unit = world.make(TACTICAL_TANK, vec3d{}, world.surface());
    dynamic* const flyer = world.make(TACTICAL_FIGHTER, vec3d{}, world.surface());
    struct reach_case {
        const char* what;
        float alt_min;
        float alt_max;
        double height;
        double distance;
        bool engages;
    };
    // Inside the band the reach grows with height from min_range to max_range: at 1100 in a band
    // of 100 to 2100 the flyer is half-way up, so the reach is 1000 + 0.5 * 4000 = 3000, and 2999
    // engages while 3001 does not. Equal bounds leave no band to measure along and give max_range.
    // With alt_max 0 neither gun range applies, so 200000 still engages.
    const reach_case cases[] = {
        {"beyond the surface's reach", 0, 0, 100, 250001, false},
        {"closer than 500", 0, 0, 100, 499, false},
        {"no height bound", 0, 0, 100, 200000, true},
        {"below the unit", 0, 2000, -1, 800, false},
        {"above the band", 100, 2000, 2100, 800, false},
        {"under the band", 100, 2000, 50, 800, false},
        {"bottom of the band reaches min_range", 100, 2000, 100, 999, true},
        {"bottom of the band, past min_range", 100, 2000, 100, 1001, false},
        {"middle of the band", 100, 2100, 1100, 2999, true},
        {"middle of the band, past its reach", 100, 2100, 1100, 3001, false},
        {"equal bounds reach max_range", 1000, 1000, 1000, 4999, true},
        {"equal bounds, past max_range", 1000, 1000, 1000, 5001, false},
    };
    for (const reach_case& c : cases) {
        gun.min_altitude = c.alt_min;
        gun.ceiling = c.alt_max;
        flyer->pos.z = c.height;
        EXPECT_EQ(in_engage_range(*unit, *flyer, c.distance), c.engages) << c.what;
    }
}

TEST(EngageRangeTest, InSpaceEverythingIsInRange)
{
    ai_test::AiWorld world;
    dynamic* const unit = world.make(TACTICAL_TANK, vec3d{});
    dynamic* const flyer = world.make(TACTICAL_FIGHTER, vec3d{});
    EXPECT_TRUE(in_engage_range(*unit, *flyer, 1.0e9));
}

TEST(ChooseTargetTest, OnASurfaceNothingBeyondItsReachIsChosen)
{
    ai_test::AiWorld world;
    dynamic* const chooser = world.make(TACTICAL_FIGHTER, vec3d{}, world.surface());
    dynamic* const far = world.make(TACTICAL_FIGHTER, vec3d{250001.0, 0.0, 0.0}, world.surface());
    ai_test::AiWorld::enemies(chooser, far);
    EXPECT_EQ(choose_target(*chooser, chooser, 0.0, 0), nullptr);
    // Only the distance changes, which shows that the refusal above came from the surface's reach
    // and not from the pair's standing.
    far->pos.x = 249000.0;
    EXPECT_EQ(choose_target(*chooser, chooser, 0.0, 0), far);
}

TEST(ChooseTargetTest, TheNearestEnemyThatPassesTheFlagsWins)
{
    ai_test::AiWorld world;
    dynamic* const chooser = world.make(TACTICAL_FIGHTER, vec3d{});
    dynamic* const friendly = world.make(TACTICAL_FIGHTER, vec3d{100.0, 0.0, 0.0});
    dynamic* const near = world.make(TACTICAL_FIGHTER, vec3d{1000.0, 0.0, 0.0});
    dynamic* const attacker = world.make(TACTICAL_FIGHTER, vec3d{3000.0, 0.0, 0.0});
    ai_test::AiWorld::enemies(chooser, near);
    ai_test::AiWorld::enemies(chooser, attacker);
    attacker->target = chooser;
    EXPECT_EQ(choose_target(*chooser, chooser, 0.0, 0), near) << "the friend nearer still is no target";
    // A range of 0.0 sets no limit, so the attacker at 3000 is found; near, though closer, has no
    // target and fails the flag.
    EXPECT_EQ(choose_target(*chooser, chooser, 0.0, choose_targeting_chooser), attacker);
    EXPECT_EQ(choose_target(*chooser, chooser, 2000.0, choose_targeting_chooser), nullptr) << "out of range";
    EXPECT_EQ(choose_target(*chooser, friendly, 0.0, choose_targeting_near), nullptr)
        << "nobody targets the friend";
}

}  // namespace

namespace {

TEST(ThreatScanTest, AFleetFighterThatSeesNoEnemyThinksThreeTimesMoreSlowly)
{
    ai_test::AiWorld world;
    dynamic* const fighter = world.make_slot(1, TACTICAL_FIGHTER, vec3d{});
    fighter->order = ORDER_PATROL;
    fighter->think_ms = 5000;
    fighter->think_period = 5000;
    fighter->scan_threats();
    EXPECT_EQ(fighter->think_ms, 15000);
    EXPECT_EQ(fighter->think_period, 15000);
    // The factor applies to the current values, not to the first ones, so it compounds: 5000,
    // 15000, 45000.
    fighter->scan_threats();
    EXPECT_EQ(fighter->think_ms, 45000);
    EXPECT_EQ(fighter->think_period, 45000);
    dynamic* const enemy = world.make(TACTICAL_FIGHTER, vec3d{3000.0, 0.0, 0.0});
    ai_test::AiWorld::enemies(fighter, enemy);
    fighter->scan_threats();
    EXPECT_EQ(fighter->think_ms, 45000) << "an enemy in sight keeps the rhythm";
}

}  // namespace
