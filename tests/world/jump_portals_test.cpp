/*
 * Checks that jump portals listed in an instance file come out at the right surface positions and
 * stop at the capacity. The fixture builds a planet, zone, placement, scene and object by hand and
 * links them by pointer, with pte_planet as the way in. One test asks by surface point and so goes
 * through the placement; the other asks by zone and finds the scene by name. Both read the same
 * instance file again for the expected offsets, so they depend on its order but not on its axis
 * convention.
 */
#include "world/jump_portals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/object_types.h"
#include "model/instance_files.h"
#include "support/definition_files.h"
#include "support/object_kit.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_planet_load.h"

namespace {

constexpr int portals_in_file = 9;
constexpr int portals_map_blocks = 4;

// A planet with one zone whose scene, placed at the middle of the map, has one object: an
// instance file of nine jump portals ten apart.
class JumpPortalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string instances = std::to_string(portals_in_file) + "\n";
        for (int i = 0; i < portals_in_file; ++i)
            instances += "{ DJP.3D 0 0 0 " + std::to_string(10 * i) + " 0 0 }\n";
        files_.raw("PORTALS.3dg", instances);
        files_.raw("DJP.3D", "model");
        ASSERT_TRUE(files_.start());
        kit_.types({test_support::object_type("NONE.3D", 0), test_support::object_type("DJP.3D", 0)});
        saved_portal_type_ = jump_portal_type;
        // Matches the place of DJP.3D in the type list above, where NONE.3D takes 0. TearDown puts
        // the old value back because this is a global.
        jump_portal_type = 1;

        // Half the map's width: 4 * 800 * 256 * 0.5 = 409600. The placement below then lies at u =
        // 409700, v = 409400.
        half_ = static_cast<float>(portals_map_blocks * 800 * 256 * 0.5);
        planet_.map_blocks = portals_map_blocks;
        std::strcpy(object_def_.name, "PORTALS");
        scene_object_.def = &object_def_;
        scene_.extent_min_u = scene_.extent_min_v = -400.0;
        scene_.extent_max_u = scene_.extent_max_v = 400.0;
        scene_.objects = &scene_object_;
        placement_.u = half_ + 100.0;
        placement_.v = half_ - 200.0;
        placement_.scene = &scene_;
        zone_.placements = &placement_;
        planet_.zones = &zone_;
        pte_planet = &planet_;
    }
    void TearDown() override
    {
        // The planet record is a member of the fixture, so the global must let go of it before the
        // fixture is destroyed.
        pte_planet = nullptr;
        jump_portal_type = saved_portal_type_;
    }

    test_support::DefinitionFiles files_;
    test_support::ObjectKit kit_;
    int saved_portal_type_ = 0;
    double half_ = 0.0;
    pte_planet_record planet_{};
    pte_mzone zone_{};
    pte_scene_placement placement_{};
    pte_scene_def scene_{};
    pte_scene_object scene_object_{};
    pte_object_def object_def_{};
};

TEST_F(JumpPortalsTest, TheMenuGetsAtMostEightPortalsOfThePlacementAroundThePoint)
{
    // The placement's terrain point (u, v) is the surface point (half - v, u - half).
    const double x = half_ - placement_.v;
    // With the fixture's numbers x = 409600 - 409400 = 200 and y = 409700 - 409600 = 100. The axes
    // swap and v changes sign.
    const double y = placement_.u - half_;
    const std::vector<placed_instance> placed = read_instance_file("PORTALS.3dg");
    ASSERT_EQ(placed.size(), static_cast<size_t>(portals_in_file));

    vec3d positions[jump_portal_capacity + 1] = {};
    const vec3d guard{-1.0, -1.0, -1.0};
    positions[jump_portal_capacity] = guard;
    // Starts at a value no count can have, so the call itself must set it.
    int count = -1;
    surface_portal_positions(x, y, count, positions);
    ASSERT_EQ(count, jump_portal_capacity);
    for (int i = 0; i < count; ++i) {
        EXPECT_DOUBLE_EQ(positions[i].x, placed[static_cast<size_t>(i)].frame.origin.x + x) << i;
        EXPECT_DOUBLE_EQ(positions[i].y, placed[static_cast<size_t>(i)].frame.origin.y + y) << i;
    }
    EXPECT_EQ(positions[jump_portal_capacity].x, guard.x) << "nothing past the capacity";

    // The count still holds 8 here, so a 0 shows that it is reset. The point is 1000 from the
    // placement, past the scene's extent of 400.
    surface_portal_positions(x + 1000.0, y, count, positions);
    EXPECT_EQ(count, 0) << "outside the placement";
}

// The portals of a zone come from its scene (the scene named like the zone), placed at the zone's
// block of the map; a scene of nine portals gives the first eight.
TEST_F(JumpPortalsTest, AZoneGivesAtMostTheCapacityOfItsScenesPortals)
{
    std::strcpy(zone_.name, "PORTALS_ZONE");
    std::strcpy(scene_.name, "PORTALS_ZONE");
    zone_.block_u = 1;
    zone_.block_v = 2;
    pte_scene_def* const known_scenes = scene_defs;
    scene_.next = known_scenes;
    scene_defs = &scene_;
    vec3d positions[jump_portal_capacity + 1] = {};
    const vec3d guard{-1.0, -1.0, -1.0};
    positions[jump_portal_capacity] = guard;
    int count = 0;
    jump_portals_of_zone(zone_, count, jump_portal_capacity, positions);
    // Unlinked before the first ASSERT, which would leave the test early and keep a fixture member
    // in the global list.
    scene_defs = known_scenes;
    ASSERT_EQ(count, jump_portal_capacity);
    const std::vector<placed_instance> placed = read_instance_file("PORTALS.3dg");
    const double block = 204800.0;
    // Block (1, 2) puts the scene at x = 409600 - 2 * 204800 = 0 and y = 204800 - 409600 =
    // -204800.
    EXPECT_DOUBLE_EQ(positions[1].x, placed[1].frame.origin.x + half_ - 2 * block);
    EXPECT_DOUBLE_EQ(positions[1].y, placed[1].frame.origin.y + block - half_);
    EXPECT_EQ(positions[jump_portal_capacity].x, guard.x) << "nothing past the capacity";
}

}  // namespace
