// The saved object record: written and read back through the reader's checks; the script's
// bytecode and positions; counts that exceed what the object can hold and a wrong end marker end
// the load.
#include <gtest/gtest.h>

#include <vector>

#include "core/asset_manager.h"
#include "core/region_table.h"
#include "mission/save_primitives.h"
#include "mission/saved_object.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "objects/weapon_records.h"
#include "world/relations.h"
#include "support/object_kit.h"
#include "support/save_world.h"

namespace {

constexpr size_t saved_object_test_script_size = 40;

class SavedObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        object_ = world_.alpha()->create_object(test_support::SAVE_WORLD_ROCK, {}, {1, 0, 0});
        for (size_t i = 0; i < script_.size(); ++i)
            script_[i] = static_cast<uint8_t>(i + 1);
    }

    std::vector<uint8_t> record() const
    {
        std::vector<uint8_t> out;
        save_write_dynamic(out, *object_);
        return out;
    }

    // Reads the record into a fresh object of the same type; false when the image ends early.
    bool read_back(const std::vector<uint8_t>& image)
    {
        release_fresh();
        fresh_ = dynamic_allocate();
        fresh_->init(world_.alpha(), test_support::SAVE_WORLD_ROCK, nullptr, false);
        save_reader in(image);
        saved_object_context context{*world_.alpha(), scripts_};
        return save_read_dynamic(in, *fresh_, context);
    }

    void release_fresh()
    {
        if (fresh_ == nullptr)
            return;
        fresh_->free_parts(false);
        dynamic_release(fresh_);
        fresh_ = nullptr;
    }

    void TearDown() override
    {
        release_fresh();
        object_->script = nullptr;
    }

    test_support::SaveWorld world_;
    dynamic* object_ = nullptr;
    dynamic* fresh_ = nullptr;
    saved_scripts scripts_;
    std::array<uint8_t, saved_object_test_script_size> script_{};
};

TEST_F(SavedObjectTest, AScriptComesBackInItsOwnBufferWithItsPositions)
{
    object_->script = script_.data();
    object_->script_size = static_cast<int16_t>(script_.size());
    object_->move_pc = script_.data() + 12;
    object_->script_blocks = script_.data() + 40;
    ASSERT_TRUE(read_back(record()));
    ASSERT_NE(fresh_->script, nullptr);
    EXPECT_NE(fresh_->script, script_.data());
    EXPECT_TRUE(std::equal(script_.begin(), script_.end(), fresh_->script));
    EXPECT_EQ(fresh_->script[40], 0xDD) << "the end byte after the bytecode";
    EXPECT_EQ(fresh_->move_pc, fresh_->script + 12);
    EXPECT_EQ(fresh_->script_pc2, nullptr);
    EXPECT_EQ(fresh_->script_blocks, fresh_->script + 40);
}

TEST_F(SavedObjectTest, AnObjectWithoutScriptStoresNoPositions)
{
    const std::vector<uint8_t> without = record();
    object_->script = script_.data();
    object_->script_size = static_cast<int16_t>(script_.size());
    EXPECT_EQ(record().size(), without.size() + script_.size() + 12);
    ASSERT_TRUE(read_back(without));
    EXPECT_EQ(fresh_->script, nullptr);
    EXPECT_EQ(fresh_->move_pc, nullptr);
}

TEST_F(SavedObjectTest, ListsAndTextsComeBackInTheirOrder)
{
    object_->n_waypoints = 2;
    object_->waypoints = new route_point[2];
    object_->waypoints[0] = {{1, 2, 3}, 9, 1};
    object_->waypoints[1] = {{4, 5, 6}, -1, 2};
    object_->n_missile_kinds = 1;
    object_->missile_load = new missile_entry[1]{{3, 7}};
    object_->label_name = new char[6]{"Label"};
    object_->order_param = -2;
    object_->order_param2 = 300;
    object_->relations = new relation_node{nullptr, nullptr, 1, 70, 0};
    object_->relations->next = new relation_node{nullptr, nullptr, 0, 20, 0};
    ASSERT_TRUE(read_back(record()));
    ASSERT_EQ(fresh_->n_waypoints, 2);
    EXPECT_EQ(fresh_->waypoints[1].pos.y, 5.0);
    EXPECT_EQ(fresh_->waypoints[0].reach_id, 9);
    EXPECT_EQ(fresh_->waypoints[1].kind, 2);
    ASSERT_EQ(fresh_->n_missile_kinds, 1);
    EXPECT_EQ(fresh_->missile_load[0].count, 3);
    EXPECT_EQ(fresh_->missile_load[0].type, 7);
    EXPECT_STREQ(fresh_->label_name, "Label");
    EXPECT_EQ(fresh_->order_param, -2);
    EXPECT_EQ(fresh_->order_param2, 300);
    ASSERT_NE(fresh_->relations, nullptr);
    ASSERT_NE(fresh_->relations->next, nullptr);
    EXPECT_EQ(fresh_->relations->tally, 70) << "relations keep their order through a load";
    EXPECT_EQ(fresh_->relations->next->tally, 20);
    EXPECT_EQ(fresh_->contact_slot, -1) << "never carried over";
    EXPECT_EQ(fresh_->fp_anim, -1);
}

TEST_F(SavedObjectTest, EveryCutOfARecordIsRefused)
{
    object_->script = script_.data();
    object_->script_size = static_cast<int16_t>(script_.size());
    const std::vector<uint8_t> image = record();
    for (size_t cut = 0; cut < image.size(); ++cut) {
        SCOPED_TRACE(cut);
        ASSERT_FALSE(read_back({image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut)}));
        fresh_->free_parts(false);
        dynamic_release(fresh_);
        fresh_ = nullptr;
    }
}

TEST_F(SavedObjectTest, DamagedRecordsEndTheLoadWithTheirMessage)
{
    object_->script = script_.data();
    object_->script_size = static_cast<int16_t>(script_.size());
    object_->move_pc = script_.data();
    std::vector<uint8_t> image = record();
    // The record's end: '$' after 24 reserved bytes; before them the person or equipment part
    // (none for a rock), the switch byte, the craft record kind and so on.
    std::vector<uint8_t> marker = image;
    marker.back() = '#';
    marker.push_back('$');
    EXPECT_EXIT(read_back(marker), testing::ExitedWithCode(1), "Save file Corrupt, invalid Dynamic end marker");
    {
        // No scan forward for a '$' with the debug log open either.
        const test_support::CapturedDebugLog log(3);
        EXPECT_EXIT(read_back(marker), testing::ExitedWithCode(1), "Save file Corrupt, invalid Dynamic end marker");
    }

    // The script's first position follows its 40 bytes; find it by the bytecode.
    const auto code = std::search(image.begin(), image.end(), script_.begin(), script_.end());
    ASSERT_NE(code, image.end());
    std::vector<uint8_t> position = image;
    position[static_cast<size_t>(code - image.begin()) + script_.size()] = 41;
    EXPECT_EXIT(read_back(position), testing::ExitedWithCode(1), "Save file Corrupt, invalid script position");
}

// A carrier's stored fighters may not exceed the bay array its type gives it.
TEST_F(SavedObjectTest, MoreFightersThanBaysEndTheLoad)
{
    object_->bays = new bay_entry[3];
    object_->n_fighters = 3;
    const std::vector<uint8_t> image = record();
    fresh_ = dynamic_allocate();
    fresh_->init(world_.alpha(), test_support::SAVE_WORLD_ROCK, nullptr, false);
    fresh_->bays = new bay_entry[2];
    fresh_->n_fighters = 2;
    save_reader in(image);
    saved_object_context context{*world_.alpha(), scripts_};
    EXPECT_EXIT(save_read_dynamic(in, *fresh_, context), testing::ExitedWithCode(1),
                "Save file Corrupt, invalid n_fighters count");
}

// A taken-over craft flies from the last slot of its kind and keeps the class of its own model;
// every other object comes back without one.
TEST_F(SavedObjectTest, OnlyTheLastSlotOfEachKindTakesTheClassOfItsModel)
{
    asset_manager.parse("CLASS\n{\n    ASSET { craft, alliance, OTHER, OTHER.3D, 0 }\n}\n"
                        "CLASS\n{\n    ASSET { craft, alliance, ROCK, ROCK.3D, 0 }\n}\n");
    struct Case {
        int16_t slot;
        int32_t class_override;
    };
    for (const Case c : {Case{16, 1}, Case{32, 1}, Case{48, 1}, Case{15, -1}, Case{-1, -1}}) {
        object_->slot = c.slot;
        ASSERT_TRUE(read_back(record()));
        EXPECT_EQ(fresh_->class_override, c.class_override) << "slot " << c.slot;
    }
    asset_manager.parse("");
}

}  // namespace
