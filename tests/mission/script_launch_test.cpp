// Formations launched by scripts: the class and caste they take, where they start and the
// leader's first order.
#include <gtest/gtest.h>

#include <vector>

#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "script_block.h"
#include "support/object_kit.h"

namespace {

using test_support::Block;
using test_support::class_of;
using test_support::object_type;

// Launches formations from a carrier by running a hand-built handler block, then reads the results
// from the region's object list. The fixture sets up classes, object types and one region, and
// inserts the live carrier whose caste and position the launches draw on. Whatever is in the list
// besides the carrier was launched by the test.
constexpr uint8_t op_launch = 63;
constexpr uint8_t op_hold = 84;
constexpr int launch_test_craft_type = 1;
constexpr int launch_test_rock_type = 2;
// The craft type flies (carriers launch it), so it does not start on the ground.
constexpr int32_t launch_test_flies = 0x20;

class ScriptLaunchTest : public ::testing::Test {
protected:
    ScriptLaunchTest()
    {
        kit_.classes({class_of("OBJECT", 0, {}), class_of("CRAFT", launch_test_craft_type, {"OBJECT"}),
                      class_of("ROCK", launch_test_rock_type, {"OBJECT"})});
        // The position in this list is the type index: 1 is the craft, 2 the rock, and 3 the first
        // index with no type.
        kit_.types({object_type("NONE.3D", 0), object_type("CRAFT.3D", OBJTYPE_FIGHTER, launch_test_flies),
                    object_type("ROCK.3D", OBJTYPE_ASTEROID)});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        carrier_ = dynamic_allocate();
        carrier_->init(sol_, launch_test_craft_type, nullptr, false);
        carrier_->flags |= DYN_FLAG_LIVE;
        carrier_->radius = 10.0f;
        carrier_->side = 6;
        sol_->insert_object(carrier_, nullptr);
    }
    // The body runs before the members are destroyed, so the carrier and the launched objects are
    // freed while the kit that holds their region still exists.
    ~ScriptLaunchTest() override { test_support::free_region_objects(sol_); }

    // The objects the launch added after the carrier.
    std::vector<dynamic*> launched() const
    {
        std::vector<dynamic*> found;
        for (dynamic* object = sol_->objects; object != nullptr; object = object->next) {
            if (object != carrier_)
                found.push_back(object);
        }
        return found;
    }

    static Block launch(int caste, int class_operand, int count, uint8_t follow_up)
    {
        Block block;
        // The operand order is caste, class, count, the opcode of the leader's first order, then
        // four words left at 0. A negative caste means the launcher's own, and a negative class
        // operand names a class to pick from instead of an object type.
        block.op(op_launch).i16(caste).i16(class_operand).i16(count).u8(follow_up).i16(0).i16(0).i16(0).i16(0);
        return block;
    }

    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
    dynamic* carrier_ = nullptr;
};

TEST_F(ScriptLaunchTest, ANegativeClassPicksFromTheClassAndTheLauncherGivesTheCaste)
{
    Block block = launch(-1, -2, 2, op_hold);
    block.run(*carrier_);
    const std::vector<dynamic*> craft = launched();
    ASSERT_EQ(craft.size(), 2u);
    for (const dynamic* c : craft) {
        EXPECT_EQ(c->objdef_index, launch_test_craft_type);
        // The caste operand was -1, so the carrier's 6 is expected on both craft.
        EXPECT_EQ(c->side, 6);
    }
    // The launcher and the order are checked on the first craft, the formation's leader, which
    // receives the follow-up.
    EXPECT_EQ(craft[0]->launcher, carrier_);
    EXPECT_EQ(craft[0]->order, ORDER_HOLD);
}

TEST_F(ScriptLaunchTest, OverAPlanetSurfaceTheFormationStartsAboveTheFloor)
{
    sol_->surface_kind = 7;
    // The block is built afresh for each of the eight launches; the craft pile up in the region
    // and are checked together afterwards.
    for (int i = 0; i < 8; ++i) {
        Block block = launch(2, launch_test_craft_type, 1, 0);
        block.run(*carrier_);
    }
    for (const dynamic* craft : launched())
        EXPECT_GE(craft->pos.z, 152.4);
    sol_->surface_kind = 0;
}

TEST_F(ScriptLaunchTest, AClassWithoutAnObjectTypeLaunchesNothing)
{
    test_support::CapturedDebugLog log{1};
    // Type 3 is one past the last type, and class -9 is beyond the three classes. Neither may add
    // an object to the region.
    Block past_types = launch(2, 3, 1, 0);
    past_types.run(*carrier_);
    Block past_classes = launch(2, -9, 1, 0);
    past_classes.run(*carrier_);
    EXPECT_TRUE(launched().empty());
    EXPECT_NE(log.text().find("SCRIPT ERROR: Launch of class"), std::string::npos);
}

}  // namespace
