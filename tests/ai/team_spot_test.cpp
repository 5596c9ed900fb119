// Persons sent to supply platforms take the six spots their models mark.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/team_spot.h"
#include "model/model_tag.h"
#include "objects/dynamic.h"
#include "support/object_kit.h"
#include "ai_world.h"

namespace {

using test_support::TACTICAL_BODY;
using test_support::TACTICAL_PERSON;

// Supply platforms of the kit's body type, each drawn with a model of its own /TEAM tags, and
// persons at the origin.
class TeamSpotWorld {
public:
    TeamSpotWorld() { supply_platform_type = TACTICAL_BODY; }

    dynamic* platform(const vec3d& pos, int marked_spots)
    {
        models_.push_back(test_support::model_node("PLATFORM", test_support::tags_of_kind(TAG_TEAM, marked_spots)));
        groups_.push_back(std::make_unique<object_group>());
        groups_.back()->model = models_.back().get();
        dynamic* const made = world_.make(TACTICAL_BODY, pos);
        made->model_group = groups_.back().get();
        return made;
    }

    dynamic* person() { return world_.make(TACTICAL_PERSON, vec3d{}); }

    // The spot the person took, -1 for none.
    static int send(dynamic* person)
    {
        take_team_spot(*person);
        return person->goal_object != nullptr ? person->goal_spot_index : -1;
    }

private:
    ai_test::AiWorld world_;
    std::vector<std::unique_ptr<dvModel>> models_;
    std::vector<std::unique_ptr<object_group>> groups_;
};

TEST(TeamSpotTest, SixTakeTheSpotsInTurnAndASeventhGoesToAPlatformNearbyOrNowhere)
{
    struct spot_case {
        const char* name;
        double second_platform_x;
        bool seventh_placed;
    };
    const spot_case cases[] = {
        {"a second platform within reach", 4000.0, true},
        {"a second platform too far", 6000.0, false},
    };
    for (const spot_case& c : cases) {
        SCOPED_TRACE(c.name);
        TeamSpotWorld world;
        // Made last, the near platform is first in the region's list.
        dynamic* const second = world.platform(vec3d{c.second_platform_x, 0.0, 0.0}, team_spots_per_platform);
        dynamic* const first = world.platform(vec3d{100.0, 0.0, 0.0}, team_spots_per_platform);
        for (int spot = 0; spot < team_spots_per_platform; ++spot) {
            dynamic* const squad = world.person();
            EXPECT_EQ(TeamSpotWorld::send(squad), spot);
            EXPECT_EQ(squad->goal_object, first);
        }
        dynamic* const seventh = world.person();
        EXPECT_EQ(TeamSpotWorld::send(seventh), c.seventh_placed ? 0 : -1);
        EXPECT_EQ(seventh->goal_object, c.seventh_placed ? second : nullptr);
    }
}

TEST(TeamSpotTest, ThePersonWalksToTheTagOfItsSpot)
{
    TeamSpotWorld world;
    dynamic* const platform = world.platform(vec3d{100.0, 0.0, 0.0}, team_spots_per_platform);
    TeamSpotWorld::send(world.person());
    dynamic* const second = world.person();
    ASSERT_EQ(TeamSpotWorld::send(second), 1);
    EXPECT_EQ(second->goal_object, platform);
    // The second tag runs along the model's x at 20, its second point 5 up: (z, -x, y) in the
    // object's frame.
    EXPECT_NEAR(second->goal.y, -20.0, 1e-4);
    EXPECT_NEAR(second->goal_spot.y, -20.0, 1e-4);
    EXPECT_NEAR(second->goal_spot.z - second->goal.z, 5.0, 1e-4);
}

TEST(TeamSpotTest, APlatformIsRefusedForAnEnemyOrOnceItsMarkedSpotsAreTaken)
{
    struct refusal_case {
        const char* name;
        int marked_spots;
        int persons_before;
        bool enemies;
    };
    const refusal_case cases[] = {
        {"an enemy already there", team_spots_per_platform, 1, true},
        {"a model that marks three spots", 3, 3, false},
        {"a model that marks none", 0, 0, false},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        TeamSpotWorld world;
        dynamic* const other = world.platform(vec3d{3000.0, 0.0, 0.0}, team_spots_per_platform);
        world.platform(vec3d{100.0, 0.0, 0.0}, c.marked_spots);
        dynamic* before = nullptr;
        for (int i = 0; i < c.persons_before; ++i) {
            before = world.person();
            ASSERT_EQ(TeamSpotWorld::send(before), i);
        }
        dynamic* const late = world.person();
        if (c.enemies)
            ai_test::AiWorld::enemies(before, late);
        EXPECT_EQ(TeamSpotWorld::send(late), 0);
        EXPECT_EQ(late->goal_object, other) << "the nearer platform refused it";
    }
}

// The orders overlay's "proceed to supply station" reaches a squad member on foot as a team spot.
TEST(TeamSpotTest, TheSupplyOrderSendsAPersonToASpot)
{
    TeamSpotWorld world;
    dynamic* const platform = world.platform(vec3d{100.0, 0.0, 0.0}, team_spots_per_platform);
    dynamic* const squad = world.person();
    squad->order_supply();
    EXPECT_EQ(squad->goal_object, platform);
    EXPECT_EQ(squad->goal_spot_index, 0);
    EXPECT_NE(squad->order, ORDER_DOCK);
}

}  // namespace
