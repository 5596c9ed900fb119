/*
 * Checks how fp_fatigue turns stance, movement and weapon into a change of the accumulator
 * fp_word_a, and how that accumulator then moves the crew member's ailment by one. The cases write
 * the state straight into the player and the item manager and run a single 40 ms frame, so the
 * expected numbers are exact integers. Without health the call leaves the accumulator as it was.
 */
#include <gtest/gtest.h>

#include "ai/fp_move_steps.h"
#include "support/on_foot_world.h"
#include "ship/crew_classes.h"
#include "ship/person.h"
#include "tests/ai/item_table_kit.h"

namespace on_foot_test {
namespace {

constexpr int fatigue_ms = 40;
constexpr int fatigue_marine_slot = 80;
constexpr int fatigue_marine_position = 90;

class FpFatigue : public testing::Test, protected OnFootWorld {};

// The load is multiplied by the frame time. A positive product is then divided by g / 10000 and a
// negative one multiplied by it, so a low g tires faster and rests slower. With the rifle, 14 x 40
// = 560, over 0.7 = 800; standing, -5 x 40 = -200, times 0.7 = -140. Fractions are dropped: 1000 /
// 0.7 gives 1428.
TEST_F(FpFatigue, ExertionOfStanceMovementAndWeaponOverHealthAndRole)
{
    struct exertion_case {
        const char* what;
        int stance;
        uint8_t move_code;
        int weapon;  // -1 none
        uint8_t on_ground;
        int crew_slot;
        int32_t change;
    };
    // Officer (the player): g = 70 x 100; a marine: 100 x 100.
    const exertion_case cases[] = {
        {"standing, empty hands: 10 - 15", STANCE_STAND, 255, -1, 1, 0, -140},
        {"walking with a rifle: 10 + 1 + 3", STANCE_STAND, 0, item_kit::kit_rifle, 1, 0, 800},
        {"running back rests like standing", STANCE_STAND, 6, -1, 1, 0, -140},
        {"crouched, stepping left: 20 + 5", STANCE_CROUCH, 1, -1, 1, 0, 1428},
        {"prone and still: -10 - 15", STANCE_PRONE, 255, -1, 1, 0, -700},
        {"the player airborne: 35 - 15", STANCE_STAND, 255, -1, 0, 0, 1142},
        {"a marine running with a heavy gun: 10 + 50 + 6", STANCE_STAND, 4, item_kit::kit_heavy, 1,
         fatigue_marine_slot, 2640},
    };
    record->crew[fatigue_marine_position] = std::make_unique<FLIGHT_ENGINEER_CLASS>();
    record->crew[fatigue_marine_position]->setHealth(100);
    for (const exertion_case& c : cases) {
        items.setStance(c.stance);
        player->fp_move_state = c.move_code;
        player->on_ground = c.on_ground;
        player->crew_index = static_cast<int16_t>(c.crew_slot);
        if (c.weapon >= 0) {
            inventory[item_mgr_table[static_cast<size_t>(c.weapon)].weapon_item] = 1;
            items.hold(c.weapon);
        } else {
            items.hold(-1);
        }
        player->fp_word_a = 0;
        fp_fatigue(*player, fatigue_ms);
        EXPECT_EQ(player->fp_word_a, c.change) << c.what;
    }
}

// Passing a step takes the step out and carries the rest over: 1058723 + 2571 - 1058823 = 2471.
// Resting needs twice that amount, 2117646, for one point. At 100, or at 10 with the floor byte at
// 9, the step is still taken out but the ailment stays.
TEST_F(FpFatigue, TheAccumulatorMovesTheAilmentWithinItsBounds)
{
    struct step_case {
        const char* what;
        int stance;
        int32_t before;
        int8_t ailment;
        uint8_t floor;
        int32_t after;
        int8_t ailment_after;
    };
    const step_case cases[] = {
        {"tiring past the step", STANCE_JUMP, 1058823 - 100, 50, 0, -100 + 2571, 51},
        {"tiring at the top", STANCE_JUMP, 1058823 - 100, 100, 0, -100 + 2571, 100},
        {"resting past the step", STANCE_PRONE, -2117646 + 100, 50, 5, 100 - 700, 49},
        {"resting down to the floor", STANCE_PRONE, -2117646 + 100, 10, 9, 100 - 700, 10},
        {"below the step nothing changes", STANCE_PRONE, -1000, 50, 5, -1700, 50},
    };
    for (const step_case& c : cases) {
        items.setStance(c.stance);
        items.hold(-1);
        player->fp_move_state = 255;
        player->on_ground = 1;
        player->crew_index = 0;
        player->fp_word_a = c.before;
        player->fp_byte_c = c.floor;
        crew->setAilment(c.ailment);
        fp_fatigue(*player, fatigue_ms);
        EXPECT_EQ(player->fp_word_a, c.after) << c.what;
        EXPECT_EQ(crew->getAilment(), c.ailment_after) << c.what;
    }
}

TEST_F(FpFatigue, NoHealthNoFatigue)
{
    crew->setHealth(0);
    // A start value other than zero tells an untouched accumulator from one that was reset.
    player->fp_word_a = 7;
    fp_fatigue(*player, fatigue_ms);
    EXPECT_EQ(player->fp_word_a, 7);
}

}  // namespace
}  // namespace on_foot_test
