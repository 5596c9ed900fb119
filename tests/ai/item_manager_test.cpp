/*
 * Checks the item manager as a state machine driven by update(): a selection puts the old weapon
 * away and draws the new one, and a reload passes through its own states before the weapon is
 * ready. It also checks the bookkeeping of shots between inventory, reserve and magazine, the
 * helmet device's energy and the sound names. Tests write item counts straight into the inventory
 * array, which the manager reads and reduces in place, and call settle() to let the hands finish.
 */
#include "ai/item_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "core/fp_gear.h"
#include "core/item_defs.h"
#include "tests/ai/item_table_kit.h"

namespace {

using item_kit::kit_pistol;
using item_kit::kit_rifle;
using item_kit::kit_grenade;

class ItemManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table is filled before setup and freed after each test, so no test sees another's
        // kinds.
        item_kit::fill_table();
        items.setup(inventory, false, 0, nullptr);
    }
    void TearDown() override { item_mgr_table_free(); }

    // Steps the manager in 33 ms frames until the hands are ready or 20 s have passed.
    void settle()
    {
        // 600 frames of 0.033 s are 19.8 s. If the hands are still busy then, the loop just ends,
        // and the checks that follow have to catch it.
        for (int frame = 0; frame < 600 && items.actionState() != ITEM_READY; ++frame)
            items.update(0.033f);
    }

    int16_t inventory[item_def_count] = {};
    dvItemMgr items;
};

TEST_F(ItemManagerTest, SecondSelectionPutsAwayThenDrawsAndAThirdOnlyChangesThePendingKind)
{
    inventory[item_kit::pistol_item] = 1;
    inventory[item_kit::rifle_item] = 1;
    inventory[item_kit::other_rifle_item] = 1;
    ASSERT_TRUE(items.selectWeapon(kit_pistol));
    EXPECT_EQ(items.actionState(), ITEM_DRAWING);
    settle();
    EXPECT_EQ(items.getWeapon(), kit_pistol);

    ASSERT_TRUE(items.selectWeapon(kit_rifle));
    EXPECT_EQ(items.actionState(), ITEM_PUTTING_AWAY);
    // While the hands are busy getWeapon() gives -1, whereas heldKind() still names the weapon
    // being put away.
    EXPECT_EQ(items.getWeapon(), -1);
    items.update(0.5f);
    ASSERT_TRUE(items.selectWeapon(item_kit::kit_other_rifle));
    EXPECT_EQ(items.actionState(), ITEM_PUTTING_AWAY);
    EXPECT_EQ(items.heldKind(), kit_pistol);
    // The put-away takes its full second, not restarted by the third selection.
    items.update(0.55f);
    // The two updates before add up to 1.05 s, past the one-second put-away; a restarted one would
    // have had 0.55 s. This update of no time gives the manager another pass to change over
    // without using up any of the draw.
    items.update(0.0f);
    EXPECT_EQ(items.heldKind(), item_kit::kit_other_rifle);
    EXPECT_EQ(items.actionState(), ITEM_DRAWING);
    settle();
    EXPECT_EQ(items.getWeapon(), item_kit::kit_other_rifle);
}

TEST_F(ItemManagerTest, SelectingAKindNotCarriedFails)
{
    EXPECT_FALSE(items.selectWeapon(kit_rifle));
    EXPECT_FALSE(items.selectWeapon(37));
    // Kind -1 means empty hands, so it needs nothing in the inventory.
    EXPECT_TRUE(items.selectWeapon(-1));
}

TEST_F(ItemManagerTest, OnlyTheWristWeaponFiresEmpty)
{
    inventory[item_kit::wrist_item] = 1;
    inventory[item_kit::pistol_item] = 1;
    items.selectWeapon(ITEM_KIND_WRIST);
    settle();
    int parameter = 0;
    float speed = 0.0f;
    // fire() returns the ammunition's item id for a shot, 0 when nothing was fired and -1 for a
    // shot in a mode that has no ammunition item. The two pointers receive the shot's parameter
    // and speed, and may be null.
    EXPECT_EQ(items.fire(-1, &parameter, &speed), item_kit::wrist_ammo);
    EXPECT_EQ(parameter, 7);
    EXPECT_FLOAT_EQ(speed, 2.5f);

    items.update(1.0f);
    items.selectWeapon(kit_pistol);
    settle();
    ASSERT_EQ(items.getWeapon(), kit_pistol);
    EXPECT_EQ(items.loadedShots(kit_pistol, 0), 0);
    EXPECT_EQ(items.fire(-1, nullptr, nullptr), 0);
}

TEST_F(ItemManagerTest, AModeWithoutAmmunitionItemIsUnlimited)
{
    inventory[item_kit::rifle_item] = 1;
    items.selectWeapon(kit_rifle);
    settle();
    items.cycleMode();
    settle();
    // Changing the mode keeps the hands busy as a selection does, so the test waits before it
    // fires.
    ASSERT_EQ(items.currentMode(), 1);
    for (int shot = 0; shot < 50; ++shot) {
        items.update(1.0f);
        EXPECT_EQ(items.fire(-1, nullptr, nullptr), -1) << shot;
    }
    EXPECT_EQ(items.carriedShots(kit_rifle, 1), ITEM_UNLIMITED);
    EXPECT_EQ(items.shotsAvailable(kit_rifle, 1), -1);
}

TEST_F(ItemManagerTest, AReloadGoesLowerReloadRaiseDrawReady)
{
    inventory[item_kit::rifle_item] = 1;
    inventory[item_kit::rifle_ammo] = 2;
    items.selectWeapon(kit_rifle);
    // Drawing an empty rifle starts loading it at once.
    EXPECT_EQ(items.loadedShots(kit_rifle, 0), 30);
    // Of the two packs one is in the magazine as soon as the rifle is selected, before the reload
    // states have run. The one left is counted as a pack here, not as 30 shots.
    EXPECT_EQ(items.shotsAvailable(kit_rifle, 0), 1);
    int seen[8] = {};
    int order[8] = {};
    int steps = 0;
    // The first pass runs whatever the state is, and READY then ends the loop, so the list holds
    // just the states on the way there. States index an array of eight and must stay below that.
    for (int frame = 0; frame < 600 && (steps == 0 || items.actionState() != ITEM_READY); ++frame) {
        const int state = items.actionState();
        if (seen[state]++ == 0)
            order[steps++] = state;
        items.update(0.033f);
    }
    const int expected[] = {ITEM_RELOAD_LOWER, ITEM_RELOADING, ITEM_RELOAD_RAISE, ITEM_DRAWING};
    ASSERT_EQ(steps, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(order[i], expected[i]) << i;
    EXPECT_EQ(items.getWeapon(), kit_rifle);
}

TEST_F(ItemManagerTest, AForcedReloadKeepsTheShotsLeftInTheMagazine)
{
    inventory[item_kit::rifle_item] = 1;
    inventory[item_kit::rifle_ammo] = 2;
    items.selectWeapon(kit_rifle);
    settle();
    for (int shot = 0; shot < 10; ++shot) {
        items.update(1.0f);
        items.fire(-1, nullptr, nullptr);
    }
    ASSERT_EQ(items.loadedShots(kit_rifle, 0), 20);
    items.reload(kit_rifle, 0, true);
    // Two packs are 60 shots and 10 were fired. The 20 left in the magazine must not be lost when
    // a new pack goes in, so magazine and reserve together still make 50.
    EXPECT_EQ(items.loadedShots(kit_rifle, 0) + items.carriedShots(kit_rifle, 0), 50);
}

TEST_F(ItemManagerTest, TakingPacksLeavesTheWholePacksCarriedAndNeverDrivesTheInventoryBelowZero)
{
    inventory[item_kit::rifle_item] = 1;
    inventory[item_kit::rifle_ammo] = 3;
    items.selectWeapon(kit_rifle);
    settle();
    // Three packs are 90 shots: 30 in the magazine and 60 in reserve.
    ASSERT_EQ(items.carriedShots(kit_rifle, 0), 60);
    // One pack picked up while two whole packs are carried: only that one is taken.
    inventory[item_kit::rifle_ammo] = 1;
    items.addShots(kit_rifle, 0, 0);
    EXPECT_EQ(inventory[item_kit::rifle_ammo], 0);
    EXPECT_EQ(items.carriedShots(kit_rifle, 0), 90);
    // A request for 500 more is cut at the kind's limit.
    items.addShots(kit_rifle, 0, 500);
    EXPECT_EQ(items.carriedShots(kit_rifle, 0), item_kit::rifle_limit);
}

// Energy falls by 3 a second and comes back by 2, which fits a full value of 120: 120 / 3 = 40 s
// and 120 / 2 = 60 s. At zero the device switches itself off, and mode -1 is the state in which it
// recharges.
TEST_F(ItemManagerTest, HelmetDeviceDrainsForFortySecondsThenRechargesInSixty)
{
    items.setDeviceMode(0);
    for (int second = 1; second <= 39; ++second) {
        items.update(1.0f);
        ASSERT_EQ(items.deviceMode(), 0) << second;
        ASSERT_EQ(items.deviceEnergy(), helmet_energy_full - 3 * second);
    }
    items.update(1.0f);
    EXPECT_EQ(items.deviceMode(), -1);
    EXPECT_EQ(items.deviceEnergy(), 0);
    for (int second = 0; second < 59; ++second)
        items.update(1.0f);
    EXPECT_EQ(items.deviceEnergy(), helmet_energy_full - 2);
    items.update(1.0f);
    EXPECT_EQ(items.deviceEnergy(), helmet_energy_full);
}

// There is no settle() here because a thrown kind skips the draw. Selecting it moves the three
// items from the inventory into the loaded count, so has() must look there too: the inventory is 0
// and two are left. The shot returned is the item itself.
TEST_F(ItemManagerTest, ThrownKindsAreReadyAtOnceAndCountTheirItems)
{
    inventory[item_kit::grenade_item] = 3;
    ASSERT_TRUE(items.has(kit_grenade));
    items.selectWeapon(kit_grenade);
    EXPECT_EQ(items.getWeapon(), kit_grenade);
    EXPECT_EQ(inventory[item_kit::grenade_item], 0);
    EXPECT_EQ(items.loadedShots(kit_grenade, 0), 3);
    EXPECT_EQ(items.fire(0, nullptr, nullptr), item_kit::grenade_item);
    EXPECT_EQ(items.loadedShots(kit_grenade, 0), 2);
    EXPECT_TRUE(items.has(kit_grenade));
}

TEST(ItemSoundName, NumberAndLoudness)
{
    // The text after '@' is the loudness, 0 when there is none. A number is put before ".wav", but
    // 0 adds nothing to the name.
    struct sound_case {
        const char* entry;
        int number;
        const char* name;
        float loudness;
    };
    const sound_case cases[] = {
        {"RIFLE_FIRE@2.5", 2, "RIFLE_FIRE2.wav", 2.5f},
        {"RIFLE_FIRE", 0, "RIFLE_FIRE.wav", 0.0f},
        {"PISTOL_DRAW@4", 0, "PISTOL_DRAW.wav", 4.0f},
    };
    for (const sound_case& c : cases) {
        char name[48] = {};
        EXPECT_FLOAT_EQ(item_sound_name(c.entry, c.number, name, sizeof name), c.loudness) << c.entry;
        EXPECT_STREQ(name, c.name);
    }
    // The name is cut to 7 characters so that the terminator still fits in the 8 bytes.
    char tiny[8] = {};
    item_sound_name("A_VERY_LONG_SOUND_NAME", 3, tiny, sizeof tiny);
    EXPECT_EQ(std::strlen(tiny), 7u);
}

}  // namespace
