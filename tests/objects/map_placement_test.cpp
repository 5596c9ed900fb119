// Scripts placing objects at a zone of a planet's terrain map.
#include <gtest/gtest.h>

#include <cstring>

#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "support/object_kit.h"
#include "terrain/map_zones.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_interface.h"

namespace {

// The numbers start at 1 because entry 0 of the type list in SetUp is NONE.3D. They have to follow
// the order of that list.
enum : int { PLACED_TANK = 1, PLACED_FLYER };

constexpr int placed_map_blocks = 8;
// Half the side of the map: 8 * 800 * 256 * 0.5 = 819200. The expected positions are counted from
// the map's edges, which lie this far on either side of the origin.
constexpr double placed_half_size = placed_map_blocks * 800.0 * 256.0 * 0.5;

class MapPlacementTest : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::object_type;
        kit_.types({object_type("NONE.3D", 0), object_type("TANK.3D", OBJTYPE_FIGHTER),
                    object_type("FLYER.3D", OBJTYPE_FIGHTER, OBJDEF_FLAG_FLIES)});
        object_types[PLACED_TANK].vcruise = 20;
        object_types[PLACED_FLYER].vcruise = 150;
        kit_.regions({"Terra surface"});
        surface_ = kit_.region_named("Terra surface");
        surface_->surface_kind = 7;
        planet_.name = "Terra";
        // One planet, "Terra", with one zone, "Delta", at block (2, 3).
        pte_planet_record terra{};
        std::strcpy(terra.name, "Terra");
        terra.map_blocks = placed_map_blocks;
        std::strcpy(zone_.name, "Delta");
        zone_.block_u = 2;
        zone_.block_v = 3;
        terra.zones = &zone_;
        planet_table.assign(1, terra);
        planet_count = 1;
        pte_window_dirty = 0;
        clear_recorded_calls();
    }

    void TearDown() override
    {
        // The table's record points at zone_, a member of this fixture, so the shared table has to
        // be emptied before the fixture goes away.
        planet_table.clear();
        planet_count = 0;
        pte_window_dirty = 0;
        // Null here means the test made no object or has already released its own.
        if (object_ != nullptr) {
            object_->free_parts(false);
            dynamic_release(object_);
        }
    }

    // Only the latest object is remembered, so a test that makes several must release each one and
    // set object_ back to null before the next call.
    dynamic& make(int type)
    {
        object_ = dynamic_allocate();
        object_->place(surface_, type, nullptr);
        object_->flags |= DYN_FLAG_LIVE;
        // Both low bits are set so that a later value of 0x2 shows bit 0 cleared and bit 1 kept.
        object_->map_flags = 0x3;
        return *object_;
    }

    test_support::ObjectKit kit_;
    region* surface_ = nullptr;
    region_item planet_{};
    pte_mzone zone_{};
    dynamic* object_ = nullptr;
};

TEST_F(MapPlacementTest, TheZoneCellAndMapPointGiveThePositionAndTheHeadingTheFacing)
{
    dynamic& tank = make(PLACED_TANK);
    tank.place_on_map(planet_, "Delta", 500.0, 700.0, 0.0, 0x4000);

    EXPECT_EQ(pte_window_dirty, 1);
    // The axes are crossed: block v and the second offset count down from the +x edge, while block
    // u and the first offset count up from the -y edge. Leaving the cells aside, that is 819200 -
    // 700 = 818500 for x and -819200 + 500 = -818700 for y.
    EXPECT_DOUBLE_EQ(tank.pos.x, placed_half_size - 3 * map_zone_cell_size - 700.0);
    EXPECT_DOUBLE_EQ(tank.pos.y, 2 * map_zone_cell_size - placed_half_size + 500.0);
    EXPECT_DOUBLE_EQ(tank.pos.z, 0.0);
    vec3d nose;
    frame3d_get_column(nose, tank.orient, 0);
    EXPECT_NEAR(nose.x, 0.0, 1e-6) << "a quarter turn faces +y";
    EXPECT_NEAR(nose.y, 1.0, 1e-6);
    EXPECT_EQ(tank.order, ORDER_HOLD);
    EXPECT_EQ(tank.coll_flags & COLL_COLLIDABLE, COLL_COLLIDABLE);
}

TEST_F(MapPlacementTest, GroundBoundTypesAndZeroAltitudeStandOnTheGroundFlyersAboveItSearch)
{
    struct placement_case {
        const char* what;
        int type;
        double altitude_ft;
        bool on_ground;
        // The altitude in metres: 1000 ft * 0.3048 = 304.8. It is 0 for the tank even when 1000 ft
        // is asked for.
        float map_offset;
        double speed;
        bool searches;
    };
    const placement_case cases[] = {
        {"a tank on the ground", PLACED_TANK, 0.0, true, 0.0f, 20.0, false},
        {"a tank given an altitude", PLACED_TANK, 1000.0, true, 0.0f, 20.0, false},
        {"a flyer on the ground", PLACED_FLYER, 0.0, true, 0.0f, 0.0, false},
        {"a flyer in the air", PLACED_FLYER, 1000.0, false, 304.8f, 150.0, true},
    };
    for (const placement_case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        dynamic& object = make(c.type);
        object.place_on_map(planet_, "Delta", 0.0, 0.0, c.altitude_ft, 0);

        EXPECT_EQ(object.on_ground != 0, c.on_ground);
        EXPECT_FLOAT_EQ(object.map_offset, c.map_offset);
        EXPECT_EQ(object.map_flags, 0x2) << "only map bit 0 is cleared";
        EXPECT_NEAR(vec3d_length(object.vel), c.speed, 1e-3);
        // Comparing the whole condition with the flag also checks that the other rows do not end
        // up with this order.
        EXPECT_EQ(object.order == ORDER_SAD && object.order_param == -1, c.searches) << "search and destroy anything";
        if (c.searches) {
            EXPECT_EQ(object.ai_state, AI_STATE_TARGET_SEARCH);
            EXPECT_GE(object.n_waypoints, 5) << "a wander route over the surface";
            EXPECT_LE(object.n_waypoints, 10);
        } else {
            EXPECT_EQ(object.waypoints, nullptr);
        }
        object.free_parts(false);
        dynamic_release(object_);
        object_ = nullptr;
    }
}

TEST_F(MapPlacementTest, AnUnknownZoneOrPlanetLeavesTheObjectWhereItIs)
{
    for (const char* zone : {"Nowhere", "Delta"}) {
        // The two passes fail at different lookups: "Nowhere" is asked of Terra, which has only
        // Delta, and "Delta" is asked of Mars, which is not in the table.
        planet_.name = std::strcmp(zone, "Delta") == 0 ? "Mars" : "Terra";
        dynamic& object = make(PLACED_TANK);
        object.pos = {1.0, 2.0, 3.0};
        object.place_on_map(planet_, zone, 500.0, 700.0, 0.0, 0);
        EXPECT_DOUBLE_EQ(object.pos.x, 1.0) << zone;
        // ORDER_HOLD is what a successful placement of the tank gives, so the call must have
        // stopped before that point.
        EXPECT_NE(object.order, ORDER_HOLD) << zone;
        EXPECT_EQ(pte_window_dirty, 1) << "the terrain is invalidated first";
        object.free_parts(false);
        dynamic_release(object_);
        object_ = nullptr;
    }
}

}  // namespace
