/*
 * Tests an anomaly's life in a region: creation, end points, the count of its transit, and its
 * removal by the tick or with the whole region's list. Travellers and craft slots hold bare
 * pointers to anomalies, even from other regions, so much of this checks that freeing one clears
 * them all. The tests set states by hand instead of playing a jump through, and tick only the
 * region under test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "support/object_kit.h"
#include "tests/world/hyperspace_fixture.h"
#include "world/anomalies.h"
#include "world/jump_checks.h"
#include "world/world_tick.h"

namespace {

using test_support::hyper_recharge_ms;
using test_support::HYPER_BODY;

class AnomalyTest : public test_support::HyperspaceTest {
protected:
    // An anomaly of the region in the state with a traveller of the region pointing to it.
    anomaly* opened_with_traveller(region* where, int32_t state, dynamic*& traveller)
    {
        // The state is written directly, so a test can start at any stage; the traveller's
        // recharge is left as make() gives it.
        anomaly* const opened = anomaly_create(where, 1000);
        opened->state = state;
        traveller = make(where, {}, 10.0f);
        traveller->anomaly = opened;
        return opened;
    }
};

TEST_F(AnomalyTest, CreatedAnomaliesAreNewAndStackAtTheHeadOfTheList)
{
    anomaly* const first = anomaly_create(sol_, 1000);
    anomaly* const second = anomaly_create(sol_, 2500);
    EXPECT_EQ(sol_->anomalies, second);
    EXPECT_EQ(second->next, first);
    EXPECT_EQ(first->next, nullptr);
    EXPECT_EQ(second->state, ANOMALY_NEW);
    EXPECT_EQ(second->elapsed, 0);
    EXPECT_EQ(second->duration, 2500);
}

TEST_F(AnomalyTest, EndPointsAreSetOnceAndOnlyWhileNew)
{
    dynamic* const craft = make(sol_, {}, 10.0f);
    // The exit is expected 340001 short of the body's centre: its radius of 190001 and 150000
    // more, which puts it at x 659999.
    craft->target = make(sol_, {1.0e6, 0.0, 0.0}, 190001.0f, HYPER_BODY);
    anomaly* const opened = anomaly_create(sol_, 1000);
    opened->set_endpoints(craft);
    EXPECT_NEAR(opened->entry.x, 50.0, 1e-3);  // five of the craft's radii ahead
    EXPECT_NEAR(opened->exit.x, 1.0e6 - 340001.0, 0.1);

    const vec3d first_exit = opened->exit;
    // With the craft moved to x 500, points set anew would put the entry at 550; the 50 expected
    // below shows that state 1 keeps the old ones.
    craft->pos = {500.0, 0.0, 0.0};
    opened->state = 1;
    opened->set_endpoints(craft);
    EXPECT_NEAR(opened->entry.x, 50.0, 1e-3);
    EXPECT_EQ(opened->exit.x, first_exit.x);

    // Without a jump direction the points stay unset.
    anomaly* const aimless = anomaly_create(sol_, 1000);
    // The craft stands at x 7, not at the origin, so an entry taken from its position could not
    // pass for the unset 0.
    aimless->set_endpoints(make(sol_, {7.0, 0.0, 0.0}, 10.0f));
    EXPECT_EQ(aimless->entry.x, 0.0);
    EXPECT_EQ(aimless->exit.x, 0.0);
}

TEST_F(AnomalyTest, TransitCountsUpToTheDurationAndStopsThere)
{
    struct Case {
        const char* what;
        int32_t state;
        std::vector<int> frames;
        int32_t elapsed;
        int32_t final_state;
    };
    // Each row ticks its frames in turn. In the overshoot row 400 + 400 leaves 800, and the third
    // frame would make 1200 but is cut to 1000 and ends the transit; 400 + 599 stays one short and
    // in transit. States 2 and 5 must ignore even a frame longer than the duration.
    const Case cases[] = {
        {"exactly the duration", ANOMALY_IN_TRANSIT, {1000}, 1000, ANOMALY_TRANSIT_OVER},
        {"one short", ANOMALY_IN_TRANSIT, {400, 599}, 999, ANOMALY_IN_TRANSIT},
        {"overshoot is cut", ANOMALY_IN_TRANSIT, {400, 400, 400}, 1000, ANOMALY_TRANSIT_OVER},
        {"no count after the end", ANOMALY_IN_TRANSIT, {1000, 500, 500}, 1000, ANOMALY_TRANSIT_OVER},
        {"not yet in transit", 2, {1500}, 0, 2},
        {"at the exit", 5, {1500}, 0, 5},
    };
    for (const Case& c : cases) {
        anomaly* const opened = anomaly_create(vega_, 1000);
        opened->state = c.state;
        for (const int ms : c.frames)
            anomaly_tick(vega_, ms);
        EXPECT_EQ(opened->elapsed, c.elapsed) << c.what;
        EXPECT_EQ(opened->state, c.final_state) << c.what;
        // Empties the list, so the next case's ticks meet only its own anomaly.
        region_free_anomalies(vega_);
    }
}

// The ending anomaly is created first and so lies behind the running one: removing it has to
// unlink the list's tail and leave the head in place. Of its two travellers, the one with no
// recharge running gets the full hyper_recharge_ms, while the other keeps its 500.
TEST_F(AnomalyTest, ARemovedAnomalyReleasesItsTravellersAndLeavesTheOthers)
{
    dynamic* idle_drive = nullptr;
    anomaly* const ending = opened_with_traveller(sol_, ANOMALY_REMOVE, idle_drive);
    dynamic* const recharging = make(sol_, {}, 10.0f);
    recharging->anomaly = ending;
    recharging->jump_recharge = 500;
    dynamic* still_inside = nullptr;
    anomaly* const running = opened_with_traveller(sol_, ANOMALY_TRANSIT_OVER, still_inside);

    // The capture has to be open before the tick, which writes the lines counted below.
    test_support::CapturedDebugLog log(1);
    anomaly_tick(sol_, 16);
    EXPECT_EQ(sol_->anomalies, running);
    EXPECT_EQ(running->next, nullptr);
    EXPECT_EQ(idle_drive->anomaly, nullptr);
    EXPECT_EQ(idle_drive->jump_recharge, hyper_recharge_ms);
    EXPECT_EQ(recharging->anomaly, nullptr);
    EXPECT_EQ(recharging->jump_recharge, 500) << "a running recharge is kept";
    EXPECT_EQ(still_inside->anomaly, running);
    EXPECT_EQ(still_inside->jump_recharge, 0);

    const std::string text = log.text();
    size_t lines = 0;
    // One line is due for each released traveller, the recharging one included, and none for the
    // traveller still inside. Searching on from at + 1 keeps a match from being counted twice.
    for (size_t at = text.find(": MUL/MIL JUMPER.3D leaving hyperspace\n"); at != std::string::npos;
         at = text.find(": MUL/MIL JUMPER.3D leaving hyperspace\n", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << text;
}

TEST_F(AnomalyTest, NoPointerToAFreedAnomalyIsLeftAnywhere)
{
    // A traveller that changed region in transit and a stowed craft slot still point to it.
    dynamic* at_home = nullptr;
    anomaly* const ending = opened_with_traveller(sol_, ANOMALY_REMOVE, at_home);
    // This object is listed in vega_ while the anomaly belongs to sol_, so a tick that cleared
    // only its own region's objects would leave it a dangling pointer.
    dynamic* const moved_on = make(vega_, {}, 10.0f);
    moved_on->anomaly = ending;
    craft_slots[5].anomaly = ending;

    anomaly_tick(sol_, 16);
    EXPECT_EQ(sol_->anomalies, nullptr);
    EXPECT_EQ(at_home->anomaly, nullptr);
    EXPECT_EQ(moved_on->anomaly, nullptr);
    EXPECT_EQ(moved_on->jump_recharge, 0) << "only the region's own travellers leave hyperspace";
    EXPECT_EQ(craft_slots[5].anomaly, nullptr);
}

TEST_F(AnomalyTest, FreeingARegionsAnomaliesClearsEveryPointerToThem)
{
    dynamic* inside = nullptr;
    opened_with_traveller(sol_, ANOMALY_IN_TRANSIT, inside);
    dynamic* elsewhere = nullptr;
    anomaly* const kept = opened_with_traveller(vega_, ANOMALY_IN_TRANSIT, elsewhere);
    // This one has no traveller in sol_: only a craft slot and an object in vega_ point to it, so
    // clearing by the region's own objects would miss both.
    anomaly* const second = anomaly_create(sol_, 1000);
    craft_slots[0].anomaly = second;
    dynamic* const moved_on = make(vega_, {}, 10.0f);
    moved_on->anomaly = second;

    region_free_anomalies(sol_);
    EXPECT_EQ(sol_->anomalies, nullptr);
    EXPECT_EQ(inside->anomaly, nullptr);
    // Unlike removal by the tick, freeing the list starts no recharge.
    EXPECT_EQ(inside->jump_recharge, 0);
    EXPECT_EQ(craft_slots[0].anomaly, nullptr);
    EXPECT_EQ(moved_on->anomaly, nullptr);
    // Vega's anomaly and the pointer to it must survive, so the clearing has to go by which
    // anomaly is freed and not wipe all pointers.
    EXPECT_EQ(elsewhere->anomaly, kept);
    EXPECT_EQ(vega_->anomalies, kept);
}

}  // namespace
