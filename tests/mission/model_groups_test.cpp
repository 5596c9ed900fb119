// Model groups: find_group builds one group per model file from the preloaded tree, with a member
// group per node, and finds it again by name.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ai/item_manager.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "render/loader_threads.h"
#include "support/object_kit.h"
#include "world/object_groups.h"

namespace {

// The fixture owns a two-node model tree that stands in the global model_registry for the length
// of one test. The registry holds plain pointers, so TearDown has to undo what SetUp registered.
class ModelGroupsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A station whose root stands at (10, 0, 0) and whose box runs from (0, -5, -5) to
        // (40, 5, 5); one child, an arm with its box from (-3, 0, 0) to (4, 0, 0).
        auto root = test_support::model_node("hub");
        root->name = "STATION";
        root->nodeMatrix.setTranslation(dvVector(10, 0, 0));
        root->boundsMin = dvVector(0, -5, -5);
        root->boundsMax = dvVector(40, 5, 5);
        dvModel* const arm = test_support::add_child(*root, test_support::model_node("arm"));
        arm->boundsMin = dvVector(-3, 0, 0);
        arm->boundsMax = dvVector(4, 0, 0);
        // station_ is taken before release() gives up ownership; from then on the raw pointer is
        // what TearDown deletes.
        station_ = root.get();
        model_registry.push_back(root.release());
    }

    void TearDown() override
    {
        // Groups are flushed until flush_groups reports nothing more, and before the tree they
        // were built from is deleted. pop_back takes off the last registry entry, so a test must
        // leave station_ last.
        while (flush_groups()) {
        }
        model_registry.pop_back();
        delete station_;
    }

    dvModel* station_ = nullptr;
};

TEST_F(ModelGroupsTest, AModelFileBecomesAGroupPerNode)
{
    object_group* const group = find_group("STATION.3DC");

    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->file_name, "STATION.3D") << "the trailing C is dropped";
    EXPECT_EQ(group_newest, group);
    ASSERT_NE(group->model, nullptr);
    EXPECT_NE(group->model, station_) << "a clone of the preloaded tree";
    // The box is measured from the root's translation: the corner (40, 5, 5) lies (30, 5, 5) from
    // (10, 0, 0), giving sqrt(900 + 25 + 25), about 30.8. The opposite corner gives only
    // sqrt(150).
    EXPECT_FLOAT_EQ(group->radius, std::sqrt(30.0f * 30.0f + 50.0f)) << "the farther box corner from the root's place";
    ASSERT_NE(group->to_local, nullptr);
    // to_local undoes the root's placement, so a translation of +10 appears as -10.
    EXPECT_FLOAT_EQ(group->to_local->getTranslation().x, -10.0f);
    ASSERT_EQ(group->member_count, 1);
    const object_group* const arm = group->members[0];
    EXPECT_EQ(arm->model, group->model->getChild(0));
    // The arm has no translation, so its radius is the larger of 3 and 4.
    EXPECT_FLOAT_EQ(arm->radius, 4.0f);
    EXPECT_EQ(arm->member_count, 0);
    EXPECT_EQ(arm->file_name, nullptr);

    EXPECT_EQ(find_group("station.3d"), group) << "found again by name in any case";
}

TEST_F(ModelGroupsTest, AnUnknownModelGivesAnEmptyModelsGroup)
{
    object_group* const group = find_group("NOWHERE.3D");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->model, nullptr);
    EXPECT_EQ(group->model->getChildCount(), 0);
    EXPECT_EQ(group->member_count, 0);
}

// An object's model instance is made on first use from its group; a person's becomes the body
// its item manager animates and dresses.
TEST_F(ModelGroupsTest, AnObjectsInstanceIsMadeOnFirstUseAndIsAPersonsBody)
{
    test_support::ObjectKit kit;
    using test_support::object_type;
    // The position in this list is the type index used below: 1 is the STATION.3D entry with 17, 2
    // the one with 5.
    kit.types({object_type("NONE.3D", 0), object_type("STATION.3D", 17), object_type("STATION.3D", 5)});
    enum : int16_t { station_type = 1, person_type = 2 };
    const struct {
        const char* what;
        int16_t type;
        bool equipped;
        bool body;
    } cases[] = {
        {"a person with an item manager", person_type, true, true},
        {"a person not yet equipped", person_type, false, false},
        {"an item manager on something else", station_type, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // items is declared before object, so it outlives it within each pass, and a new manager
        // starts every case without a body model.
        dvItemMgr items;
        dynamic object;
        object.flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
        object.objdef_index = c.type;
        object.model_group = find_group("STATION.3D");
        object.items = c.equipped ? &items : nullptr;

        dvModel* const model = object.get_model_instance();
        ASSERT_NE(model, nullptr);
        EXPECT_NE(model, object.model_group->model) << "an instance of its own";
        EXPECT_EQ(model->name, "STATION");
        EXPECT_EQ(object.get_model_instance(), model) << "made once";
        EXPECT_EQ(items.bodyModel(), c.body ? model : nullptr);
        // Detaches the local manager before object is destroyed at the end of the pass.
        object.items = nullptr;
    }
    // Without a group there is nothing to make an instance from, and the result is null.
    dynamic without_model;
    without_model.model_group = nullptr;
    EXPECT_EQ(without_model.get_model_instance(), nullptr);
}

}  // namespace
