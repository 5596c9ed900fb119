/*
 * Checks the passage between space and a planet's surface in both directions. The way down calls
 * enter_planet directly with the centre distance; the way up sets AI_STATE_LEAVE_PLANET and lets
 * one think step move the craft. The fixture ties a planet, its region item and a surface region
 * together, since both directions depend on those links. The exit tests cover the possible sources
 * of the point where a craft comes out: the exit stored on entry, the steer point, the direction
 * of a target, or a free direction around the planet.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "support/tactical_kit.h"
#include "world/waypoint_sets.h"

namespace {

using test_support::TacticalKit;
using test_support::TACTICAL_BODY;
using test_support::TACTICAL_FIGHTER;

constexpr float planet_test_radius = 1000000.0f;
constexpr double planet_test_offset = 1066.8;
constexpr double planet_test_spread = 303.0;
// The offset is added to a spot some thousands of metres out and taken off again here: a draw at
// either end of the spread may come back a few ulps past it.
constexpr double planet_test_rounding = 1e-9;
constexpr double planet_test_exit = 150000.0;

double planet_test_distance(const vec3d& a, const vec3d& b)
{
    vec3d d;
    return vec3d_length(vec3d_sub(d, a, b));
}

// The space region "Sol" holds a planet whose item leads into the surface "Terra".
class PlanetEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        planet_ = kit_.make(TACTICAL_BODY, kit_.space(), vec3d{});
        planet_->radius = planet_test_radius;
        surface_link_[0] = kit_.surface();
        item_.type = REGION_ITEM_PLANET;
        item_.object = planet_;
        item_.links = surface_link_;
        item_.link_count = 1;
        kit_.space()->items = &item_;
        kit_.space()->item_count = 1;
        // Items are numbered after the object types; the planet stands for the first by its type.
        kit_.space()->first_item = 100;
        planet_->objdef_index = kit_.space()->first_item;
        // The item leads down to the surface; these two links lead back up, from the surface to
        // its space region and to the planet it belongs to.
        kit_.surface()->parent = kit_.space();
        kit_.surface()->entry_item = &item_;
        // The kit's space has no scene of its own: a craft that climbs out must not load one.
        kit_.space()->loaded = 1;
    }

    // The item is the test's, not the region table's.
    void TearDown() override
    {
        // The regions hold pointers to members of this fixture. Members are destroyed in reverse
        // order, so item_ is gone before kit_ is torn down, and the pointers have to be cleared
        // while both still exist.
        kit_.space()->items = nullptr;
        kit_.space()->item_count = 0;
        kit_.space()->first_item = 0;
        kit_.surface()->parent = nullptr;
        kit_.surface()->entry_item = nullptr;
    }

    // A craft in orbit, this far from the planet's hull.
    dynamic* orbiting(float above_hull)
    {
        return kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{0.0, 0.0, planet_test_radius + above_hull});
    }

    float distance_to_planet(const dynamic* craft) const
    {
        // Measured between centres, so both radii are included. At about 1000000 m a float still
        // resolves 0.0625 m.
        return static_cast<float>(planet_test_distance(craft->pos, planet_->pos));
    }

    TacticalKit kit_;
    dynamic* planet_ = nullptr;
    region_item item_{};
    region* surface_link_[1] = {};
};

TEST_F(PlanetEntryTest, EntersOnlyWithinReachOfTheHulls)
{
    struct reach_case {
        float hull_gap;  // between the two hulls
        bool enters;
    };
    for (const reach_case c : {reach_case{44000.0f, true}, reach_case{45000.0f, false}}) {
        // The extra 10 m makes up for the craft's own radius, as orbiting places its centre. A
        // hull gap of 44000 thus puts the centre 1044010 m from the planet's, and the limit lies
        // between the two cases.
        dynamic* const craft = orbiting(c.hull_gap + 10.0f);
        EXPECT_EQ(craft->enter_planet(planet_, distance_to_planet(craft), nullptr), c.enters) << c.hull_gap;
        EXPECT_EQ(craft->region, c.enters ? kit_.surface() : kit_.space()) << c.hull_gap;
    }
}

TEST_F(PlanetEntryTest, ArrivesBesideItsSpotAtTheCeilingGoingDown)
{
    dynamic* const spot = kit_.make(TACTICAL_BODY, kit_.surface(), vec3d{5000.0, -2000.0, 0.0});
    struct spot_case {
        const char* what;
        bool target_on_surface;
        bool waypoint_on_surface;
        vec3d expected;
    };
    const spot_case cases[] = {
        {"nowhere in particular: the middle of the map", false, false, vec3d{}},
        {"the target on the surface", true, false, spot->pos},
        {"the next waypoint on the surface, over the target", true, true, vec3d{-3000.0, 4000.0, 0.0}},
    };
    for (const spot_case& c : cases) {
        // The sets are global, and each case fills set 0 again below.
        waypoint_sets_reset_all();
        dynamic* const craft = orbiting(1000.0f);
        craft->order = ORDER_ENTER_ATMOSPHERE;
        if (c.target_on_surface)
            craft->target = spot;
        // The set is filled in every case but handed over only in the last, so the first two also
        // show that a set which is not passed has no influence.
        waypoint_set& set = waypoint_sets[0];
        set.kind[0] = WAYPOINT_FIXED;
        set.region[0] = kit_.surface();
        set.pos[0] = vec3d{-3000.0, 4000.0, 0.0};
        set.action[0] = WAYPOINT_WAIT;
        // With no waypoint active yet, the next one is index 0.
        set.active = -1;
        ASSERT_TRUE(craft->enter_planet(planet_, distance_to_planet(craft), c.waypoint_on_surface ? &set : nullptr))
            << c.what;

        // The craft arrives to the north-east of its spot, each axis off by 1066.8 to 1369.8 m.
        // For the spot at x 5000 that means an x between 6066.8 and 6369.8.
        const double east = craft->pos.x - c.expected.x;
        const double north = craft->pos.y - c.expected.y;
        EXPECT_GE(east, planet_test_offset - planet_test_rounding) << c.what;
        EXPECT_LE(east, planet_test_offset + planet_test_spread + planet_test_rounding) << c.what;
        EXPECT_GE(north, planet_test_offset - planet_test_rounding) << c.what;
        EXPECT_LE(north, planet_test_offset + planet_test_spread + planet_test_rounding) << c.what;
        EXPECT_FLOAT_EQ(static_cast<float>(craft->pos.z), craft->objdef->ceiling) << c.what;
        EXPECT_NEAR(vec3d_length(craft->vel), 250.0, 1e-3) << c.what;
        // The craft stands east of the spot, so flying back means a negative x.
        EXPECT_LT(craft->vel.x, 0.0) << c.what << ": it flies back toward its spot";
        EXPECT_LT(craft->vel.z, 0.0) << c.what << ": and down";
        // The order to enter is used up on arrival and replaced.
        EXPECT_EQ(craft->order, ORDER_SAD) << c.what;
    }
}

TEST_F(PlanetEntryTest, LeavingCraftVanishesInsteadOfEntering)
{
    dynamic* const craft = orbiting(1000.0f);
    craft->order = ORDER_LEAVE;
    // True does not mean that the craft is on the surface: here it is returned although the region
    // stays the same.
    EXPECT_TRUE(craft->enter_planet(planet_, distance_to_planet(craft), nullptr));
    EXPECT_EQ(craft->status, STATUS_VANISHED);
    EXPECT_EQ(craft->region, kit_.space());
}

TEST_F(PlanetEntryTest, FleetCraftRemembersItsExitAndComesOutThere)
{
    // The craft gets a fleet slot, and with it the control record that stores the exit point.
    dynamic* const craft = kit_.make_slot(3, TACTICAL_FIGHTER, kit_.space(), vec3d{0.0, 0.0, planet_test_radius + 1000.0});
    ASSERT_TRUE(craft->enter_planet(planet_, distance_to_planet(craft), nullptr));
    const craft_control* const control = craft_control_of(craft);
    // The exit lies on the line from the planet's centre through the point of entry, pushed out to
    // 1000000 + 150000 = 1150000 m, although the craft entered from only 1000 m above the hull.
    EXPECT_NEAR(control->orbit_exit_point.z, planet_test_radius + planet_test_exit, 1.0);
    EXPECT_NEAR(control->orbit_exit_point.x, 0.0, 1e-6);

    craft_control_of(craft)->engine_on = 1;
    craft->ai_state = AI_STATE_LEAVE_PLANET;
    // 50000 ft are 15240 m, so 15000 is still too low and 15241 below is just high enough.
    craft->pos.z = 15000.0;
    TacticalKit::think(craft);
    EXPECT_EQ(craft->region, kit_.surface()) << "still climbing below 50000 ft";
    craft->pos.z = 15241.0;
    TacticalKit::think(craft);
    EXPECT_EQ(craft->region, kit_.space());
    EXPECT_EQ(craft->ai_state, AI_STATE_TARGET_SEARCH);
    EXPECT_LT(planet_test_distance(craft->pos, control->orbit_exit_point), 1e-3);
}

TEST_F(PlanetEntryTest, WithoutAStoredExitTheObjectComesOutBesideThePlanet)
{
    // Straight along -y from the planet and well beyond the exit distance, so the expected exit
    // point lies on that axis between the two.
    dynamic* const out_there = kit_.make(TACTICAL_BODY, kit_.space(), vec3d{0.0, -5.0e6, 0.0});
    struct exit_case {
        const char* what;
        dynamic* target;
    };
    for (const exit_case& c : {exit_case{"no target: anywhere around", nullptr},
                               exit_case{"toward the target in space", out_there}}) {
        // Made without a fleet slot, so there is no stored exit to use.
        dynamic* const craft = kit_.make(TACTICAL_FIGHTER, kit_.surface(), vec3d{0.0, 0.0, 15241.0});
        craft->target = c.target;
        craft->ai_state = AI_STATE_LEAVE_PLANET;
        TacticalKit::think(craft);
        ASSERT_EQ(craft->region, kit_.space()) << c.what;
        // Without a target the direction is free and only the distance can be checked. Unlike the
        // stored exit above, it includes the craft's radius.
        EXPECT_NEAR(distance_to_planet(craft), planet_test_radius + planet_test_exit + craft->radius, 1.0) << c.what;
        if (c.target != nullptr) {
            EXPECT_NEAR(craft->pos.y, -(planet_test_radius + planet_test_exit + craft->radius), 1.0) << c.what;
        }
    }
}

TEST_F(PlanetEntryTest, ObjectWithASteerPointComesOutThere)
{
    dynamic* const craft = kit_.make(TACTICAL_FIGHTER, kit_.surface(), vec3d{0.0, 0.0, 15241.0});
    // This point is 2000000 m from the planet, so it cannot be confused with the usual exit at
    // about 1150000 m.
    craft->steer_point = vec3d{2.0e6, 0.0, 0.0};
    craft->ai_state = AI_STATE_LEAVE_PLANET;
    TacticalKit::think(craft);
    EXPECT_EQ(craft->region, kit_.space());
    EXPECT_LT(planet_test_distance(craft->pos, craft->steer_point), 1e-3);
}

}  // namespace
