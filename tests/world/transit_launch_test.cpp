// Launching the player's craft from the command craft: where each slot leaves and which way it
// faces, the fighter crew's rating and who takes control, refusals that leave the slot as it was,
// and a defector launched in hyperspace.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/launch_kinds.h"
#include "ship/comm_messages.h"
#include "ship/craft_records.h"
#include "ship/crew_classes.h"
#include "ship/person.h"
#include "support/comm_keys.h"
#include "support/object_kit.h"
#include "tests/world/launch_fixture.h"
#include "world/anomalies.h"
#include "world/craft_transit.h"
#include "world/launch_readiness.h"
#include "world/slot_launch.h"
#include "world/transit_craft.h"

namespace {

using test_support::LaunchTest;

// Fighters and shuttles leave by four bay rows behind the carrier, in its frame, and face world +x
// whatever the carrier's attitude; each carries its kind's identity.
TEST_F(LaunchTest, CraftLeaveByTheirBayRowsFacingWorldX)
{
    const struct {
        int slot;
        vec3d offset;
        int16_t identity;
    } cases[] = {
        {1, {-1280.0, 640.0, 0.0}, 4100},  {2, {-1280.0, -640.0, 0.0}, 4100}, {3, {-1280.0, 0.0, 640.0}, 4100},
        {4, {-1280.0, 0.0, -640.0}, 4100}, {5, {-1280.0, 640.0, 0.0}, 4100},  {17, {-1280.0, 640.0, 0.0}, 4101},
        {18, {-1280.0, -640.0, 0.0}, 4101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // A craft already out of its bay skips the record's checks.
        if (c.slot < 17)
            record_.fighters[c.slot - 1].state = CRAFT_DEPLOYED;
        else
            record_.shuttles[c.slot - 17].state = CRAFT_DEPLOYED;
        craft_slot& craft = craft_slots[c.slot];
        ASSERT_TRUE(transit_launch(craft, &craft_slots[0], nullptr));
        const vec3d expected = launch_world_point(craft_slots[0], c.offset);
        EXPECT_NEAR(craft.pos.x, expected.x, 0.01);
        EXPECT_NEAR(craft.pos.y, expected.y, 0.01);
        EXPECT_NEAR(craft.pos.z, expected.z, 0.01);
        const vec3d nose = launch_nose(craft);
        EXPECT_NEAR(nose.x, 1.0, 1e-4);
        EXPECT_EQ(craft.region, sol_);
        EXPECT_EQ(craft.slot, c.slot);
        EXPECT_EQ(craft.script_id2, c.identity);
        EXPECT_EQ(craft.deploy_state, DEPLOY_OUT);
        EXPECT_EQ(craft.target_display_mode, 2);
        EXPECT_EQ(craft.rtm_filter & 0x7F1C01, 0x7F1000);
    }
}

// The rating of the fighter's crew: (DF rating + 4 x the two skills + 181) / 181 for a crew pilot,
// (4 x the skills + 281) / 181 for the player, a missing copilot's skill 0. Only the player's own
// fighter becomes his craft, and no transition holds it: he flies it at once.
TEST_F(LaunchTest, TheFighterCrewIsRatedAndThePlayerTakesHisFighter)
{
    PILOT_CLASS& pilot = pilot_in(0, 0);
    pilot.skill = 50;
    pilot.ratingDF = 90;
    pilot_in(1, 0, ASSIGN_FC_COPILOT).skill = 30;
    crew_.place<ALTER_EGO_CLASS>(0, 0, static_cast<int16_t>(ASSIGN_FC_PILOT + 1), 60).skill = 40;
    record_.fighters[0].state = CRAFT_DEPLOYED;
    record_.fighters[1].state = CRAFT_DEPLOYED;
    record_.fighters[2].state = CRAFT_DEPLOYED;

    const struct {
        int slot;
        int rating;
        int pilot_health;
        bool player_flies;
    } cases[] = {
        {1, (90 + 4 * (50 + 30) + 181) / 181, 100, false},
        {2, (4 * 40 + 281) / 181, 100, true},
        {3, 0, 0, false},  // nobody aboard
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        player_craft = &craft_slots[0];
        craft_slot& craft = craft_slots[c.slot];
        ASSERT_TRUE(transit_launch(craft, &craft_slots[0], nullptr));
        EXPECT_EQ(craft.pilot_rating, c.rating);
        EXPECT_EQ(craft.pilot_health, c.pilot_health);
        EXPECT_EQ(player_craft == &craft, c.player_flies);
        EXPECT_EQ(craft.launched_flag, 1);
        EXPECT_EQ(craft.launch_flag, 0);
        if (c.player_flies) {
            EXPECT_EQ(record_.craftType, 1);
            EXPECT_EQ(record_.craftIndex, c.slot - 1);
        }
    }
}

// Every refusal is decided before the slot changes: its stored image stays byte for byte, and
// the record keeps its state.
TEST_F(LaunchTest, ARefusedLaunchLeavesTheSlotAsItWas)
{
    const struct {
        const char* why;
        int slot;
        int16_t state;
        bool pilot;
        bool hyperspace;
        // The readiness table is a frame old: the pilot left since it was rebuilt.
        bool listed_ready;
        const char* report;
    } cases[] = {
        {"not ready", 1, CRAFT_READYING, true, false, false, "FC-1 (DART) TRANSIT_LAUNCH_NOT_READY"},
        {"no pilot", 2, CRAFT_READY, false, false, false, nullptr},
        {"pilot left", 2, CRAFT_READY, false, false, true, "FC 2 PAPI_NOPILOTS"},
        {"class unknown", 6, CRAFT_DEPLOYED, true, false, false, "FC-6 (GHOST) TRANSIT_LAUNCH_NOT_READY"},
        {"hyperspace", 1, CRAFT_READY, true, true, false, nullptr},
        {"shuttle not ready", 17, CRAFT_ENGINEERING, false, false, false, "SC-1 TRANSIT_LAUNCH_NOT_READY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        clear_recorded_calls();
        const int n = c.slot < 17 ? c.slot - 1 : c.slot - 17;
        int16_t& state = c.slot < 17 ? record_.fighters[n].state : record_.shuttles[n].state;
        state = c.state;
        if (c.pilot)
            pilot_in(n, n);
        update_craft_readiness();
        if (c.listed_ready)
            craft_ready[n] = 1;
        ::anomaly space_fold{};
        craft_slots[0].anomaly = c.hyperspace ? &space_fold : nullptr;
        craft_slot& craft = craft_slots[c.slot];
        const auto before = image_of(craft);

        EXPECT_FALSE(transit_launch(craft, &craft_slots[0], nullptr));
        craft_slots[0].anomaly = nullptr;
        EXPECT_EQ(image_of(craft), before);
        EXPECT_EQ(craft.region, nullptr);
        EXPECT_EQ(state, c.state);
        const std::vector<std::string> said = test_support::comm_texts_asked();
        if (c.report == nullptr)
            EXPECT_TRUE(said.empty());
        else
            EXPECT_EQ(said, std::vector<std::string>{c.report});
    }
}

// A defecting fighter launches though the carrier is in hyperspace, turns rebel and dies there.
TEST_F(LaunchTest, ADefectorLaunchedInHyperspaceDies)
{
    test_support::CapturedDebugLog log(1);
    record_.fighters[0].state = CRAFT_DEPLOYED;
    craft_slot& craft = craft_slots[1];
    craft.deploy_state = DEPLOY_DEFECTING;
    ::anomaly space_fold{};
    craft_slots[0].anomaly = &space_fold;

    launch_fighter_slot(0);
    craft_slots[0].anomaly = nullptr;
    EXPECT_EQ(craft.launcher, nullptr);
    EXPECT_NE(craft.status, STATUS_ACTIVE);
    EXPECT_NE(log.text().find("Launch in Hyperspace"), std::string::npos) << log.text();
}

// A stowed fighter stays aboard while the carrier is in hyperspace or the fighter is not ready.
TEST_F(LaunchTest, AStowedFighterWaitsForHyperspaceAndReadiness)
{
    pilot_in(0, 0);
    ::anomaly space_fold{};
    craft_slots[0].anomaly = &space_fold;
    launch_fighter_slot(0);
    craft_slots[0].anomaly = nullptr;
    EXPECT_EQ(craft_slots[1].deploy_state, DEPLOY_STOWED);
    record_.fighters[0].state = CRAFT_OFFLINE;
    update_craft_readiness();
    launch_fighter_slot(0);
    EXPECT_EQ(craft_slots[1].deploy_state, DEPLOY_STOWED);

    record_.fighters[0].state = CRAFT_READY;
    update_craft_readiness();
    launch_fighter_slot(0);
    EXPECT_EQ(craft_slots[1].deploy_state, DEPLOY_OUT);
    EXPECT_EQ(record_.fighters[0].state, CRAFT_DEPLOYED);
    EXPECT_EQ(craft_slots[1].order, ORDER_SAD) << "no target: search and destroy";
}

}  // namespace
