// F11 walks the viewed object through the player's wingmen without touching the region's own walk
// cursor, so a walk that runs around the key (or comes after it) sees the whole list.
#include <gtest/gtest.h>

#include <vector>

#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "shell/flight_key_actions.h"

namespace {

// The player in fighter slot 1 in the target view (so F11 also selects the wingman), in a region
// of two wingmen with a stranger between them.
class WingmanCycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        craft_slots_construct();
        player_ = &craft_slots[1];
        player_->slot = 1;
        player_->region = &space_;
        player_craft = player_;
        view_mode = target_view_mode;
        viewed_object = nullptr;
        first_.leader = player_;
        second_.leader = player_;
        for (dynamic* object : list_)
            object->region = &space_;
        for (size_t i = 0; i + 1 < list_.size(); ++i)
            list_[i]->next = list_[i + 1];
        space_.objects = list_.front();
    }

    void TearDown() override
    {
        player_craft = nullptr;
        viewed_object = nullptr;
        view_mode = 0;
        craft_slots_destroy();
    }

    static constexpr int target_view_mode = 31;
    craft_slot* player_ = nullptr;
    dynamic first_;
    dynamic stranger_;
    dynamic second_;
    region space_;
    std::vector<dynamic*> list_{&first_, &stranger_, &second_};
};

TEST_F(WingmanCycleTest, PressesStepThroughTheWingmenAndWrap)
{
    for (const dynamic* expected : {&first_, &second_, &first_}) {
        cycle_wingman();
        EXPECT_EQ(viewed_object, expected);
        EXPECT_EQ(craft_control_of(player_)->target, expected);
    }
}

TEST_F(WingmanCycleTest, AWalkRunningAroundThePressSeesTheWholeList)
{
    std::vector<dynamic*> walked{space_.first_object()};
    cycle_wingman();
    while (dynamic* const object = space_.next_object())
        walked.push_back(object);
    EXPECT_EQ(walked, list_);

    cycle_wingman();
    std::vector<dynamic*> later;
    for (dynamic* object = space_.first_object(); object != nullptr; object = space_.next_object())
        later.push_back(object);
    EXPECT_EQ(later, list_);
}

}  // namespace
