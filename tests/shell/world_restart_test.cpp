// Freeing the world at the end of a game and at shutdown: the regions' objects and statics go,
// the cached groups go except those kept, and craft-slot objects stay with their slots. The leak
// check of the sanitized build covers what is freed.
#include <gtest/gtest.h>

#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "shell/world_restart.h"
#include "support/object_kit.h"
#include "world/object_groups.h"
#include "world/region_load.h"

namespace {

enum : int { freeing_none, freeing_fighter, freeing_rock };

class FreeWorldTest : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        kit_.classes({class_of("OBJECT", 0, {}), class_of("FIGHTER", freeing_fighter, {"OBJECT"}),
                      class_of("ROCK", freeing_rock, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("FIGHTER.3D", 22), object_type("ROCK.3D", 6)});
        kit_.regions({"Sol", "Vega"});
        kit_.craft_slots();
        kept_ = kit_.group("FIGHTER.3D", 10.0f, test_support::model_node("F"));
        kept_->flags |= OBJECT_GROUP_KEEP;
        sol_ = kit_.region_named("Sol");
        vega_ = kit_.region_named("Vega");
    }

    void TearDown() override
    {
        free_regions();
        while (flush_groups()) {
        }
    }

    test_support::ObjectKit kit_;
    object_group* kept_ = nullptr;
    region* sol_ = nullptr;
    region* vega_ = nullptr;
};

TEST_F(FreeWorldTest, RegionsAndUnkeptGroupsGoTwiceOverAndSlotObjectsStay)
{
    region_load(sol_, false, false);
    region_load(vega_, false, false);
    for (region* where : {sol_, vega_}) {
        where->create_object(freeing_fighter, {}, {1, 0, 0});
        where->create_object(freeing_fighter, {100, 0, 0}, {101, 0, 0});
        dynamic* const rock = dynamic_allocate();
        rock->place(where, freeing_rock, nullptr);
        ASSERT_TRUE(where->insert_static(rock));
    }
    dynamic* const fighter_slot = &craft_slots[1];
    fighter_slot->slot = 1;
    fighter_slot->flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
    sol_->insert_object(fighter_slot, nullptr);
    object_group* const spare = group_create("SPARE.3DC");
    group_link(spare);

    // A second call is what shutdown does after a game has already ended and freed its world.
    for (int call = 1; call <= 2; ++call) {
        free_world();
        EXPECT_EQ(loaded_regions, nullptr) << call;
        for (const region* where : {sol_, vega_}) {
            EXPECT_EQ(where->loaded, 0) << call;
            EXPECT_EQ(where->objects, nullptr) << call;
            EXPECT_EQ(where->statics, nullptr) << call;
            EXPECT_EQ(where->object_count, 0) << call;
        }
        EXPECT_EQ(group_newest, kept_) << call << ": the scenes or the spare group were not flushed";
        EXPECT_EQ(group_oldest, kept_) << call;
    }
    EXPECT_EQ(fighter_slot->slot, 1) << "the slot's own record was touched";
    // A world built again after the free loads its scenes anew.
    EXPECT_EQ(region_load(sol_, false, false), sol_);
    EXPECT_NE(sol_->scene, nullptr);
    EXPECT_EQ(loaded_regions, sol_);
}

}  // namespace
