/*
 * Runs persons on foot through fp_fire and reads the outcome from the region's statics list, the
 * soldier's gun_charge and the player's fire lamp. A test places persons with make_person, sets
 * target, leader and hostility, then calls fp_fire and looks for what was added to statics. The
 * table tests keep one world for all their cases, so a case starts by freeing the region's objects
 * and clearing persons.
 */
#include <gtest/gtest.h>

#include "objects/craft_control.h"
#include "support/on_foot_world.h"
#include "tests/ai/item_table_kit.h"
#include "world/relations.h"

namespace on_foot_test {
namespace {

class PersonFire : public testing::Test, protected OnFootWorld {
protected:
    // Walks the statics list to its end. A shot shows up as one more node, so a count taken before
    // and after fp_fire gives the rounds fired.
    int rounds() const
    {
        int n = 0;
        for (const dynamic* s = terra->statics; s != nullptr; s = s->next)
            ++n;
        return n;
    }
};

TEST_F(PersonFire, TheSoldierFiresOnlyAlongAClearLine)
{
    struct fire_case {
        const char* what;
        bool has_target;
        bool leader_in_line;
        bool leader_aside;
        bool crossing_hostile;
        bool empty_weapon;
        int rounds;
        int charge_low;
        int charge_high;
    };
    // A refusal leaves the refire time plus 500 ms in gun_charge, where a shot leaves the refire
    // time alone.
    const int refused = of_person_refire_ms + 500;
    const fire_case cases[] = {
        {"a hostile target in the open", true, false, false, true, false, 1, 0, 0},
        {"its leader stands in the line of fire", true, true, false, true, false, 0, refused, refused},
        {"its leader stands aside", true, false, true, true, false, 1, 0, 0},
        {"a hostile crosses the line, no target", false, false, false, true, false, 1, 0, 0},
        {"a friend crosses the line, no target", false, false, false, false, false, 0, refused, refused},
        {"the weapon in hand has nothing to fire", true, false, false, true, true, 0, refused, refused + 249},
    };
    for (const fire_case& c : cases) {
        test_support::free_region_objects(terra);
        persons.clear();
        dynamic* const soldier = make_person({0, 0, 0});
        dynamic* const other = make_person({50, 0, 0});
        if (c.crossing_hostile)
            alliance_link(soldier, other, true);
        if (c.has_target)
            soldier->target = other;
        // At {20, 0, 0} the leader stands between the soldier and the other person at x = 50; at y
        // = 10 it is clear of that line.
        if (c.leader_in_line || c.leader_aside)
            soldier->leader = make_person({20, c.leader_aside ? 10.0 : 0.0, 0});
        if (c.empty_weapon)
            soldier->items->hold(item_kit::kit_other_rifle);
        const int before = rounds();
        soldier->fp_fire();
        // Takes off the refire time that a shot adds, so a case that fires expects 0 here and a
        // refused one expects the whole of `refused`.
        const int charge = soldier->gun_charge - (rounds() > before ? of_person_refire_ms : 0);
        EXPECT_EQ(rounds() - before, c.rounds) << c.what;
        EXPECT_GE(charge, c.charge_low) << c.what;
        EXPECT_LE(charge, c.charge_high) << c.what;
    }
}

// A person who lies down stays a target until the prone delay has run out; then it drops out.
TEST_F(PersonFire, ATargetThatLiesDownStaysInSightForTheProneDelay)
{
    dynamic* const soldier = make_person({0, 0, 0});
    dynamic* const target = make_person({50, 0, 0});
    alliance_link(soldier, target, true);
    soldier->target = target;
    target->fp_set_stance(STANCE_PRONE);
    ASSERT_EQ(target->items->stance(), STANCE_PRONE);
    soldier->fp_fire();
    EXPECT_EQ(soldier->target, target) << "just lain down";
    EXPECT_NE(terra->statics, nullptr) << "and shot at";
    // Zeroing the delay by hand stands for the time running out.
    target->prone_ms = 0;
    // Clears the charge left by the first shot, so that the second call is not held back by the
    // refire wait.
    soldier->gun_charge = 0;
    soldier->fp_fire();
    EXPECT_EQ(soldier->target, nullptr) << "the delay is over";
}

// Aiming at the player lights his fire lamp, and so does each shot at him, as a craft's fire does.
TEST_F(PersonFire, ASoldierAimingAndShootingAtThePlayerCountsTowardHisFireLamp)
{
    struct lamp_case {
        const char* what;
        bool at_player;
        bool leader_fires;
        int warnings;
    };
    const lamp_case cases[] = {
        {"aims at the player and shoots", true, true, 2},
        {"aims at the player, no clear line", true, false, 1},
        {"shoots at someone else", false, true, 0},
    };
    craft_control& lamp = *craft_control_of(player);
    for (const lamp_case& c : cases) {
        test_support::free_region_objects(terra);
        persons.clear();
        // Facing +x, its aim ray passes the player and the other beside them.
        dynamic* const soldier = make_person({-50, 20, 0});
        dynamic* const other = make_person({0, 40, 0});
        dynamic* const target = c.at_player ? player : other;
        alliance_link(soldier, target, true);
        soldier->target = target;
        // A leader that is firing makes the soldier shoot without a clear line. Leaving it out
        // gives the case that aims and does not shoot.
        if (c.leader_fires) {
            soldier->leader = make_person({-50, 60, 0});
            soldier->leader->fire_cooldown = 2;
        }
        // Shots and aiming add to the count, so it starts from zero in each case: one for the aim
        // and one for the shot make the 2 of the first case.
        lamp.warn_fire = 0;
        soldier->fx_flags = 0;
        soldier->fp_fire();
        EXPECT_EQ(lamp.warn_fire, c.warnings) << c.what;
        // The flag goes with aiming at the player: it is expected without a shot in the second
        // case, and not expected for the shot at someone else.
        EXPECT_EQ((soldier->fx_flags & FX_FIRED) != 0, c.at_player) << c.what;
        // The player outlives the case but the soldier is freed at the start of the next, so the
        // player's relations must not keep it.
        forget_in_relations(*player, soldier);
    }
    lamp.warn_fire = 0;
}

TEST_F(PersonFire, TheSoldierFollowsItsLeadersFire)
{
    dynamic* const soldier = make_person({0, 0, 0});
    dynamic* const leader = make_person({0, 20, 0});
    soldier->leader = leader;
    // With no target and no hostile set, the leader's running cooldown is the one reason to fire.
    leader->fire_cooldown = 2;
    soldier->fp_fire();
    EXPECT_NE(terra->statics, nullptr) << "fires with nothing on the aim ray while the leader fires";
}

}  // namespace
}  // namespace on_foot_test
