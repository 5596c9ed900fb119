/*
 * Checks a team's record on its own, without a ship: its starting values, its texts, which states
 * make it unusable, and what one tick does to it. A tick can add material to the team's slots,
 * each a pair of kind and count, and can raise its condition. Both depend on random draws, so the
 * tests either seed the generator for a repeatable run or force a single draw to reach an edge of
 * the range.
 */
#include "ship/team_record.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/random_draws.h"

namespace {

// init comes first because it sets the state to 6 and collecting to 0; the two values after it are
// what tick needs to gather.
TEAM_CLASS deployed_collector()
{
    TEAM_CLASS team;
    team.init();
    team.state = 10;
    team.collecting = 1;
    return team;
}

int total_load(const TEAM_CLASS& team)
{
    int sum = 0;
    for (int i = 0; i < team_slot_count; ++i) {
        // A slot marked empty may still hold a stale count, which must not be added.
        if (team.unit_kinds[i] != team_slot_empty)
            sum += team.unit_counts[i];
    }
    return sum;
}

TEST(TeamRecordTest, InitMakesAReadyEmptyTeam)
{
    TEAM_CLASS team;
    team.unit_counts[4] = 7;
    team.init();
    EXPECT_EQ(team.state, 6);
    EXPECT_STREQ(team.stateName(), "READY");
    EXPECT_EQ(team.condition, 100);
    EXPECT_EQ(team.collecting, 0);
    for (int i = 0; i < team_slot_count; ++i) {
        EXPECT_EQ(team.unit_kinds[i], team_slot_empty);
        EXPECT_EQ(team.unit_counts[i], 0);
    }
    EXPECT_STREQ(team.fillText(), "0% FULL");
}

TEST(TeamRecordTest, FillTextCountsTheUsedSlots)
{
    struct Case {
        std::vector<std::pair<int16_t, int16_t>> slots;  // kind, count
        const char* text;
    };
    // The percentage is cut, not rounded, against a full load of 1000: 999 gives 99% and 5 gives
    // 0%. A load of 1004 still reads FULL, and the 900 in an empty slot is ignored.
    const Case cases[] = {
        {{{42, 400}, {43, 599}}, "99% FULL"},
        {{{42, 1000}}, "FULL"},
        {{{42, 400}, {team_slot_empty, 900}}, "40% FULL"},
        {{{42, 5}}, "0% FULL"},
        {{{42, 999}, {43, 5}}, "FULL"},
    };
    for (const Case& c : cases) {
        TEAM_CLASS team;
        team.init();
        for (std::size_t i = 0; i < c.slots.size(); ++i) {
            team.unit_kinds[i] = c.slots[i].first;
            team.unit_counts[i] = c.slots[i].second;
        }
        EXPECT_STREQ(team.fillText(), c.text);
    }
}

TEST(TeamRecordTest, StatesThatMakeATeamUnusable)
{
    // The range runs one past the named states at both ends. Those two, -1 and 17, count as usable
    // and have an empty name.
    for (int16_t state = -1; state <= 17; ++state) {
        TEAM_CLASS team;
        team.state = state;
        const bool unusable = state == 3 || state == 9 || state == 10 || state == 14 || state == 15 || state == 16;
        EXPECT_EQ(team.isUsable(), !unusable) << state;
    }
    TEAM_CLASS team;
    team.state = 16;
    EXPECT_STREQ(team.stateName(), "STOLEN");
    team.state = 17;
    EXPECT_STREQ(team.stateName(), "");
    team.state = -1;
    EXPECT_STREQ(team.stateName(), "");
}

TEST(TeamRecordTest, ACollectingTeamGathersMaterialUpToItsLimit)
{
    TEAM_CLASS team = deployed_collector();
    game_srand(7);
    for (int step = 0; step < 2000; ++step) {
        const int before = total_load(team);
        team.tick();
        const int gathered = total_load(team) - before;
        // Below the limit a tick must add at least one unit, so 2000 ticks are plenty to fill the
        // team; the last addition is trimmed to land exactly on the limit.
        ASSERT_GE(gathered, before < team_load_limit ? 1 : 0);
        ASSERT_LE(gathered, 10);
        ASSERT_LE(total_load(team), team_load_limit);
    }
    EXPECT_EQ(total_load(team), team_load_limit);
    for (int i = 0; i < team_slot_count; ++i) {
        if (team.unit_kinds[i] != team_slot_empty) {
            // This holds for the draws of this seed; a kind draw of 0 gives 41, as the next test
            // shows.
            EXPECT_GE(team.unit_kinds[i], 42) << i;
            EXPECT_LE(team.unit_kinds[i], 94) << i;
        }
    }
}

TEST(TeamRecordTest, TheTopDrawOfTheWeightsStaysOnTheLastKind)
{
    // Draws: the amount, a discarded one, then the kind.
    TEAM_CLASS team = deployed_collector();
    // Forces the third draw to the top of its range, where a search through the weights could run
    // past the last kind.
    set_coming_draw(3, 32767);
    team.tick();
    EXPECT_EQ(team.unit_kinds[0], 94);

    TEAM_CLASS first = deployed_collector();
    set_coming_draw(3, 0);
    first.tick();
    EXPECT_EQ(first.unit_kinds[0], 41);
}

TEST(TeamRecordTest, AFullSetOfSlotsTakesOnlyKindsItHoldsAndNeverLoopsForEver)
{
    TEAM_CLASS team = deployed_collector();
    // Every slot is taken, so a drawn kind can be stored just where it is already held.
    const std::array<int16_t, team_slot_count> held = {42, 60, 61, 62, 63, 64, 65, 66, 67, 94};
    for (int i = 0; i < team_slot_count; ++i) {
        team.unit_kinds[i] = held[static_cast<std::size_t>(i)];
        team.unit_counts[i] = 1;
    }
    for (int step = 0; step < 50; ++step)
        team.tick();
    // Ten units were there at the start, so the 50 ticks must have gathered more than one each on
    // average.
    EXPECT_GT(total_load(team), 10 + 50);
    for (int i = 0; i < team_slot_count; ++i)
        EXPECT_EQ(team.unit_kinds[i], held[static_cast<std::size_t>(i)]);

    // No slot holds a kind that can be found: nothing is gathered, and the step ends.
    TEAM_CLASS stuck = deployed_collector();
    for (int i = 0; i < team_slot_count; ++i) {
        stuck.unit_kinds[i] = static_cast<int16_t>(i == 0 ? 41 : 500 + i);
        stuck.unit_counts[i] = 1;
    }
    stuck.tick();
    EXPECT_EQ(total_load(stuck), 10);
}

TEST(TeamRecordTest, OnlyADeployedCollectingTeamGathers)
{
    // Each pair misses one of the two conditions: collecting but not deployed, then deployed but
    // not collecting.
    for (const auto& [state, collecting] : {std::pair<int16_t, int16_t>{6, 1}, {10, 0}}) {
        TEAM_CLASS team;
        team.init();
        team.state = state;
        team.collecting = collecting;
        for (int step = 0; step < 20; ++step)
            team.tick();
        EXPECT_EQ(total_load(team), 0) << state << " " << collecting;
    }
}

TEST(TeamRecordTest, TheConditionRecoversOnePointAtATimeUpToFull)
{
    TEAM_CLASS team;
    team.init();
    team.condition = 90;
    game_srand(3);
    int previous = team.condition;
    // A tick may leave the condition as it is, hence far more steps than the ten points missing.
    // The last check also shows that it stops at 100.
    for (int step = 0; step < 300; ++step) {
        team.tick();
        ASSERT_LE(team.condition - previous, 1);
        previous = team.condition;
    }
    EXPECT_EQ(team.condition, 100);
}

}  // namespace
