// The flocks around the view: which kinds live at the view's height, the heights each kind keeps,
// the bounded random walk of the turn, the side an obstacle turns a ground animal to, the 256
// slots, a flock without members, and the first scatter over the whole range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "terrain/fine_grid.h"
#include "terrain/flocks.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_vegetation_lists.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_view.h"
#include "terrain/trees.h"
#include "terrain/vegetation_tile.h"

namespace {

// The tests call the update, placement, steering and obstacle functions directly and read the
// results from return values and globals such as flock_members and flock_turn_sign. SetUp lays
// flat ground at 10 under a view at 20 and points current_flock_set at the fixture's set, which
// stays empty until flock() adds entries. Where placement or steering varies from call to call,
// the checks use bounds over many rounds. TearDown clears globals that later tests would otherwise
// inherit.
class FlocksTest : public testing::Test {
protected:
    void SetUp() override
    {
        ground(10.0f);
        view_cell_u = view_cell_v = 10;
        view_abs_cell_u = view_abs_cell_v = 10;
        flock_last_cell_u = flock_last_cell_v = 10;
        view_in_cell_u = view_in_cell_v = 400.0f;
        view_height = 20.0f;
        view_ground = 10.0f;
        current_flock_set = &set_;
        pte2InitFlocks();
    }

    void TearDown() override
    {
        current_flock_set = nullptr;
        near_tree_count = 0;
        flock_ground_member_count = 0;
        ground(0.0f);
        view_height = 0.0f;
        view_ground = 0.0f;
    }

    // Writes the coarse cells and the fine points alike, so a height lookup gives the same answer
    // whichever grid serves it.
    static void ground(float height)
    {
        for (auto& column : terrain_cells) {
            for (TerrainCell& cell : column)
                cell.height = height;
        }
        for (auto& column : fine_grid.points) {
            for (fine_point& point : column)
                point.height = height;
        }
    }

    // Fills the next of the four fixed entries and adds it to the set, so a test may add at most
    // four between resets. Setting flock_count back to 0 reuses flocks_[0], and a reference
    // returned earlier then shows the new entry.
    pte_flock_list_entry& flock(int kind, int members)
    {
        pte_flock_list_entry& made = flocks_[set_.flock_count];
        made = pte_flock_list_entry{};
        made.kind = kind;
        made.member_count = members;
        made.half_range = 300;
        made.lowest_speed = 100.0f;
        made.highest_speed = 200.0f;
        made.turn_scale = 1.0f;
        set_.flocks[set_.flock_count++] = &made;
        return made;
    }

    pte_flock_set set_{};
    pte_flock_list_entry flocks_[4]{};
};

TEST_F(FlocksTest, WaterKindsLiveAtOrBelowZeroTheOthersAbove)
{
    // Height 0 is tried with all three kinds, because it pins the side the limit itself belongs
    // to: fish get their three slots there, herds and birds none.
    const struct {
        const char* what;
        int kind;
        float view_height;
        int slots;
    } cases[] = {
        {"fish, view at 0", flock_water, 0.0f, 3},
        {"herd, view at 0", flock_ground, 0.0f, 0},
        {"birds, view at 0", flock_air, 0.0f, 0},
        {"fish, view above 0", flock_water, 0.5f, 0},
        {"herd, view above 0", flock_ground, 0.5f, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Restarts the set so that the returned slot count belongs to this case's flock alone.
        set_.flock_count = 0;
        flock(c.kind, 3);
        view_height = c.view_height;
        EXPECT_EQ(pte2UpdateFlocks(false), c.slots);
    }
}

TEST_F(FlocksTest, EachKindKeepsToItsHeights)
{
    pte_flock_list_entry& herd = flock(flock_ground, 1);
    pte_flock_list_entry& birds = flock(flock_air, 1);
    birds.altitude = 30;
    pte_flock_list_entry& fish = flock(flock_water, 1);
    pte_flock_list_entry& hover = flock(7, 1);
    for (int n = 0; n < 50; ++n) {
        flock_member m{};
        m.heading = 10.0f;
        pte2PlaceFlockMember(m, herd);
        EXPECT_FLOAT_EQ(m.height, 10.0f);
        pte2PlaceFlockMember(m, birds);
        // Ground 10 plus the altitude of 30 gives the floor of 40; the spread above it stays under
        // 15.
        EXPECT_GE(m.height, 40.0f);
        EXPECT_LT(m.height, 55.0f);
        view_height = 20.0f;
        pte2PlaceFlockMember(m, fish);
        EXPECT_FLOAT_EQ(m.height, 15.0f) << "the water is above the ground: 5 over the floor";
        pte2PlaceFlockMember(m, hover);
        // Ground 10 plus 0.5 up to 2.5. The speed bounds below are a thousandth of the 100 to 200
        // that flock() sets.
        EXPECT_GE(m.height, 10.5f);
        EXPECT_LT(m.height, 12.5f);
        EXPECT_GE(m.speed, 0.1f);
        EXPECT_LT(m.speed, 0.2f);
    }
    // In the pass: birds near high ground fly 500 over the view's ground, fish stay at -5 and
    // below, herds on high ground are not drawn.
    set_.flock_count = 0;
    flock(flock_air, 1);
    EXPECT_EQ(pte2UpdateFlocks(true), 1);
    EXPECT_GE(flock_members[0].height, view_ground + 500.0f);
    set_.flock_count = 0;
    flock(flock_ground, 1);
    EXPECT_EQ(pte2UpdateFlocks(true), 0);
    set_.flock_count = 0;
    flock(flock_water, 1);
    // Fish take slots only with the view at or below 0, so without this drop from 20 the update
    // would return 0.
    view_height = 0.0f;
    ground(-50.0f);
    // An earlier flock has used slot 0; the mark asks for a new placement, so the height comes
    // from the ground now at -50.
    flock_members[0].needs_placement = 1;
    EXPECT_EQ(pte2UpdateFlocks(false), 1);
    EXPECT_LE(flock_members[0].height, -5.0f);
}

TEST_F(FlocksTest, TheTurnRateWalksWithinItsBounds)
{
    pte_flock_list_entry& birds = flock(flock_air, 2);
    flock_member leader{};
    flock_member follower{};
    leader.flock = follower.flock = &birds;
    // Each walk starts right on its bound, 9 for the leader and 900 for the follower, so a step
    // outward that is not held back shows within the first rounds.
    leader.turn_rate = 9.0f;
    follower.turn_rate = 900.0f;
    for (int n = 0; n < 5000; ++n) {
        // The leader is steered first, so the follower is handed the leader's state of this same
        // round.
        pte2SteerFlockLeader(leader);
        pte2SteerFlockMember(follower, leader);
        ASSERT_LE(std::fabs(leader.turn_rate), 9.0f);
        ASSERT_LE(std::fabs(follower.turn_rate), 900.0f);
        ASSERT_GE(leader.heading, 0.0f);
        ASSERT_LE(leader.heading, 360.0f);
    }
}

TEST_F(FlocksTest, ObstaclesTurnToTheirSide)
{
    near_trees[0] = {10.0, 10.0};
    near_tree_count = 1;
    // The tree stands at 10, 10. From 9, 9 the step 0.5, 2 ends at 9.5, 11, past the tree's v but
    // not its u, and gives -1; the step 2, 0.5 ends at 11, 9.5, past its u only, and gives 1.
    const struct {
        const char* what;
        float u, v, su, sv;
        bool near;
        float sign;
    } trees[] = {
        {"tree ahead, step past its v", 9.0f, 9.0f, 0.5f, 2.0f, true, -1.0f},
        {"tree ahead, long step in u", 9.0f, 9.0f, 2.0f, 0.5f, true, 1.0f},
        {"tree 4 away", 6.0f, 10.0f, 0.5f, 0.5f, false, -1.0f},
    };
    for (const auto& c : trees) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pte2TreeNear(c.u, c.v, c.su, c.sv, 2.0f), c.near);
        // Checked for a miss too: the case before left the sign at 1, so the -1 expected for the
        // distant tree means the call sets it even when nothing is near.
        EXPECT_EQ(flock_turn_sign, c.sign);
    }
    flock_ground_members[0] = {0.0, 0.0, 0.0, 300.0f, nullptr, 0};
    flock_ground_member_count = 1;
    // The sign is 1 where the animal's own heading is the larger number and -1 where it is the
    // smaller. Crossing north does not flip it: 300 against 45 gives 1, just as 200 against 100
    // does.
    const struct {
        const char* what;
        float heading;
        float other_heading;
        float sign;
    } members[] = {
        {"across north, low to high", 45.0f, 300.0f, -1.0f},
        {"across north, high to low", 300.0f, 45.0f, 1.0f},
        {"other heads less", 200.0f, 100.0f, 1.0f},
        {"other heads more", 100.0f, 200.0f, -1.0f},
    };
    for (const auto& c : members) {
        SCOPED_TRACE(c.what);
        flock_ground_members[0].heading = c.other_heading;
        EXPECT_TRUE(pte2FlockMemberNear(5.9f, 0.0f, 0.0f, 0.0f, 2.0f, c.heading));
        EXPECT_EQ(flock_turn_sign, c.sign);
    }
    EXPECT_FALSE(pte2FlockMemberNear(6.0f, 0.0f, 0.0f, 0.0f, 2.0f, 10.0f)) << "6 away is clear";
}

TEST_F(FlocksTest, SlotsRunOutAt256AndAnEmptyFlockTakesNone)
{
    // The empty flock goes in first, so a slot given to it by mistake would push the birds out of
    // slot 0.
    flock(flock_ground, 0);
    pte_flock_list_entry& birds = flock(flock_air, 2);
    EXPECT_EQ(pte2UpdateFlocks(false), 2);
    EXPECT_EQ(flock_members[0].flock, &birds) << "the empty flock took no slot";
    // The set now asks for 0 + 2 + 300 = 302 slots, so the last flock is cut short.
    flock(flock_air, 300);
    EXPECT_EQ(pte2UpdateFlocks(false), 256);
}

TEST_F(FlocksTest, TheFirstScatterCoversTheWholeRange)
{
    flock_range = 3200;
    // SetUp has already scattered the members once, so the range set above needs a second scatter
    // to show.
    pte2InitFlocks();
    float highest = 0.0f;
    for (const flock_member& m : flock_members) {
        ASSERT_GE(m.u, 0.0f);
        ASSERT_LE(m.u, 3200.0f);
        highest = std::max(highest, std::max(m.u, m.v));
    }
    EXPECT_GT(highest, 1600.0f) << "not only 0..32.767";
}

// A position far past the tile, where a float's step is wider than the tile, or no number at all,
// ends within the tile in one call; near ones step round as before, the edge staying.
TEST(VegetationWrap, AnyPositionEndsWithinTheTile)
{
    struct wrap_case {
        float at;
        float expected;  // NAN: anywhere within the tile
        bool moved;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // With the centre at 400 and a tile of 3200, the edges lie at -1200 and 2000, and both count
    // as inside. One past an edge moves by a whole tile: 2001 - 3200 = -1199. The start 2.5 tiles
    // out, 8400, loses two tiles and lands on the edge at 2000.
    const wrap_case cases[] = {
        {500.0f, 500.0f, false},
        {2000.0f, 2000.0f, false},
        {2001.0f, -1199.0f, true},
        {-1200.0f, -1200.0f, false},
        {-1201.0f, 1999.0f, true},
        {400.0f + 2.5f * 3200.0f, 400.0f + 0.5f * 3200.0f, true},
        {1e20f, NAN, true},
        {1e38f, NAN, true},
        {-1e38f, NAN, true},
        {inf, NAN, true},
        {-inf, NAN, true},
        {NAN, NAN, true},
    };
    for (const wrap_case& c : cases) {
        SCOPED_TRACE(c.at);
        float at = c.at;
        EXPECT_EQ(vegetation_wrap(at, 400.0f, 3200.0f), c.moved);
        // Comparisons with NaN are false, so a result that is still no number fails here as well.
        ASSERT_GE(at, 400.0f - 1600.0f);
        ASSERT_LE(at, 400.0f + 1600.0f);
        // NAN equals nothing, itself included, so the marker has to be found with isnan.
        if (!std::isnan(c.expected)) {
            EXPECT_FLOAT_EQ(at, c.expected);
        }
    }
}

}  // namespace
