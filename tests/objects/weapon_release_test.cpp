// Weapon release of the player's vehicles: gun and turret volleys paid from the weapon pool,
// missiles and dropped weapons from the selected weapon slot, and the weapons officer's reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/command_switches.h"
#include "core/item_defs.h"
#include "core/recorded_calls.h"
#include "launch_fixture.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/weapon_records.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "sound/voice_queue.h"
#include "support/asset_classes.h"
#include "support/comm_keys.h"
#include "support/crew_record_kit.h"
#include "support/fake_sound.h"
#include "world/anomalies.h"

namespace launch_test {
namespace {

// Power positions 0-2: weapon systems, ion disruptor array, tactical systems.
const char* const release_assets =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    POWER\n    {\n        weapon systems, 10, 0;\n    }\n"
    "    POWER\n    {\n        ion disruptor array, 10, 0;\n    }\n"
    "    POWER\n    {\n        tactical systems, 10, 0;\n    }\n}\n";

// A probe: the weapon item whose model (the drone type) the release finds.
constexpr int16_t release_item = 196;
// An item without a model.
constexpr int16_t release_bare_item = 300;
constexpr int32_t release_pool = 100000;

using release_texts = std::vector<std::string>;
using test_support::comm_texts_asked;

// The tests share the craft slots and the record, which starts with power 10 at each position and
// no weapon loaded. A test calls armed() first, then loads and selects what its case needs and
// fires; a loop frees the craft before arming the slot again.
class WeaponReleaseTest : public LaunchFixture {
protected:
    void SetUp() override
    {
        LaunchFixture::SetUp();
        kit_.craft_slots();
        test_support::command_first_asset_class(*record_.record, release_assets);
        for (int16_t& power : record_.record->powerAllocation)
            power = 10;
        // Empty slots matter to the tests of the last weapon: a matching item left in another slot
        // would count as a spare and change the selection or the report.
        std::fill(std::begin(record_.record->weaponLoad), std::end(record_.record->weaponLoad), int16_t{no_item});
        std::fill(std::begin(record_.record->mineLoad), std::end(record_.record->mineLoad), int16_t{no_item});
        std::fill(std::begin(record_.record->fighters[0].loadout), std::end(record_.record->fighters[0].loadout),
                  int16_t{no_item});
        comm_messages_init();
        target_ = make(LT_FIGHTER, {3000.0, 0.0, 0.0});
    }

    void TearDown() override
    {
        comm_messages_flush();
        // Slots 0 to 2 are those the tests arm. Some tests have already freed theirs at the end of
        // a pass, so free_parts() has to cope with a second call.
        for (const int slot : {0, 1, 2})
            craft_slots[slot].free_parts(false);
        cheats_enabled = 0;
        asset_manager.parse("");
        LaunchFixture::TearDown();
    }

    // The slot's vehicle of the type in Sol, engines and reactor on, a full weapon pool at energy
    // setting 10, the player's craft, aiming at the target.
    craft_slot& armed(int slot, int type)
    {
        craft_slot& craft = craft_slots[slot];
        craft.init(sol_, type, nullptr, true);
        craft.engine_on = 1;
        craft.reactor_on = 1;
        craft.iod_level = 10;
        craft.weapon_charge = release_pool;
        static_cast<craft_control&>(craft).target = target_;
        player_craft = &craft;
        // Comes last, so that nothing recorded while the craft was set up counts toward the texts
        // a test reads with comm_texts_asked().
        clear_recorded_calls();
        return craft;
    }

    // Record 0 selects the weapon slot with the missile state.
    static void select(craft_slot& craft, int weapon_slot, int32_t missile_state)
    {
        craft.mtd_states[0].weapon_slot = static_cast<uint8_t>(weapon_slot);
        craft.mtd_states[0].missile_state = missile_state;
    }

    int16_t* fighter_loadout() const { return record_.record->fighters[0].loadout; }

    test_support::CrewRecordKit record_;
    dynamic* target_ = nullptr;
};

// One shot fires two rounds and takes the price of both at once. Energy and price do not scale
// alike: going from setting 10 to 5 halves the round's energy from 240 to 120, but the volley
// still costs 22500 of 30000, three quarters.
TEST_F(WeaponReleaseTest, GunVolleysArePaidFromThePoolAndScaledByTheEnergySetting)
{
    struct volley_case {
        const char* what;
        int8_t iod_level;
        int32_t pool;
        size_t rounds;
        int16_t energy;
        int32_t cost;
    };
    // 29999 is one short of the 30000 due at setting 10, and the volley is refused whole: no
    // single round is fired and the pool keeps its 29999.
    const volley_case cases[] = {
        {"setting 10 doubles the round's energy", 10, release_pool, 2, 240, 30000},
        {"setting 5 leaves it as it is", 5, release_pool, 2, 120, 22500},
        {"setting 0 cannot fire", 0, release_pool, 0, 0, 0},
        {"a pool short of the cost cannot fire", 10, 29999, 0, 0, 0},
    };
    for (const volley_case& c : cases) {
        SCOPED_TRACE(c.what);
        craft_slot& fighter = armed(1, LT_FIGHTER);
        fighter.iod_level = c.iod_level;
        fighter.weapon_charge = c.pool;
        // Rounds from earlier passes are not removed here, so the test measures growth and not the
        // total.
        const size_t before = statics().size();
        dynamic* const last = fighter.fire_weapon(1);
        const std::vector<dynamic*> after = statics();
        ASSERT_EQ(after.size() - before, c.rounds);
        EXPECT_EQ(last != nullptr, c.rounds > 0);
        if (last != nullptr) {
            EXPECT_EQ(last->energy, c.energy);
        }
        EXPECT_EQ(fighter.weapon_charge, c.pool - c.cost);
        fighter.free_parts(false);
    }
}

TEST_F(WeaponReleaseTest, EveryTurretFiresOneRoundAtTheTarget)
{
    craft_slot& gunship = armed(2, LT_CARRIER);
    const size_t before = statics().size();
    EXPECT_NE(gunship.fire_weapon(3), nullptr);
    EXPECT_EQ(statics().size() - before, 2u);
    EXPECT_EQ(gunship.weapon_charge, release_pool - 30000);
}

// Energy setting 0 rules out an ordinary volley, so whatever happens to the gun comes from
// iod_switch. The call returns null with the switch on or off, which is why the test reads
// beam_ms: 1 after the first call, still 0 after the second.
TEST_F(WeaponReleaseTest, TheIonDisruptorAimsTheCommandCraftsGunsAheadWithoutPaying)
{
    cheats_enabled = 1;
    craft_slot& ship = armed(0, LT_FIGHTER);
    ship.iod_level = 0;
    ship.iod_switch = 1;
    const size_t before = statics().size();
    EXPECT_EQ(ship.fire_weapon(1), nullptr);
    EXPECT_EQ(ship.guns[0].beam_ms, 1) << "aimed straight ahead";
    EXPECT_EQ(statics().size(), before);
    EXPECT_EQ(ship.weapon_charge, release_pool);

    ship.guns[0].beam_ms = 0;
    ship.iod_switch = 0;
    EXPECT_EQ(ship.fire_weapon(1), nullptr);
    EXPECT_EQ(ship.guns[0].beam_ms, 0) << "no gun mode, no energy: nothing";
}

// iod_ready() is asked without arming a craft, because its answer here comes from the record and
// the slot number. The first case is ready; each other case breaks a single condition.
TEST_F(WeaponReleaseTest, TheIonDisruptorIsReadyWithItsDeviceComputerAndPower)
{
    struct ready_case {
        const char* what;
        int slot;
        int16_t devices;
        int power_position;  // set to 4, -1 none
        int8_t computer_health;
        bool ready;
    };
    // The limits differ in kind: a power of 4 fails because 5 is the least that serves, while
    // health must exceed 25, so 25 fails and 26 passes.
    const ready_case cases[] = {
        {"device, computer and power", 0, 1, -1, 26, true},
        {"no device", 0, 0, -1, 100, false},
        {"weapon systems under 5", 0, 1, 0, 100, false},
        {"the disruptor array under 5", 0, 1, 1, 100, false},
        {"tactical systems under 5", 0, 1, 2, 100, false},
        {"the weapons computer at a quarter", 0, 1, -1, 25, false},
        {"a fighter", 1, 1, -1, 100, false},
    };
    for (const ready_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the position that an earlier case lowered to 4; otherwise two shortages would
        // overlap.
        for (int16_t& power : record_.record->powerAllocation)
            power = 10;
        if (c.power_position >= 0)
            record_.record->powerAllocation[c.power_position] = 4;
        record_.record->cargo[444] = c.devices;
        record_.record->systems[13].health = c.computer_health;
        EXPECT_EQ(craft_slots[c.slot].iod_ready(), c.ready);
    }
}

TEST_F(WeaponReleaseTest, NothingIsReleasedInHyperspaceOrForKindsWithoutARelease)
{
    craft_slot& fighter = armed(1, LT_FIGHTER);
    anomaly rift{};
    fighter.anomaly = &rift;
    EXPECT_EQ(fighter.fire_weapon(1), nullptr);
    // The pointer goes back to null so that the kinds below are refused on their own account, and
    // because rift is a local that is gone by the time TearDown() frees the craft.
    fighter.anomaly = nullptr;
    for (const int kind : {2, 6, 7, 9})
        EXPECT_EQ(fighter.fire_weapon(kind), nullptr) << kind;
    EXPECT_EQ(fighter.weapon_charge, release_pool);
}

// State 2 launches at the target, state 1 launches without one, and state 0 does not launch. A
// refusal must leave the item in its slot, and only the lack of power brings a report.
TEST_F(WeaponReleaseTest, AFightersMissileLeavesItsSlotLockedOrNot)
{
    struct missile_case {
        const char* what;
        int weapon_slot;
        int32_t missile_state;
        bool with_target;
        uint8_t engines;
        int16_t item;
        bool launched;
        bool at_target;
        release_texts report;
    };
    const missile_case cases[] = {
        {"locked on the target", 0, 2, true, 1, release_item, true, true, {}},
        {"selected, not locked", 0, 1, true, 1, release_item, true, false, {}},
        {"neither selected nor locked", 0, 0, true, 1, release_item, false, false, {}},
        {"no target", 0, 2, false, 1, release_item, false, false, {}},
        {"no weapon slot", 255, 2, true, 1, release_item, false, false, {}},
        {"no power for the weapons", 0, 2, true, 0, release_item, false, false, {"DVV87NTO"}},
        {"an item without a model", 0, 2, true, 1, release_bare_item, false, false, {}},
    };
    for (const missile_case& c : cases) {
        SCOPED_TRACE(c.what);
        craft_slot& fighter = armed(1, LT_FIGHTER);
        fighter.engine_on = c.engines;
        // Held at 0 in each pass, so engine_on alone decides whether the weapons have power.
        fighter.system_level_b = 0;
        if (!c.with_target)
            static_cast<craft_control&>(fighter).target = nullptr;
        fighter_loadout()[0] = c.item;
        // A second copy of the item gives the selection somewhere to go: once slot 0 is emptied,
        // weapon_slot changes from 0 to 5. Both slots are loaded anew in each pass.
        fighter_loadout()[5] = release_item;
        select(fighter, c.weapon_slot, c.missile_state);
        const std::vector<dynamic*> before = objects();
        dynamic* const missile = fighter.fire_weapon(4);
        EXPECT_EQ(missile != nullptr, c.launched);
        EXPECT_EQ(objects().size(), before.size() + (c.launched ? 1 : 0));
        EXPECT_EQ(fighter_loadout()[0], c.launched ? no_item : c.item) << "the slot is emptied only by a launch";
        if (missile != nullptr) {
            EXPECT_EQ(missile->objdef_index, LT_DRONE);
            EXPECT_EQ(missile->target, c.at_target ? target_ : nullptr);
            EXPECT_EQ(fighter.mtd_states[0].weapon_slot, 5) << "the selection moves to the same weapon";
        }
        EXPECT_EQ(comm_texts_asked(), c.report);
        fighter.free_parts(false);
    }
}

// Slot 3 is the one loaded slot, so there is no like weapon to move to and the selection becomes
// 255 instead of another index.
TEST_F(WeaponReleaseTest, TheLastMissileClearsTheSelectionAndWarnsThePilot)
{
    const test_support::SoundRecording sound;
    craft_slot& fighter = armed(1, LT_FIGHTER);
    fighter_loadout()[3] = release_item;
    select(fighter, 3, 2);
    ASSERT_NE(fighter.fire_weapon(4), nullptr);
    EXPECT_EQ(fighter.mtd_states[0].weapon_slot, 255);
    EXPECT_EQ(sound.voices(), release_texts{"DVV28.WAV"});
    ASSERT_NE(fighter.missile_load, nullptr) << "the missile list was rebuilt";
    EXPECT_EQ(fighter.missile_load[3].count, 0);
}

// Slot numbers below 20 index weaponLoad and fire as kind 4; from 20 up they index mineLoad and
// fire as kind 8, so 21 is mineLoad[1].
TEST_F(WeaponReleaseTest, TheCommandCraftsWeaponsOfficerReportsMissilesAndDroppedWeapons)
{
    struct store_case {
        const char* what;
        int weapon_slot;
        int spare_launcher;  // another loaded launcher, -1 none
        release_texts report;
    };
    // What counts as the last weapon depends on the kind fired. After a missile, an item in
    // launcher 4 suppresses the second text. After a dropped weapon, the item in weaponLoad[2]
    // does not: the third case still reports the last one.
    const store_case cases[] = {
        {"a missile from a hardpoint, the last weapon", 2, -1, {"DVV86WTO", "DVV86VTO"}},
        {"a missile while a launcher still holds one", 2, 4, {"DVV86WTO"}},
        {"the last dropped weapon", 20 + 1, -1, {"DVV86ZTO", "DVV87BTO"}},
        {"a dropped weapon with another left", 20 + 1, 4, {"DVV86ZTO"}},
    };
    for (const store_case& c : cases) {
        SCOPED_TRACE(c.what);
        craft_slot& ship = armed(0, LT_FIGHTER);
        // SetUp() runs once for the whole loop, so a spare left in launcher 4 by one case has to
        // be cleared before the next.
        std::fill(std::begin(record_.record->mineLoad), std::end(record_.record->mineLoad), int16_t{no_item});
        record_.record->weaponLoad[2] = release_item;
        if (c.weapon_slot >= 20)
            record_.record->mineLoad[c.weapon_slot - 20] = release_item;
        if (c.spare_launcher >= 0)
            record_.record->mineLoad[c.spare_launcher] = release_item;
        select(ship, c.weapon_slot, 2);
        const size_t before = objects().size();
        EXPECT_NE(ship.fire_weapon(c.weapon_slot < 20 ? 4 : 8), nullptr);
        EXPECT_EQ(objects().size(), before + 1);
        EXPECT_EQ(comm_texts_asked(), c.report);
        ship.free_parts(false);
    }
}

// Kind 5 needs neither a selected slot nor a loaded item: SetUp() emptied the loads and nothing is
// selected here, yet a unit is returned.
TEST_F(WeaponReleaseTest, AnEscapeLaunchLeavesTowardTheTarget)
{
    craft_slot& carrier = armed(2, LT_CARRIER);
    dynamic* const unit = carrier.fire_weapon(5);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->objdef_index, LT_POD);
}

}  // namespace
}  // namespace launch_test
