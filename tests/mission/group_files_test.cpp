// Group files: a region's scene read from its file, its instances bound to the region's items,
// its members shared model groups or nested nodes; damaged and cut files refused.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <utility>
#include <vector>

#include "core/region_codec.h"
#include "core/region_table.h"
#include "core/string_pool.h"
#include "mission/group_files.h"
#include "objects/dynamic.h"
#include "support/definition_files.h"
#include "support/object_kit.h"
#include "tools/data_writers/group_file_writer.h"
#include "world/object_groups.h"

namespace {

// Scenes are described as group_node_source trees, encoded to bytes by group_file_image and handed
// to load_group_image; the result is checked through the region, the group list and the chained
// objects. The fixture supplies what such a load binds to: a region with two items and a gate
// group under the name the scene refers to. Loading changes the global region table and group
// list, so the teardown has to undo it. Damage is made either in the described tree or in the
// encoded bytes.
constexpr float group_test_gate_radius = 250.0f;
constexpr float group_test_planet_size = 6.5f;
constexpr uint16_t group_test_station_type = 13;

class GroupFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Region 1 with a planet (item 0) and a gate (item 1).
        std::vector<region_source> sources(2);
        sources[0].name = "nulspace";
        sources[1].name = "Sol";
        region_item_source planet;
        planet.number = 0;
        planet.type = REGION_ITEM_PLANET;
        planet.name = "Terra";
        // The item field is an integer that carries the bits of a float: 6.5f goes in as
        // 0x40D00000, not as 6. The loaded planet's radius is this size times a million.
        planet.value_d = std::bit_cast<int32_t>(group_test_planet_size);
        region_item_source gate;
        gate.number = 1;
        gate.type = REGION_ITEM_JUMPGATE;
        gate.name = "Sol Gate";
        sources[1].items = {planet, gate};
        std::vector<uint8_t> image;
        ASSERT_TRUE(connect_encode_image(sources, image));
        ASSERT_EQ(connect_load_image(image), connect_status::loaded);
        sol_ = &regions[1];
        // The name has to match the JUMPGATE.3D member of sol_scene, because that is how the
        // loaded scene comes to share this very group.
        gate_group_ = kit_.group("JUMPGATE.3D", group_test_gate_radius, test_support::model_node("GATE"));
        gate_group_->flags |= OBJECT_GROUP_KEEP;
    }

    void TearDown() override
    {
        // One call may leave more groups to flush, so the loop runs until a call returns false.
        // Scenes hold objects that point at their region, so groups go before the region table.
        while (flush_groups()) {
        }
        regions_free();
        string_pool_free(string_pool);
        string_pool = nullptr;
    }

    // The scene of Sol: the planet on a nested node, the gate and a station part on the shared
    // gate model, and an instance that is not placed.
    static group_node_source sol_scene()
    {
        group_node_source root;
        root.name = "SOL";
        root.radius = 1e7f;
        group_node_source planet_node;
        planet_node.name = "planet body";
        planet_node.radius = 3.0f;
        group_node_source gate_model;
        gate_model.name = "JUMPGATE.3D";
        // Instances refer to these by position: 0 is the nested node, 1 the shared gate model.
        root.members = {planet_node, gate_model};

        group_instance_source planet;
        planet.objdef_index = 0;
        planet.orient.origin = {0, 2e6, 0};
        group_instance_source gate;
        gate.objdef_index = 1;
        gate.member = 1;
        gate.orient.origin = {-1.5e6, 0, 0};
        group_instance_source station;
        // Type 13 is past the region's two items, so this instance stays a plain object although
        // it uses the same member as the gate.
        station.objdef_index = group_test_station_type;
        station.member = 1;
        station.radius = 40.0f;
        station.orient.origin = {5000, 0, 0};
        station.hit_points = 200;
        group_instance_source unplaced;
        // With no flags set the instance is not placed, so member 7, past the two members, must
        // not make the file invalid.
        unplaced.flags = 0;
        unplaced.member = 7;
        root.instances = {planet, gate, station, unplaced};
        return root;
    }

    static std::vector<dynamic*> chain(const object_group* group)
    {
        std::vector<dynamic*> objects;
        for (dynamic* object = group->instances; object != nullptr; object = object->next)
            objects.push_back(object);
        return objects;
    }

    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
    object_group* gate_group_ = nullptr;
};

TEST_F(GroupFilesTest, TheSceneBindsItsInstancesToTheRegionsItems)
{
    const std::vector<uint8_t> image = group_file_image(sol_scene());
    object_group* const scene = load_group_image(image, "Sol.3DC", sol_);

    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(sol_->scene, scene);
    EXPECT_EQ(group_newest, scene) << "linked as the newest group";
    EXPECT_STREQ(scene->file_name, "Sol.3DC") << "the name it was loaded by, not the stored one";
    EXPECT_EQ(scene->radius, 1e7f);
    ASSERT_EQ(scene->member_count, 2);
    EXPECT_STREQ(scene->members[0]->file_name, "planet body");
    EXPECT_EQ(scene->members[0]->radius, 3.0f);
    EXPECT_EQ(scene->members[1], gate_group_) << "a model member is the shared group";

    const std::vector<dynamic*> objects = chain(scene);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(scene->instance_count, 4);
    dynamic* const planet = objects[0];
    dynamic* const gate = objects[1];
    dynamic* const station = objects[2];
    dynamic* const unplaced = objects[3];
    EXPECT_EQ(sol_->items[0].object, planet);
    EXPECT_EQ(sol_->items[1].object, gate);
    EXPECT_FLOAT_EQ(planet->radius, group_test_planet_size * 1000000.0f) << "a planet is sized from its item";
    EXPECT_EQ(gate->radius, group_test_gate_radius) << "a gate by its group";
    EXPECT_EQ(gate->pos.x, -1.5e6);
    EXPECT_EQ(planet->model_group, scene->members[0]);
    EXPECT_EQ(station->model_group, gate_group_);
    EXPECT_EQ(station->radius, 40.0f) << "not an item: keeps its stored radius";
    EXPECT_EQ(station->status, STATUS_ACTIVE);
    EXPECT_EQ(station->hit_points, 200);
    EXPECT_EQ(station->region, sol_);
    EXPECT_EQ(unplaced->model_group, nullptr) << "a stored index is no group";
    EXPECT_EQ(unplaced->region, nullptr);
}

TEST_F(GroupFilesTest, AnEmptyNodeHoldsNothing)
{
    group_node_source root;
    root.name = "EMPTY";
    // An item without an object ends the process, as a later test shows, so a scene with no
    // instances needs a region with no items.
    sol_->item_count = 0;
    object_group* const scene = load_group_image(group_file_image(root), "NULL.3DC", sol_);
    // Put back before the assertions, so a failed ASSERT cannot leave the wrong count for
    // TearDown.
    sol_->item_count = 2;
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->instances, nullptr);
    EXPECT_EQ(scene->members, nullptr);
    EXPECT_EQ(scene->member_count, 0);
}

TEST_F(GroupFilesTest, WithoutARegionTheFileIsOnlyChecked)
{
    object_group* const newest = group_newest;
    // Null is the expected result for this good file; that nothing was built shows in the
    // unchanged list head and scene pointer.
    EXPECT_EQ(load_group_image(group_file_image(sol_scene()), "Sol.3DC", nullptr), nullptr);
    EXPECT_EQ(group_newest, newest);
    EXPECT_EQ(sol_->scene, nullptr);
}

// An instance whose type index lies past the region's items is a plain object of the scene.
TEST_F(GroupFilesTest, TypeIndexesPastTheItemsAreNoItems)
{
    group_node_source root = sol_scene();
    root.instances[2].objdef_index = 2;
    object_group* const scene = load_group_image(group_file_image(root), "Sol.3DC", sol_);
    ASSERT_NE(scene, nullptr);
    const dynamic* const station = chain(scene)[2];
    EXPECT_EQ(station->radius, 40.0f);
    EXPECT_EQ(station->pos.x, 5000.0);
}

TEST_F(GroupFilesTest, DamagedFilesAreRefused)
{
    const std::vector<uint8_t> good = group_file_image(sol_scene());
    // Magic, the name "SOL", the root's size word, then its header.
    const size_t size_word = 4 + 2 + 3 + 1;
    // 4 + 2 + 3 + 1 puts the size word at byte 10, and its own 4 bytes put the header at 14.
    const size_t header = size_word + 4;
    const size_t first_length = header + GROUP_ROOT_HEADER_BYTES + 2 * 4;
    group_node_source bad_member = sol_scene();
    // Members 0 and 1 exist, so 2 is one too far. The gate is placed, so its index counts, unlike
    // the 7 of the unplaced instance.
    bad_member.instances[1].member = 2;
    group_node_source deep = sol_scene();
    group_node_source* node = &deep.members[0];
    for (int depth = 0; depth < 40; ++depth) {
        // Steps down into the child just added. Growing a node's member list does not move the
        // node itself, so the pointer stays valid.
        node = &node->members.emplace_back();
        node->name = "level";
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
    };
    // The first four entries start as the good image and are damaged below by position, so the
    // order of the list matters.
    std::vector<Case> cases = {
        {"wrong magic", good},
        {"size word not matching the payload", good},
        {"negative instance count", good},
        {"instance length under 4", good},
        {"member index past the members", group_file_image(bad_member)},
        {"nesting deeper than the bound", group_file_image(deep)},
    };
    cases[0].image[0] ^= 1;
    cases[1].image[size_word] += 1;
    // The count is little-endian, so its top byte is at header + 3; 0x80 there sets the sign bit.
    cases[2].image[header + 3] = 0x80;
    cases[3].image[first_length] = 3;
    cases[3].image[first_length + 1] = 0;
    // Kept for comparison: a refused load must not leave a partly built group linked at the head
    // of the list.
    object_group* const newest = group_newest;
    for (const Case& c : cases) {
        EXPECT_EQ(load_group_image(c.image, "Sol.3DC", sol_), nullptr) << c.what;
        EXPECT_EQ(sol_->scene, nullptr) << c.what;
        EXPECT_EQ(group_newest, newest) << c.what;
    }
}

// Every cut is refused without reading past the image (ASan) or keeping what was built (LSan).
TEST_F(GroupFilesTest, CutFilesAreRefused)
{
    const std::vector<uint8_t> good = group_file_image(sol_scene());
    for (size_t size = 0; size < good.size(); ++size) {
        // A separate vector of the cut size, so that a read past it leaves the allocation; a view
        // into the full image would hide that.
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(load_group_image(cut, "Sol.3DC", sol_), nullptr) << "cut at " << size;
    }
    EXPECT_EQ(sol_->scene, nullptr);
}

// The save file numbers a scene's members after chaining the items' objects first; the station's
// parts must stay in the chain behind them.
TEST_F(GroupFilesTest, ChainingTheItemObjectsKeepsTheOtherInstances)
{
    group_node_source root = sol_scene();
    std::swap(root.instances[0], root.instances[2]);
    object_group* const scene = load_group_image(group_file_image(root), "Sol.3DC", sol_);
    ASSERT_NE(scene, nullptr);
    const std::vector<dynamic*> loaded = chain(scene);
    sol_->link_item_objects();
    // The file order was station, gate, planet, unplaced. Planet and gate move to the front in
    // item order; loaded[0] and loaded[3] follow in the order they had.
    EXPECT_EQ(chain(scene), (std::vector<dynamic*>{sol_->items[0].object, sol_->items[1].object, loaded[0], loaded[3]}));
}

// Flushing from the oldest group would free a shared model member before the scene that names
// it (ASan).
TEST_F(GroupFilesTest, AScenesModelMembersAreFlushedAfterIt)
{
    group_node_source root = sol_scene();
    root.members[1].name = "SHARED.3D";
    // Found before the scene is loaded, the shared group is the older of the two and the scene
    // becomes the newest.
    object_group* const shared = find_group("SHARED.3D");
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(load_group_image(group_file_image(root), "Sol.3DC", sol_), nullptr);
    // Just one call, so the list head afterwards tells which group went.
    EXPECT_TRUE(flush_groups());
    EXPECT_EQ(group_newest, shared) << "the scene went first";
}

TEST_F(GroupFilesTest, AnItemWithoutItsObjectEndsTheGame)
{
    group_node_source without_gate = sol_scene();
    without_gate.instances.erase(without_gate.instances.begin() + 1);
    const std::vector<uint8_t> image = group_file_image(without_gate);
    const test_support::TempDir dir;
    const test_support::ScopedWorkingDir in_dir{dir.path()};
    // gtest runs the statement in a child process, so the exit does not end the test program.
    EXPECT_EXIT(load_group_image(image, "Sol.3DC", sol_), testing::ExitedWithCode(1),
                "FATAL ERROR: Sol SCRIPT_REGION_STATIC_ERR Sol Gate");
}

// Through the file layer: "NULL.3DC" found by name is only checked, and a missing file is fatal.
TEST_F(GroupFilesTest, FindGroupReadsGroupFilesByName)
{
    test_support::DefinitionFiles files;
    const std::vector<uint8_t> image = group_file_image(sol_scene());
    // The length is passed along because the image holds zero bytes, which would end a C string
    // early.
    files.raw("NULL.3DC", {reinterpret_cast<const char*>(image.data()), image.size()});
    ASSERT_TRUE(files.start());

    // Null although the file is whole, since no region is given to bind it to; load_group_file
    // below builds the scene from the same file.
    EXPECT_EQ(find_group("NULL.3DC"), nullptr);
    EXPECT_EQ(find_group("jumpgate.3DC"), gate_group_) << "the trailing C is dropped";
    object_group* const scene = load_group_file("NULL.3DC", sol_);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(sol_->items[1].object->model_group, gate_group_);
    EXPECT_EXIT(load_group_file("Vega.3DC", sol_), testing::ExitedWithCode(1),
                "FATAL ERROR: SCRIPT_BAD_GROUP Vega.3DC");
}

}  // namespace
