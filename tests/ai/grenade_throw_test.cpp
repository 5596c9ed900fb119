/*
 * Checks a thrown weapon from the pulled pin to the object it leaves in the region. pull() puts a
 * kind in the hands with a given fuse; fp_grenade_fuse then runs the fuse down, or fp_fire throws.
 * Launched objects are read back from the region with their type, speed, life and arming value.
 */
#include <gtest/gtest.h>

#include "ai/fp_move_steps.h"
#include "ai/fp_services.h"
#include "support/on_foot_world.h"
#include "tests/ai/item_table_kit.h"

namespace on_foot_test {
namespace {

class GrenadeThrow : public testing::Test, protected OnFootWorld {
protected:
    // The kind in the player's hands with a pin pulled fuse_ms ago from a full 5000.
    void pull(int kind, int32_t fuse_ms)
    {
        inventory[item_mgr_table[static_cast<size_t>(kind)].weapon_item] = 3;
        items.setup(inventory, false, 0, player);
        items.setStance(STANCE_STAND);
        items.hold(kind);
        items.addShots(kind, 0, 0);
        player->fp_selected = kind;
        // This is the time left, not the time held: 4000 means the pin has been out for one
        // second, and 0 means it has not been pulled.
        player->fp_throw_ms = fuse_ms;
    }
};

TEST_F(GrenadeThrow, AFuseRunOutGoesOffInTheHandAtEyeHeight)
{
    pull(item_kit::kit_grenade, 5000);
    // Six calls of a second run one second past the 5000 ms fuse, so the single object expected
    // below also shows that a spent fuse does not fire twice.
    for (int ms = 0; ms <= 5000; ms += 1000)
        fp_grenade_fuse(*player, 1000);
    const std::vector<dynamic*> made = launched(terra);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->objdef_index, OF_FRAG);
    EXPECT_EQ(made[0]->life_ms, 500);
    EXPECT_FLOAT_EQ(static_cast<float>(made[0]->pos.z), 1.2f);
    EXPECT_EQ(player->fp_selected, -1);
    EXPECT_EQ(player->fp_throw_ms, 0);
}

TEST_F(GrenadeThrow, AMineHasNoFuse)
{
    pull(of_mine_kind, 5000);
    // The step is longer than the time on the clock, so a fuse that ran at all would have gone
    // off.
    fp_grenade_fuse(*player, 6000);
    EXPECT_EQ(player->fp_throw_ms, 5000);
    EXPECT_TRUE(launched(terra).empty());
}

TEST_F(GrenadeThrow, TheLongerThePinIsHeldTheHarderAndShorterTheThrow)
{
    struct throw_case {
        const char* what;
        int kind;
        int32_t fuse_ms;
        int type;
        float speed;
        int32_t life_ms;
        float arming;
    };
    // Speed grows with the share of the 5000 ms used up: 4000 left gives 1000 / 5000 = 0.2. The
    // frag's life is 5000 plus the time left, so 9000 and 5001. The proximity grenade scales its
    // speed but has a fixed life, and the mine leaves at full speed whatever the fuse.
    const throw_case cases[] = {
        {"frag held a second", item_kit::kit_grenade, 4000, OF_FRAG, 0.2f * of_grenade_vmin, 9000, 0.0f},
        {"frag held almost to the end", item_kit::kit_grenade, 1, OF_FRAG, 0.9998f * of_grenade_vmin, 5001, 0.0f},
        {"proximity grenade", of_prox_kind, 4000, OF_PROX, 0.2f * of_grenade_vmin, of_prox_life_ms, 30.0f},
        {"mine", of_mine_kind, 4000, OF_MINE, of_grenade_vmin, 0, 30.0f},
    };
    for (const throw_case& c : cases) {
        // Objects of the case before are removed, so the count of one below belongs to this throw.
        test_support::free_region_objects(terra);
        pull(c.kind, c.fuse_ms);
        EXPECT_TRUE(fp_fire(player, 1)) << c.what;
        const std::vector<dynamic*> made = launched(terra);
        ASSERT_EQ(made.size(), 1u) << c.what;
        EXPECT_EQ(made[0]->objdef_index, c.type) << c.what;
        EXPECT_NEAR(vec3d_length(made[0]->vel), c.speed, 1e-3) << c.what;
        EXPECT_EQ(made[0]->life_ms, c.life_ms) << c.what;
        EXPECT_FLOAT_EQ(made[0]->fp_float, c.arming) << c.what;
        EXPECT_EQ(player->fp_selected, -1) << c.what;
        EXPECT_EQ(player->fp_throw_ms, 0) << c.what;
    }
}

TEST_F(GrenadeThrow, ASelectedGrenadeWithoutAPulledPinThrowsNothing)
{
    pull(item_kit::kit_grenade, 0);
    // fp_fire returns true even though nothing is launched, so its result does not tell whether
    // something was thrown. The grenade stays selected.
    EXPECT_TRUE(fp_fire(player, 1));
    EXPECT_TRUE(launched(terra).empty());
    EXPECT_EQ(player->fp_selected, item_kit::kit_grenade);
}

}  // namespace
}  // namespace on_foot_test
