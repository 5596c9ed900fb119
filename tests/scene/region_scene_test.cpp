// The region scene: the depth ranges it measures, which bodies and items it draws and how, the
// one view set-up of each step, and the star's light going off after the objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <memory>
#include <vector>

#include "ai/item_manager.h"
#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/region_table.h"
#include "draw/bitmap_cache.h"
#include "draw/camera_view.h"
#include "draw/scene_setup.h"
#include "draw/scene_view.h"
#include "draw/view_projection.h"
#include "model/mesh.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "scene/body_lights.h"
#include "scene/region_scene.h"
#include "scene/scene_depth.h"
#include "support/object_kit.h"
#include "terrain/planet_sphere.h"
#include "terrain/terrain_frame.h"
#include "tests/scene/scene_gfx.h"
#include "world/command_state.h"
#include "world/group_members.h"
#include "world/object_groups.h"

namespace {

// A space region with item slots; the camera at the origin looking down +z.
class RegionSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sine and square root tables are globals that the scene's arithmetic reads, so they
        // are filled before a test measures or draws.
        sine_table_fill();
        sqrt_table_init(sqrt_table);
        frame3d_identity(camera);
        view_origin = {};
        camera_base = {};
        external_view_on = 0;
        view_mode = 1;
        map_region = nullptr;
        viewed_object = nullptr;
        // The player pointer is a global shared with other tests. It is saved here and put back in
        // TearDown, and null in between so that no object counts as the player's own unless a test
        // says so.
        saved_player = player_craft;
        player_craft = nullptr;
        space.first_item = 100;
        space.item_count = static_cast<int16_t>(items.size());
        space.items = items.data();
        // Light numbers belong to the renderer of one test. Setting them to -1 stops a number left
        // by an earlier test from being taken for a light of this one.
        for (int& light : body_lights)
            light = -1;
        region_light = -1;
    }
    void TearDown() override
    {
        // Meshes and textures are released while the gfx member still exists, since TearDown runs
        // before the fixture's members are destroyed.
        planet_free();
        planet_texture_cache_reset();
        bitmap_free_all();
        player_craft = saved_player;
        for (int& light : body_lights)
            light = -1;
        region_light = -1;
    }

    dynamic& add(const vec3d& pos, float radius)
    {
        // Objects are held by pointer so that their addresses, which the region's list uses,
        // survive the vector growing.
        objects.push_back(std::make_unique<dynamic>());
        dynamic& o = *objects.back();
        o.flags = DYN_FLAG_PLACED;
        o.pos = pos;
        o.orient.origin = pos;
        o.radius = radius;
        // Marks an object that stands for no item. add_item replaces it with the index of its
        // item.
        o.objdef_index = -1;
        // Links the object in at the head, so the list runs from the last added to the first. The
        // test of near bodies depends on this order.
        o.next = space.objects;
        space.objects = &o;
        return o;
    }
    // An object standing for item k of the given type.
    dynamic& add_item(int k, int16_t type, const vec3d& pos, float radius)
    {
        // k must be below 8, the size of the item and surface vectors. They are never resized, so
        // the pointers stored below stay good, and a test should use each k once because the
        // surface name points into the string set here.
        region_item& item = items[static_cast<size_t>(k)];
        item.type = type;
        item.day_length = 1440;
        surface_names[static_cast<size_t>(k)] = "B" + std::to_string(k);
        surfaces[static_cast<size_t>(k)].name = surface_names[static_cast<size_t>(k)].c_str();
        surface_links[static_cast<size_t>(k)] = &surfaces[static_cast<size_t>(k)];
        item.links = &surface_links[static_cast<size_t>(k)];
        item.link_count = 1;
        dynamic& o = add(pos, radius);
        o.objdef_index = static_cast<int16_t>(space.first_item + k);
        o.region = &space;
        item.object = &o;
        return o;
    }
    // Adds what makes a plain object count as a drawable ship: the live flag and a model group,
    // which the ships share.
    dynamic& add_ship(const vec3d& pos, float radius)
    {
        dynamic& o = add(pos, radius);
        o.flags |= DYN_FLAG_LIVE;
        o.model_group = &group;
        return o;
    }

    scene_test::SceneGfx gfx;
    std::vector<region_item> items = std::vector<region_item>(8);
    // The planet-surface region each item leads into, named "B<k>".
    std::vector<region> surfaces = std::vector<region>(8);
    std::vector<region*> surface_links = std::vector<region*>(8);
    std::vector<std::string> surface_names = std::vector<std::string>(8);
    region space;
    object_group group;
    std::vector<std::unique_ptr<dynamic>> objects;
    dynamic* saved_player = nullptr;
};

TEST_F(RegionSceneTest, NothingInFrontGivesTheDefaultRanges)
{
    // The ship is behind the camera and must not affect the ranges. With no bodies either, the
    // nearest body depth keeps its starting value FLT_MAX.
    add_ship({0.0, 0.0, -5000.0}, 10.0f);
    compute_scene_depth_ranges(&space, camera);
    EXPECT_FLOAT_EQ(depth_near, 0.1f);
    EXPECT_FLOAT_EQ(depth_far, 500.0f);
    EXPECT_EQ(body_depth_near, FLT_MAX);
}

TEST_F(RegionSceneTest, RangesFromBodiesAndObjectsInFront)
{
    // This planet's near side is at 150 - 100 = 50, which is raised to 100. The moon sets the far
    // end at 1,001,000.
    add_item(0, REGION_ITEM_PLANET, {0.0, 0.0, 150.0}, 100.0f);
    add_item(1, REGION_ITEM_MOON, {0.0, 0.0, 1.0e6}, 1000.0f);
    add_ship({0.0, 0.0, 3000.0}, 100.0f);
    add_ship({0.0, 0.0, 1.0e7}, 100.0f);  // beyond 2,000,000: no far value
    compute_scene_depth_ranges(&space, camera);
    EXPECT_EQ(body_depth_near, 100.0f) << "never below 100";
    EXPECT_NEAR(body_depth_far, 1.0e6 + 1000.0, 1.0e4);
    // An object counts with 1.3 times its radius and a margin of 500 at both ends. For radius 100
    // at 3000 that gives 2370 to 3630.
    EXPECT_NEAR(depth_near, 3000.0 - 130.0 - 500.0, 40.0);
    EXPECT_NEAR(depth_far, 3000.0 + 130.0 + 500.0, 40.0);
}

TEST_F(RegionSceneTest, ThePlayersObjectCountsOnlyFromOutside)
{
    dynamic& own = add_ship({0.0, 0.0, 1000.0}, 10.0f);
    player_craft = &own;
    compute_scene_depth_ranges(&space, camera);
    EXPECT_FLOAT_EQ(depth_near, 0.1f) << "cockpit view";
    // From outside, the player's object is drawn and so is measured: 1000 - 13 - 500 leaves a near
    // plane of 487.
    external_view_on = 1;
    compute_scene_depth_ranges(&space, camera);
    EXPECT_NEAR(depth_near, 1000.0 - 13.0 - 500.0, 10.0);
}

TEST_F(RegionSceneTest, AHandWeaponOnFootPullsTheNearPlaneIn)
{
    test_support::ObjectKit kit;
    kit.craft_slots();
    dynamic& person = craft_slots[66];
    dvItemMgr items_held;
    person.items = &items_held;
    player_craft = &person;
    // Without a weapon this ship would put the near plane at about 2370, so a value of 0.1 or less
    // can come just from the held weapon.
    add_ship({0.0, 0.0, 3000.0}, 100.0f);
    view_mode = view_mode_on_foot;
    const struct {
        int weapon;
        bool pulled;
    } cases[] = {{-1, false}, {3, true}, {29, true}, {30, false}};
    // Nothing held (-1) and number 30 leave the plane where the ship puts it. Numbers 3 and 29
    // pull it in, so 29 is the last that does.
    for (const auto& c : cases) {
        items_held.hold(c.weapon);
        compute_scene_depth_ranges(&space, camera);
        EXPECT_EQ(depth_near <= 0.1f, c.pulled) << c.weapon;
    }
    // The slot is a global and items_held is local to this test, so the pointer is cleared before
    // its target goes.
    person.items = nullptr;
}

TEST_F(RegionSceneTest, NearBodiesDrawInDetailUpToFour)
{
    // Five bodies of radius 100 within 80 radii, drawn last added first: the one added first is
    // the fifth near body and is drawn plainly, its texture not loaded.
    add_item(0, REGION_ITEM_PLANET, {0.0, 0.0, 1000.0}, 100.0f);
    // Of the near bodies this one differs in distance, 3 radii against 10 for the rest, so it
    // lands on another sphere level and can be counted apart.
    add_item(1, REGION_ITEM_MOON, {0.0, 0.0, 300.0}, 100.0f);
    add_item(2, REGION_ITEM_BODY3, {0.0, 1000.0, 0.0}, 100.0f);
    add_item(3, REGION_ITEM_PLANET, {1000.0, 0.0, 0.0}, 100.0f);
    add_item(4, REGION_ITEM_PLANET, {-1000.0, 0.0, 0.0}, 100.0f);
    add_item(5, REGION_ITEM_PLANET, {0.0, 0.0, 1.0e6}, 100.0f);  // far beyond 80 radii
    draw_region_scene(&space);
    EXPECT_EQ(detailed_body_count, 4);
    std::vector<std::string> loaded;
    for (const scene_test::TextureAsked& texture : gfx.textures)
        loaded.push_back(texture.file);
    // Textures are asked for in drawing order, which starts from the body added last. The test
    // cares which were loaded and not when.
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ(loaded, (std::vector<std::string>{"B1.dds", "B2.dds", "B3.dds", "B4.dds"}));
    // Each planet is a surface and a glow draw of its level's sphere.
    const auto draws_of = [this](int level) {
        return std::count(gfx.bufferDraws.begin(), gfx.bufferDraws.end(), planet_lod_meshes[level]->vertexBuffer);
    };
    EXPECT_EQ(draws_of(0), 4) << "bodies 0 and 5, drawn plainly";
    EXPECT_EQ(draws_of(1), 2) << "body 1 at three radii";
    EXPECT_EQ(draws_of(3), 6) << "bodies 2, 3 and 4 at ten radii";
    EXPECT_EQ(gfx.lights.size(), 5u) << "four body lights and the star's";
}

TEST_F(RegionSceneTest, BodyDetailLevels)
{
    const struct {
        double distance;
        int level;
    } cases[] = {{0.0, 0}, {199.0, 0}, {200.0, 1}, {399.0, 1}, {400.0, 2}, {12800.0, 7}, {1.0e9, 7}};
    // Levels start at 2 radii and step up at each doubling: 200 is 2 radii and gives 1, 400 gives
    // 2, and 12800 is 128 radii, or seven doublings, for level 7. Greater distances stay at 7.
    for (const auto& c : cases)
        EXPECT_EQ(body_detail_level(c.distance, 100.0f), c.level) << c.distance;
}

TEST_F(RegionSceneTest, FieldsAndPhenomenaAreLeftToTheirSteps)
{
    dynamic& debris = add_item(0, REGION_ITEM_DEBRIS, {0.0, 0.0, 500.0}, 10.0f);
    dynamic& gate = add_item(1, REGION_ITEM_JUMPGATE, {0.0, 0.0, 600.0}, 10.0f);
    // The group members serve as a drawing trace: a new one has a keepalive of 0, and drawing its
    // object sets it to 15000.
    object_group_member debris_member;
    object_group_member gate_member;
    debris.model_group = &group;
    debris.group_member = &debris_member;
    gate.model_group = &group;
    gate.group_member = &gate_member;
    draw_region_scene(&space);
    EXPECT_EQ(debris_member.keepalive_ms, 0) << "debris fields only with the debug log or on the map";
    EXPECT_EQ(gate_member.keepalive_ms, 15000) << "the phenomena step draws the gate";
    // The debris member is still at 0 here, so the 15000 checked next must come from the draw in
    // map view.
    view_mode = view_mode_tactical_map;
    draw_region_scene(&space);
    EXPECT_EQ(debris_member.keepalive_ms, 15000);
    EXPECT_EQ(planet_lod_meshes[0], nullptr) << "no planet drawn, so none of their meshes built";
}

TEST_F(RegionSceneTest, EachStepSetsTheViewOnceFromItsRange)
{
    add_ship({0.0, 0.0, 3000.0}, 100.0f);
    add_ship({0.0, 0.0, 4000.0}, 100.0f);
    draw_region_scene(&space);
    ASSERT_EQ(gfx.sceneViewsSet(), 1) << "no bodies: only the object range";
    // The clip planes are opened by 5 percent at both ends of the measured range, so geometry
    // right at its limits is not cut off.
    EXPECT_NEAR(gfx.viewsSet[0].params.nearClip, depth_near * 0.95f, 1e-3);
    EXPECT_NEAR(gfx.viewsSet[0].params.farClip, depth_far * 1.05f, 1e-3);

    // Emptied so that the indices below count from the second scene.
    gfx.viewsSet.clear();
    add_item(0, REGION_ITEM_PLANET, {0.0, 0.0, 1.0e6}, 1000.0f);
    add_item(1, REGION_ITEM_MOON, {0.0, 0.0, 2.0e6}, 1000.0f);
    draw_region_scene(&space);
    // Two bodies and two ships still give two set-ups, as the view belongs to the step and not to
    // the object drawn. The bodies' wider range comes first.
    ASSERT_EQ(gfx.sceneViewsSet(), 2) << "bodies once, objects once";
    EXPECT_NEAR(gfx.viewsSet[0].params.farClip, body_depth_far * 1.05f, 1.0f);
    EXPECT_NEAR(gfx.viewsSet[1].params.farClip, depth_far * 1.05f, 1e-3);
    // Each view pushed has been popped again by the end of the scene.
    EXPECT_EQ(gfx.viewDepth, 0);
    // If no star light had been made, region_light would be -1 and at() would throw, failing the
    // test instead of reading outside the list.
    EXPECT_FALSE(gfx.lights.at(static_cast<size_t>(region_light)).enabled) << "off after the objects";
}

}  // namespace
