// Carriers and stations sending units out of their bays against intruders, and units fleeing
// through the region's exits.
#include <gtest/gtest.h>

#include <iterator>

#include "ai/bay_launches.h"
#include "ai/rescue.h"
#include "core/random.h"
#include "objects/dynamic.h"
#include "tests/ai/bay_world.h"

namespace {

using bay_world::BAY_CARRIER;
using bay_world::BAY_FIGHTER;
using bay_world::BAY_STATION;
using bay_world::BayWorld;

// Each case first puts units outside with launch_from_bays, then asks launch_against for a number
// of fighters and counts who is out and who has no target. The number asked for includes units
// already outside: with one idle and two wanted, the idle one takes the raider and a single new
// one launches, leaving two out and none idle.
TEST(BayLaunchTest, UnitsAlreadyOnTheThreatOrIdleOutsideAreUsedBeforeANewLaunch)
{
    struct on_threat_case {
        const char* name;
        int striking;      // launched against the threat before
        int idle;          // launched without a threat before
        int sent;          // fighters sent against the threat
        int out_after;
        // Counted as the units outside whose order_target is null.
        int idle_after;
    };
    const on_threat_case cases[] = {
        {"two strike it already", 2, 0, 2, 2, 0},
        {"one idle outside is retasked", 0, 1, 1, 1, 0},
        {"one idle outside is retasked and one more goes out", 0, 1, 2, 2, 0},
        {"one strikes it: a second goes out", 1, 0, 2, 2, 0},
    };
    for (const on_threat_case& c : cases) {
        SCOPED_TRACE(c.name);
        BayWorld world;
        dynamic* const carrier = world.make(BAY_CARRIER);
        dynamic* const raider = world.make(BAY_FIGHTER, {20000.0, 0.0, 0.0});
        // Skipped for zero, as the assertion needs a launch that returns a unit.
        if (c.striking > 0) {
            ASSERT_NE(launch_from_bays(*carrier, raider, 0, 0, c.striking), nullptr);
        }
        // A launch with a null threat leaves its units without an order_target, which is what the
        // count below takes as idle.
        if (c.idle > 0) {
            ASSERT_NE(launch_from_bays(*carrier, nullptr, 0, 0, c.idle), nullptr);
        }
        launch_counts counts;
        counts.n[LAUNCH_KIND_FIGHTERS] = c.sent;
        launch_against(*carrier, raider, counts);
        EXPECT_EQ(BayWorld::out(*carrier), c.out_after);
        int idle = 0;
        // A null craft marks a bay with no unit outside, so it adds nothing to the idle count.
        for (int j = 0; j < carrier->n_fighters; ++j) {
            const dynamic* const unit = carrier->bays[j].craft;
            if (unit == nullptr)
                continue;
            idle += unit->order_target == nullptr ? 1 : 0;
            EXPECT_TRUE(unit->order_target == nullptr || unit->order_target == raider);
        }
        EXPECT_EQ(idle, c.idle_after);
        // The difference is the number of units on the raider. Once it is two, a direct request
        // for one more must return null and leave the count outside as it was; the case with a
        // single retasked unit (1 - 0) skips this.
        if (c.out_after - c.idle_after >= 2) {
            EXPECT_EQ(launch_from_bays(*carrier, raider, 0, 0, 1), nullptr) << "two on it are enough";
            EXPECT_EQ(BayWorld::out(*carrier), c.out_after);
        }
    }
}

// The first bay is spoiled and three units are asked for. The launch must go on to the later bays
// instead of stopping at the first failure, and the formation must form around a unit that did
// come out.
TEST(BayLaunchTest, ABayWhoseUnitCannotComeOutIsPassedOver)
{
    BayWorld world;
    dynamic* const carrier = world.make(BAY_CARRIER);
    carrier->bays[0].craft_type = 0;  // names no object type
    dynamic* const lead = launch_from_bays(*carrier, nullptr, 0, 0, 3);
    ASSERT_NE(lead, nullptr);
    // The failed bay keeps state 0, so it is not taken for one whose unit is away.
    EXPECT_EQ(carrier->bays[0].state, 0);
    for (int j = 1; j < bay_world::bay_carrier_fighters; ++j) {
        EXPECT_EQ(carrier->bays[j].state, 1) << j;
        ASSERT_NE(carrier->bays[j].craft, nullptr);
    }
    // The lead is the unit of the first bay that worked, here bay 1. It gets the search order, and
    // the unit from bay 2 escorts it.
    EXPECT_EQ(lead, carrier->bays[1].craft);
    EXPECT_EQ(lead->order, ORDER_SAD);
    EXPECT_EQ(carrier->bays[2].craft->order, ORDER_ESCORT);
    EXPECT_EQ(carrier->bays[2].craft->leader, lead);
}

// Launching is driven through scan_threats, which is run three times: with the bays full, after
// one unit is back, and with the units out again. The count outside must end at
// bay_station_fighters after each run, however often the station scans.
TEST(BayLaunchTest, AStationAttackedByTwoFightersSendsOutItsTwoOnceAndThenNoMore)
{
    BayWorld world;
    dynamic* const station = world.make(BAY_STATION);
    dynamic* raiders[2];
    for (int i = 0; i < 2; ++i) {
        raiders[i] = world.make(BAY_FIGHTER, {5000.0, 1000.0 * i, 0.0});
        BayWorld::enemies(station, raiders[i]);
        raiders[i]->set_target(station);
    }
    station->scan_threats();
    ASSERT_EQ(BayWorld::out(*station), bay_world::bay_station_fighters);
    for (int j = 0; j < station->n_fighters; ++j) {
        const dynamic* const unit = station->bays[j].craft;
        EXPECT_TRUE(unit->order_target == raiders[0] || unit->order_target == raiders[1]) << j;
    }
    // The homecoming is played by hand: clearing the state and the craft pointer makes the bay
    // ready again, though the unit itself is not removed from the world.
    station->bays[0].state = 0;  // one comes home while both raiders stay
    station->bays[0].craft = nullptr;
    station->scan_threats();
    EXPECT_EQ(BayWorld::out(*station), bay_world::bay_station_fighters) << "the one back aboard goes out again";
    station->scan_threats();
    EXPECT_EQ(BayWorld::out(*station), bay_world::bay_station_fighters);
}

// rescue_units is run once with the fighter sound and twice with it disabled. The second of those
// runs must notice the shuttle already sent and launch no other.
TEST(RescueTest, AStrandedFighterGetsOneShuttleThatTowsItHome)
{
    BayWorld world;
    dynamic* const carrier = world.make(BAY_CARRIER);
    dynamic* const fighter = launch_from_bays(*carrier, nullptr, OBJTYPE_FIGHTER, 0, 1);
    ASSERT_NE(fighter, nullptr);
    rescue_units(*carrier);
    EXPECT_EQ(BayWorld::out(*carrier), 1) << "a sound fighter needs no shuttle";
    fighter->disabled = 1;
    rescue_units(*carrier);
    rescue_units(*carrier);
    ASSERT_EQ(BayWorld::out(*carrier), 2) << "one shuttle, however often the carrier looks";
    // The bays after the fighters' hold the shuttles, so the first index past the fighter bays is
    // the one that launched.
    const dynamic* const shuttle = carrier->bays[bay_world::bay_carrier_fighters].craft;
    ASSERT_NE(shuttle, nullptr);
    EXPECT_EQ(shuttle->towing, fighter);
    EXPECT_EQ(shuttle->order, ORDER_TOW);
    EXPECT_EQ(fighter->order, ORDER_HOLD);
}

TEST(FleeTest, AFleeingCraftTakesABodyFirstThenAnyExitOrNone)
{
    struct exit_case {
        const char* name;
        std::vector<int16_t> items;
        int taken;  // index of the item whose object is the exit, -1 none
    };
    const exit_case cases[] = {
        {"only jump gates", {REGION_ITEM_JUMPGATE, REGION_ITEM_JUMPGATE}, 0},
        {"no items", {}, -1},
        {"a moon", {REGION_ITEM_MOON}, 0},
    };
    // The region's item list is swapped for a local one in each round and put back at the end. The
    // checks in between are EXPECTs, which do not leave the test early, so the restore is reached
    // and the region is not left pointing at a dead vector.
    for (const exit_case& c : cases) {
        SCOPED_TRACE(c.name);
        BayWorld world;
        region* const sol = world.sol();
        std::vector<region_item> items(c.items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            items[i].type = c.items[i];
            // The gates all lead through the first gate's object.
            items[i].object = world.make(BAY_CARRIER, {100000.0 * static_cast<double>(i + 1), 0.0, 0.0});
            if (c.items[i] == REGION_ITEM_JUMPGATE && i > 0)
                items[i].object = items[0].object;
        }
        region_item* const kept_items = sol->items;
        const int16_t kept_count = sol->item_count;
        // An empty vector's data() need not be null, so the case without items sets null itself.
        sol->items = items.empty() ? nullptr : items.data();
        sol->item_count = static_cast<int16_t>(items.size());
        dynamic* const raider = world.make(BAY_FIGHTER);
        raider->flee(nullptr);
        EXPECT_EQ(raider->order, ORDER_LEAVE);
        // With no exit the craft still gets the order to leave, but its target stays null. With
        // two gates, index 0 is right whichever gate was chosen, as they share one object.
        EXPECT_EQ(raider->target, c.taken >= 0 ? items[static_cast<size_t>(c.taken)].object : nullptr);
        sol->items = kept_items;
        sol->item_count = kept_count;
    }
}

TEST(FleeTest, LeavingThroughABodyPicksEachPlanetLikeBodyAlike)
{
    BayWorld world;
    region* const sol = world.sol();
    const int16_t kinds[] = {REGION_ITEM_PLANET, REGION_ITEM_JUMPGATE, REGION_ITEM_PLANET, REGION_ITEM_MOON};
    region_item items[std::size(kinds)];
    for (size_t i = 0; i < std::size(kinds); ++i) {
        items[i].type = kinds[i];
        items[i].object = world.make(BAY_CARRIER, {100000.0 * static_cast<double>(i + 1), 0.0, 0.0});
    }
    region_item* const kept_items = sol->items;
    const int16_t kept_count = sol->item_count;
    sol->items = items;
    sol->item_count = static_cast<int16_t>(std::size(items));
    dynamic* const trader = world.make(BAY_FIGHTER);
    // A fixed seed makes the draws, and so the counts checked below, the same on every run.
    game_srand(3);
    constexpr int draws = 300;
    int picked[std::size(kinds)] = {};
    for (int n = 0; n < draws; ++n) {
        // The same craft draws again and again; each call replaces its target, which is tallied
        // against the items' objects.
        trader->visit_random_planet();
        for (size_t i = 0; i < std::size(kinds); ++i)
            picked[i] += trader->target == items[i].object ? 1 : 0;
    }
    EXPECT_EQ(trader->order, ORDER_LEAVE);
    EXPECT_EQ(trader->ai_state, AI_STATE_COLLIDE);
    EXPECT_EQ(picked[1], 0) << "a gate is no body";
    // Three bodies share 300 draws, so about 100 each are expected and 71 to 129 pass. An even
    // choice has a standard deviation of about 8, which leaves the margin wide while a body left
    // out or favoured twice over would fail.
    for (const size_t body : {size_t{0}, size_t{2}, size_t{3}}) {
        EXPECT_GT(picked[body], draws / 3 - 30) << body;
        EXPECT_LT(picked[body], draws / 3 + 30) << body;
    }
    sol->items = kept_items;
    sol->item_count = kept_count;
}

TEST(SalvageTest, ASalvageCraftTowsAWreckToAFriendlyStationOrGoesHome)
{
    struct salvage_case {
        const char* name;
        bool wreck;
        bool station;
    };
    const salvage_case cases[] = {
        {"no wreck", false, true},
        {"a wreck and no station", true, false},
        {"a wreck and a station", true, true},
    };
    // Objects of the wreck's type can be towed.
    constexpr int32_t salvage_towable = 0x200000;
    constexpr uint8_t salvage_terran = 1;
    for (const salvage_case& c : cases) {
        SCOPED_TRACE(c.name);
        BayWorld world;
        object_types[bay_world::BAY_FIGHTER].flags |= salvage_towable;
        dynamic* const carrier = world.make(BAY_CARRIER);
        // Launched from the carrier rather than simply made, so that it has a home to return to.
        dynamic* const salvager = launch_from_bays(*carrier, nullptr, OBJTYPE_SHUTTLE, 0, 1);
        ASSERT_NE(salvager, nullptr);
        dynamic* const station = c.station ? world.make(BAY_STATION, {0.0, 20000.0, 0.0}) : nullptr;
        // The fighter is there in each case; only its disabled flag makes it a wreck.
        dynamic* const wreck = world.make(BAY_FIGHTER, {5000.0, 0.0, 0.0});
        wreck->disabled = c.wreck ? 1 : 0;
        // The station is null in the case without one. The shared race is what makes wreck and
        // station friendly to the salvager.
        for (dynamic* o : {salvager, station, wreck}) {
            if (o != nullptr)
                o->race = salvage_terran;
        }
        salvager->tow_derelict_to_station();
        // Towing needs both a wreck and a station; otherwise the craft heads for its carrier. The
        // wreck is put on hold even when there is no station to tow it to, so that check follows
        // c.wreck alone.
        const bool tows = c.wreck && c.station;
        EXPECT_EQ(salvager->towing, tows ? wreck : nullptr);
        EXPECT_EQ(salvager->dock_target, tows ? nullptr : carrier) << "home to its carrier";
        EXPECT_EQ(wreck->order == ORDER_HOLD, c.wreck) << "the wreck is stopped";
    }
}

}  // namespace
