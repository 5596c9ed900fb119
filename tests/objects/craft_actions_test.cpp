// Craft actions of the player's vehicles: shields, tractor beam, cloak, engines, reactor,
// weapons, the throttle presets, the tow service and the hyperspace jump.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/recorded_calls.h"
#include "objects/craft_actions.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "sound/voice_queue.h"
#include "support/asset_classes.h"
#include "support/comm_keys.h"
#include "support/crew_record_kit.h"
#include "support/fake_sound.h"
#include "support/object_kit.h"
#include "tests/objects/jump_fixture.h"
#include "world/anomalies.h"

namespace {

// "carrier" has every system; "hulk" lacks the cloak (20), the tractor beam (29) and a shuttle's
// tractor beam (10). Power positions 0-5: engine, weapon systems, shield control, cloaking
// system, tractor beam, ion disruptor array.
const char* const actions_assets =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    POWER\n    {\n        engine, 10, 0;\n    }\n"
    "    POWER\n    {\n        weapon systems, 10, 0;\n    }\n"
    "    POWER\n    {\n        shield control, 10, 0;\n    }\n"
    "    POWER\n    {\n        cloaking system, 10, 0;\n    }\n"
    "    POWER\n    {\n        tractor beam, 10, 0;\n    }\n"
    "    POWER\n    {\n        ion disruptor array, 10, 0;\n    }\n"
    "    POWER\n    {\n        navigation systems, 10, 0;\n    }\n}\n"
    "CLASS\n{\n    ASSET { hulk, alliance, HULK, HULK.3D, 0 }\n"
    "    SEXCLUDE\n    {\n        DV_CLOAKING_SYSTEM;\n        DV_TRACTOR_BEAM_CONTROL;\n        SH_TRACTOR_BEAM;\n    }\n}\n";

// Indexes into powerAllocation. They must follow the order of the POWER blocks in the carrier's
// class text, so a block added in front shifts them all.
enum : int { actions_engine_power, actions_weapons_power, actions_shield_power, actions_cloak_power, actions_tractor_power };

// Slot 0 is the command craft, slot 1 a fighter and slot 17 the shuttle whose systems are in
// shuttles[0].
constexpr int actions_shuttle_slot = 17;
constexpr int actions_fighter_slot = 1;

using actions_texts = std::vector<std::string>;
using test_support::comm_texts_asked;

// A player record whose ship is a "carrier" with power 10 on every consumer, and the comm panel,
// for the scope.
struct actions_record : test_support::CrewRecordKit {
    actions_record()
    {
        test_support::command_first_asset_class(*record, actions_assets);
        for (int16_t& power : record->powerAllocation)
            power = 10;
        comm_messages_init();
    }

    // Runs before the base kit's destructor, so the comm panel is flushed while the rest of the
    // fixture's record still stands. The player craft and the class list are globals and would
    // otherwise carry over into the next test.
    ~actions_record()
    {
        comm_messages_flush();
        player_craft = nullptr;
        asset_manager.parse("");
    }

    // A copy would run the global cleanup a second time.
    actions_record(const actions_record&) = delete;
    actions_record& operator=(const actions_record&) = delete;
};

// The target the player selected for the craft.
void actions_aim(craft_slot& craft, dynamic* at)
{
    static_cast<craft_control&>(craft).target = at;
}

// Craft here have a bare type with little more than a top speed, and no region. The type and the
// target are new for each test, while the global slots are reset through the kit.
class CraftActionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        kit_.craft_slots();
        record_.record->shuttles[0].init(0);
        type_.vmax = 300;
        // Drops what the setup itself recorded, so a test sees only the texts its own calls ask
        // for.
        clear_recorded_calls();
    }

    // The slot's craft out in the world with its reactor and engines running, the player's craft.
    craft_slot& flown(int slot)
    {
        // Sets just the fields below. Shields, throttle, cloak and tow links keep their earlier
        // values, so a test sets those it depends on, and overrides of fuel, reactor or engine
        // must come after this call.
        craft_slot& craft = craft_slots[slot];
        craft.objdef = &type_;
        craft.flags = DYN_FLAG_LIVE;
        craft.deploy_state = 1;
        craft.reactor_on = 1;
        craft.engine_on = 1;
        craft.fuel = 10000;
        // The last craft passed through here is the player's. A test that flies a fighter after
        // the ship has therefore moved the player out of the command craft.
        player_craft = &craft;
        return craft;
    }

    // A live object to actions_aim at.
    dynamic* live_target()
    {
        // Returns the same object each time and marks it live again, which the tractor table needs
        // after its wreck row has cleared the flags.
        target_.flags = DYN_FLAG_LIVE;
        return &target_;
    }

    // The player's ship is of the class at that place of the list (0 "carrier", 1 "hulk").
    void class_is(int index) const
    {
        // The record names its class by model, so copying the name from the class list is what
        // switches the ship to the other class.
        std::snprintf(record_.record->assetModel, sizeof record_.record->assetModel, "%s",
                      asset_manager.get(index)->name());
    }

    test_support::ObjectKit kit_;
    actions_record record_;
    objdef type_{};
    dynamic target_;
};

TEST_F(CraftActionsTest, ShieldModesSetTheLevelAndTheOfficerReportsTheChange)
{
    // Levels are in the units of shield_max, here 1000. Only mode 0 uses the percentage; the other
    // modes pass 0 or ignore it.
    struct shield_case {
        const char* what;
        int mode;
        int percent;
        int16_t before;
        int16_t after;
        actions_texts report;
    };
    // A quarter step is 250. From 900 it would reach 1150 and stops at 1000; from 200 it would
    // reach -50 and stops at 0. The report depends on the level reached: one text for a partial
    // level, one for full, one for zero, and none if the level did not change.
    const shield_case cases[] = {
        {"half of the maximum", 0, 50, 0, 500, {"DVV87FTO"}},
        {"a quarter up from 0.9 stops at the maximum", 1, 0, 900, 1000, {"DVV87HTO"}},
        {"full", 2, 0, 300, 1000, {"DVV87HTO"}},
        {"a quarter down from 0.2 stops at 0", 3, 0, 200, 0, {"DVV87GTO"}},
        {"off", 4, 0, 500, 0, {"DVV87GTO"}},
        {"the same level says nothing", 0, 50, 500, 500, {}},
        {"an unknown mode changes nothing", 9, 0, 500, 500, {}},
    };
    craft_slot& ship = flown(0);
    ship.shield_max = 1000;
    for (const shield_case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        // Written directly, so that the starting level itself causes no report.
        ship.shield_setting = c.before;
        ship.set_shield_level(c.mode, c.percent);
        EXPECT_EQ(ship.shield_setting, c.after);
        EXPECT_EQ(comm_texts_asked(), c.report);
    }
}

TEST_F(CraftActionsTest, ShieldsNeedAMaximumAndTheCommandCraftsShieldPower)
{
    craft_slot& ship = flown(0);
    ship.shield_setting = 0;
    ship.set_shield_level(2, 0);
    EXPECT_EQ(ship.shield_setting, 0) << "no maximum";
    set_player_shield_level(0, 50);
    EXPECT_EQ(ship.shield_setting, 0) << "half of no maximum";

    ship.shield_max = 1000;
    // The maximum is now there, so the missing power alone keeps the level at 0, through the
    // craft's method as well as through the player's function.
    record_.record->powerAllocation[actions_shield_power] = 0;
    ship.set_shield_level(2, 0);
    set_player_shield_level(2, 0);
    EXPECT_EQ(ship.shield_setting, 0) << "no power for the shields";
    EXPECT_TRUE(comm_texts_asked().empty());

    // The ship's shield power is still 0 at this point, which is what makes the fighter's full
    // level meaningful.
    craft_slot& fighter = flown(actions_fighter_slot);
    fighter.shield_max = 100;
    fighter.set_shield_level(2, 0);
    EXPECT_EQ(fighter.shield_setting, 100) << "a fighter needs no ship power";
    EXPECT_TRUE(comm_texts_asked().empty()) << "only the command craft's officer reports";
}

TEST_F(CraftActionsTest, RaisedShieldsReleaseTheBeamAndALockDropsTheShields)
{
    craft_slot& ship = flown(0);
    ship.shield_max = 1000;
    dynamic* const load = live_target();
    // The second pass starts at the full level: the beam must be released even when the request
    // does not change the shields.
    for (const int16_t before : {int16_t{0}, int16_t{1000}}) {
        SCOPED_TRACE(before);
        ship.shield_setting = before;
        // A tow is linked from both ends, so the two pointers are set together and must be cleared
        // together.
        ship.towing = load;
        load->towed_by = &ship;
        ship.set_shield_level(2, 0);
        EXPECT_EQ(ship.towing, nullptr);
        EXPECT_EQ(load->towed_by, nullptr);
    }

    // The opposite direction: the last pass left the shields at 1000, and locking the beam must
    // bring down both the level and the reserve.
    actions_aim(ship, load);
    ship.shield_reserve = 40000;
    ship.tractor_engage();
    EXPECT_EQ(ship.towing, load);
    EXPECT_EQ(ship.shield_setting, 0);
    EXPECT_EQ(ship.shield_reserve, 0);
    // The slot is global and outlives the fixture's target, so its pointer must not stay behind.
    ship.towing = nullptr;
}

TEST_F(CraftActionsTest, LoweringTheShieldsWarnsOnlyThePlayer)
{
    const test_support::SoundRecording sound;
    craft_slot& fighter = flown(actions_fighter_slot);
    fighter.shield_reserve = 0;
    fighter.shield_setting = 0;
    // With both the level and the reserve at 0 the call has nothing to lower, so not even the
    // player hears a warning.
    fighter.shields_down();
    EXPECT_TRUE(sound.voices().empty()) << "already down";

    fighter.shield_setting = 50;
    fighter.shields_down();
    EXPECT_EQ(sound.voices(), (actions_texts{"DVV15.WAV", "DVV29.WAV"}));

    // The queue is global. Without this the fighter's two voices would still be there when the
    // silent craft is checked.
    voice_queue.clear();
    // A neighbouring slot that is not the player's craft: its reserve drops just the same, but
    // nothing is spoken.
    craft_slot& other = craft_slots[actions_fighter_slot + 1];
    other.shield_reserve = 20000;
    other.shields_down();
    EXPECT_EQ(other.shield_reserve, 0);
    EXPECT_TRUE(sound.voices().empty());
}

TEST_F(CraftActionsTest, TheTractorBeamLocksOnlyWithItsSystemFuelAndPower)
{
    // Each refused row differs from the healthy one in a single field. Of the refusals only the
    // damaged beam is reported; the others are silent.
    struct tractor_case {
        const char* what;
        int asset;
        int8_t health;
        int32_t fuel;
        int16_t power;
        bool live;
        bool locked;
        actions_texts report;
    };
    const tractor_case cases[] = {
        {"a healthy beam", 0, 100, 10000, 10, true, true, {}},
        {"a dead wreck is ignored", 0, 100, 10000, 10, false, false, {}},
        {"a damaged beam", 0, 19, 10000, 10, true, false, {"MAINLOOP_TRACTOR_DAMAGED"}},
        {"no beam fitted", 1, 100, 10000, 10, true, false, {}},
        {"no fuel", 0, 100, 0, 10, true, false, {}},
        {"no power to raise", 0, 100, 10000, 0, true, false, {}},
    };
    craft_slot& ship = flown(0);
    for (const tractor_case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        class_is(c.asset);
        record_.record->systems[29].health = c.health;
        record_.record->powerAllocation[actions_tractor_power] = c.power;
        // Empties the ship's fuel stores, since they can stand in for the craft's own fuel and
        // would spoil the row without fuel.
        record_.record->cargo[71] = 0;
        ship.fuel = c.fuel;
        actions_aim(ship, live_target());
        if (!c.live)
            target_.flags = 0;
        // Marker values. They must be overwritten with 0 and 4 even in the rows where the lock is
        // refused.
        ship.order_param = 7;
        ship.order_param2 = 7;
        ship.tractor_engage();
        EXPECT_EQ(ship.towing == &target_, c.locked);
        EXPECT_EQ(comm_texts_asked(), c.report);
        EXPECT_EQ(ship.order_param, 0) << "the delivery is set before the checks";
        EXPECT_EQ(ship.order_param2, 4);
        // Clears the lock by hand, so that the next row starts without a load.
        ship.towing = nullptr;
    }
}

TEST_F(CraftActionsTest, AShuttlesBeamNeedsItsClassAndItsOwnSystem)
{
    craft_slot& shuttle = flown(actions_shuttle_slot);
    actions_aim(shuttle, live_target());
    // The hulk's class excludes the shuttle beam, so the refusal comes from the parent ship's
    // class although the shuttle itself is healthy.
    class_is(1);
    shuttle.tractor_engage();
    EXPECT_EQ(shuttle.towing, nullptr) << "its class has no beam";

    class_is(0);
    shuttle.tractor_engage();
    EXPECT_EQ(shuttle.towing, &target_);
    shuttle.towing = nullptr;

    // Damages the shuttle's own system 10; the ship's beam, system 29, plays no part here. The one
    // text found below covers the whole test, which also shows that the refusal by class was
    // silent.
    record_.record->shuttles[0].systems[10].health = 10;
    shuttle.tractor_engage();
    EXPECT_EQ(shuttle.towing, nullptr);
    EXPECT_EQ(comm_texts_asked(), actions_texts{"MAINLOOP_TRACTOR_DAMAGED"});

    craft_slot& fighter = flown(actions_fighter_slot);
    actions_aim(fighter, live_target());
    fighter.tractor_engage();
    EXPECT_EQ(fighter.towing, nullptr) << "a fighter has no beam";
}

TEST_F(CraftActionsTest, ReleasingTheBeamFreesTheLoadExceptInHyperspace)
{
    craft_slot& ship = flown(0);
    dynamic* const load = live_target();
    anomaly rift{};
    // A craft with an anomaly is in hyperspace and keeps its load without a word. The normal case
    // runs last, so the test ends with both tow links and the anomaly pointer cleared.
    for (const bool in_anomaly : {true, false}) {
        SCOPED_TRACE(in_anomaly);
        clear_recorded_calls();
        ship.towing = load;
        load->towed_by = &ship;
        ship.anomaly = in_anomaly ? &rift : nullptr;
        ship.tractor_release();
        EXPECT_EQ(ship.towing == nullptr, !in_anomaly);
        EXPECT_EQ(load->towed_by == nullptr, !in_anomaly);
        EXPECT_EQ(comm_texts_asked(), in_anomaly ? actions_texts{} : actions_texts{"DVV88ITO"});
    }
}

TEST_F(CraftActionsTest, TheCloakEngagesWithPowerAndTimeAndSaysWhy)
{
    // State 0 is off and 2 is cloaked. Engaging from 0 leads to 1, while 3 stays 3 but is still
    // announced.
    struct cloak_case {
        const char* what;
        int asset;
        int16_t power;
        int32_t items;
        int32_t time_ms;
        int32_t state;
        int32_t after;
        actions_texts report;
    };
    // Either an item in the stores or time left on the craft is enough. Missing time and missing
    // power have a text each, and a class without a cloak is refused silently.
    const cloak_case cases[] = {
        {"off, with an item", 0, 10, 1, 0, 0, 1, {"DVV87CTO"}},
        {"off, with time left", 0, 10, 0, 500, 0, 1, {"DVV87CTO"}},
        {"fading in stays fading in", 0, 10, 1, 0, 3, 3, {"DVV87CTO"}},
        {"already cloaked", 0, 10, 1, 0, 2, 2, {}},
        {"no cloak time", 0, 10, 0, 0, 0, 0, {"DVV97CCE"}},
        {"no power", 0, 0, 1, 0, 0, 0, {"MAINLOOP_NO_CLOAK_POWER"}},
        {"no cloak fitted", 1, 10, 1, 0, 0, 0, {}},
    };
    craft_slot& ship = flown(0);
    for (const cloak_case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        class_is(c.asset);
        record_.record->powerAllocation[actions_cloak_power] = c.power;
        // The item count and the time left are both set for each row, since a leftover of either
        // would let the row without time engage.
        record_.record->cargo[58] = static_cast<int16_t>(c.items);
        ship.cloak_time_ms = c.time_ms;
        ship.cloak = c.state;
        ship.cloak_engage();
        EXPECT_EQ(ship.cloak, c.after);
        EXPECT_EQ(comm_texts_asked(), c.report);
    }
}

TEST_F(CraftActionsTest, OnlyACloakedCommandCraftDisengages)
{
    craft_slot& ship = flown(0);
    ship.cloak = 2;
    ship.cloak_disengage();
    EXPECT_EQ(ship.cloak, 0) << "out of the cloak (no fade runs without a model)";
    EXPECT_EQ(comm_texts_asked(), actions_texts{"DVV87DTO"});

    // The fighter is cloaked just like the ship was, yet the call leaves its state alone.
    craft_slot& fighter = flown(actions_fighter_slot);
    fighter.cloak = 2;
    fighter.cloak_disengage();
    EXPECT_EQ(fighter.cloak, 2);
}

TEST_F(CraftActionsTest, EnginesStartOnlyWithPowerFuelAndARunningReactor)
{
    // The engine power belongs to the ship: the fighter starts with it at 0, while the command
    // craft is refused at 4, just under the minimum of 5.
    struct start_case {
        const char* what;
        int slot;
        int16_t power;
        int32_t fuel;
        uint8_t reactor;
        bool started;
        const char* sound;
    };
    const start_case cases[] = {
        {"command craft", 0, 10, 10000, 1, true, "CC_ENGINE_START.WAV"},
        {"command craft, engine power under 5", 0, 4, 10000, 1, false, nullptr},
        {"command craft, no fuel", 0, 10, 0, 1, false, nullptr},
        {"command craft, reactor off", 0, 10, 10000, 0, false, nullptr},
        {"fighter", actions_fighter_slot, 0, 10, 1, true, "FIGHTER_ENGINE_START.WAV"},
        {"fighter without fuel", actions_fighter_slot, 10, 0, 1, false, nullptr},
    };
    const test_support::SoundRecording sound({"CC_ENGINE_START.WAV", "FIGHTER_ENGINE_START.WAV"});
    for (const start_case& c : cases) {
        SCOPED_TRACE(c.what);
        sound.device().log.clear();
        // Turns on the engine and the reactor and fills the tank, so the row's own values have to
        // be written after it.
        craft_slot& craft = flown(c.slot);
        record_.record->powerAllocation[actions_engine_power] = c.power;
        record_.record->cargo[71] = 0;
        craft.engine_on = 0;
        craft.fuel = c.fuel;
        craft.reactor_on = c.reactor;
        // A marker outside 0 to 10: any level still at 0xFF was not touched, which is what a
        // refused start must show.
        std::memset(craft.display_levels, 0xFF, sizeof craft.display_levels);
        craft.engines_start();
        EXPECT_EQ(craft.engine_on, c.started ? 1 : 0);
        // A start scrambles the cockpit's display levels within 0..10.
        for (const auto& row : craft.display_levels) {
            for (const uint8_t level : row)
                EXPECT_TRUE(c.started ? level <= 10 : level == 0xFF) << int{level};
        }
        // Counts every sound first and the named one after it, so an extra or a wrong sound fails
        // too.
        EXPECT_EQ(sound.device().lines("play ").size(), c.sound != nullptr ? 1u : 0u);
        if (c.sound != nullptr) {
            EXPECT_EQ(sound.device().lines(std::string("play ") + c.sound).size(), 1u);
        }
    }
}

TEST_F(CraftActionsTest, TheShipsFuelStoresStandInForAnEmptyReserve)
{
    craft_slot& ship = flown(0);
    ship.engine_on = 0;
    ship.fuel = 0;
    // The craft's own tank is empty, so the three units in the ship's stores are what lets the
    // engines start.
    record_.record->cargo[71] = 3;
    ship.engines_start();
    EXPECT_EQ(ship.engine_on, 1);
}

TEST_F(CraftActionsTest, StoppingTheEnginesCutsTheThrottle)
{
    const test_support::SoundRecording sound({"CC_ENGINE_STOP.WAV"});
    craft_slot& ship = flown(0);
    ship.throttle = 150;
    ship.engines_stop();
    EXPECT_EQ(ship.engine_on, 0);
    EXPECT_EQ(ship.throttle, 0);
    EXPECT_EQ(sound.device().lines("play CC_ENGINE_STOP.WAV").size(), 1u);

    // With the engine already off the call returns without cutting the throttle, so the 150
    // survives.
    ship.throttle = 150;
    ship.engines_stop();
    EXPECT_EQ(ship.throttle, 150) << "already stopped";
}

TEST_F(CraftActionsTest, StoppingTheReactorBringsEverythingOnItDown)
{
    const test_support::SoundRecording sound({"CC_REACTOR_STOP.WAV"});
    craft_slot& ship = flown(0);
    record_.record->reactorOutput = 100;
    // Puts each dependent system into its active state first; a system already at rest would pass
    // the checks below without being shut down.
    ship.coll_flags = COLL_COUNTERMEASURES;
    ship.shield_setting = 500;
    ship.throttle = 100;
    ship.cloak = 2;
    dynamic* const load = live_target();
    ship.towing = load;
    load->towed_by = &ship;
    ship.reactor_stop();
    EXPECT_EQ(ship.coll_flags & COLL_COUNTERMEASURES, 0);
    EXPECT_EQ(ship.shield_setting, 0);
    EXPECT_EQ(ship.engine_on, 0);
    EXPECT_EQ(ship.throttle, 0);
    EXPECT_EQ(ship.towing, nullptr);
    EXPECT_EQ(ship.cloak, 0);
    EXPECT_EQ(ship.reactor_on, 0);
    EXPECT_EQ(record_.record->reactorOutput, 0);
    // The texts fix the order as well: the beam is released before the cloak drops. The shields go
    // from 500 to 0 without a report of their own.
    EXPECT_EQ(comm_texts_asked(), (actions_texts{"DVV88ITO", "DVV87DTO"}));
    EXPECT_EQ(sound.device().lines("play CC_REACTOR_STOP.WAV").size(), 1u);

    craft_slot& fighter = flown(actions_fighter_slot);
    fighter.reactor_stop();
    EXPECT_EQ(fighter.reactor_on, 1) << "a fighter's reactor is not switched";
    EXPECT_EQ(fighter.engine_on, 1);
}

TEST_F(CraftActionsTest, TheReactorStartsOnlyForADeployedCommandCraftWithFuel)
{
    struct reactor_case {
        const char* what;
        uint8_t deploy_state;
        int32_t fuel;
        bool started;
    };
    // Each refused row lacks one condition, and a refused start must leave the reactor output at 0
    // too.
    const reactor_case cases[] = {
        {"deployed with fuel", 1, 100, true},
        {"not deployed", 4, 100, false},
        {"no fuel", 1, 0, false},
    };
    craft_slot& ship = flown(0);
    for (const reactor_case& c : cases) {
        SCOPED_TRACE(c.what);
        ship.reactor_on = 0;
        record_.record->reactorOutput = 0;
        ship.deploy_state = c.deploy_state;
        ship.fuel = c.fuel;
        ship.reactor_start();
        EXPECT_EQ(ship.reactor_on, c.started ? 1 : 0);
        EXPECT_EQ(record_.record->reactorOutput, c.started ? 100 : 0);
    }
    // The last row left the reactor off, so the call returns true even with nothing running.
    EXPECT_TRUE(player_reactor_stop());
    EXPECT_EQ(ship.reactor_on, 0);
}

TEST_F(CraftActionsTest, ArmingReportsOnceAndDisarmingKeepsCombatCraftArmed)
{
    craft_slot& ship = flown(0);
    ship.weapons_armed = 0;
    ship.arm_weapons();
    // The second call finds the weapons armed already and must add no second report.
    ship.arm_weapons();
    EXPECT_EQ(ship.weapons_armed, 1);
    EXPECT_EQ(comm_texts_asked(), actions_texts{"DVV87MTO"});

    // The shuttle is the one craft here that really disarms. The fighter and the command craft
    // stay armed and instead lose the ship's designations, provided the player is in the command
    // craft.
    struct disarm_case {
        const char* what;
        int slot;
        bool player_in_command_craft;
        uint8_t armed_after;
        bool designations_reset;
    };
    const disarm_case cases[] = {
        {"a shuttle", actions_shuttle_slot, true, 0, false},
        {"a fighter", actions_fighter_slot, true, 1, true},
        {"the command craft", 0, true, 1, true},
        {"a fighter while the player flies another", actions_fighter_slot, false, 1, false},
    };
    for (const disarm_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each state its own index as a weapon, so a kept entry can be told from a cleared
        // one, which reads 255. Entry 0 is the selection and must survive; entry 8 stands for the
        // designations.
        for (int k = 0; k < mtd_states_command_craft; ++k)
            ship.mtd_states[k].weapon_slot = static_cast<uint8_t>(k);
        craft_slot& craft = craft_slots[c.slot];
        craft.weapons_armed = 1;
        player_craft = c.player_in_command_craft ? static_cast<dynamic*>(&ship) : &craft_slots[2];
        craft.disarm_weapons();
        EXPECT_EQ(craft.weapons_armed, c.armed_after);
        EXPECT_EQ(ship.mtd_states[0].weapon_slot, 0) << "the selection stays";
        EXPECT_EQ(ship.mtd_states[8].weapon_slot, c.designations_reset ? 255 : 8);
    }
}

// The throttle is percent times top speed times the float 0.01, which is slightly less than a
// hundredth, with the fraction cut off. At 100 percent of 300 that is about 299.99999, hence 299.
// Rounding the product to single precision would give 300, so it has to be kept in a wider type.
TEST_F(CraftActionsTest, ThrottlePresetsTakeTheSinglePrecisionHundredth)
{
    struct preset_case {
        int position;
        int32_t vmax;
        int32_t throttle;
    };
    const preset_case cases[] = {
        {8, 300, 299},   // 100 percent
        {5, 200, 99},    // 50 percent
        {0, 300, 2},     // 1 percent
        {6, 300, 200},   // 67 percent: 201 x 0.0099999998
        {9, 300, 0},
        {-1, 300, 77},   // outside the actions_texts: unchanged
        {10, 300, 77},
    };
    craft_slot& fighter = flown(actions_fighter_slot);
    for (const preset_case& c : cases) {
        SCOPED_TRACE(c.position);
        type_.vmax = c.vmax;
        // A marker that tells "unchanged" from position 9, which really sets 0.
        fighter.throttle = 77;
        set_throttle_preset(c.position);
        EXPECT_EQ(fighter.throttle, c.throttle);
    }
    EXPECT_TRUE(comm_texts_asked().empty()) << "a fighter's flight officer stays silent";
}

TEST_F(CraftActionsTest, TheCommandCraftsFlightOfficerReportsMovingAndStoppingAndEnginesStart)
{
    craft_slot& ship = flown(0);
    ship.throttle = 0;
    ship.engine_on = 0;
    set_throttle_preset(4);
    // With a top speed of 300 this is 35 percent: just under 105, cut to 104. The preset also
    // starts the engines, which were off.
    EXPECT_EQ(ship.throttle, 104);
    EXPECT_EQ(ship.engine_on, 1);
    set_throttle_preset(8);
    set_throttle_preset(9);
    EXPECT_EQ(ship.throttle, 0);
    // Three presets give two texts: leaving 0 is reported and so is returning to 0, but the change
    // from 104 to 299 in between is not.
    EXPECT_EQ(comm_texts_asked(), (actions_texts{"DVV81AFO", "DVV81BFO"}));
}

TEST_F(CraftActionsTest, EveryTowRequestWaitsFifteenMinutesLonger)
{
    flown(0);
    game_minute = 1000;
    // A fixed seed makes the random answers the same on each run. The count and the arrival minute
    // are expected whichever way they fall.
    game_srand(3);
    for (const int request : {1, 2, 3}) {
        // Without the reset the second request would merely repeat the first decision. The request
        // count is left alone, so the waits grow from 15 to 30 to 45 minutes.
        record_.record->towState = 0;
        tow_request();
        EXPECT_EQ(record_.record->towRequests, request);
        EXPECT_EQ(record_.record->towArrivalMinute, 1000 + 15 * request);
        EXPECT_NE(record_.record->towState, 0);
    }
    EXPECT_EQ(record_.record->towArrivalMinute, 1045) << "the third request of the game";
}

TEST_F(CraftActionsTest, ARandomBitDispatchesATowOrRefusesIt)
{
    flown(0);
    struct outcome {
        int16_t state;
        actions_texts report;
    };
    const outcome dispatched{1, {"MAINLOOP_TOW_REQUEST", "MAINLOOP_TOW_DISPATCH"}};
    const outcome refused{2, {"MAINLOOP_TOW_REQUEST", "MAINLOOP_TOW_NONE1", "MAINLOOP_TOW_NONE2"}};
    for (unsigned seed = 0; seed < 4; ++seed) {
        SCOPED_TRACE(seed);
        game_srand(seed);
        // Looks ahead at the first number of this seed; seeding again makes tow_request draw the
        // same one. This holds only while the deciding bit is the first number tow_request draws.
        // An odd number refuses the tow, an even one dispatches it.
        const bool bit = (game_rand() & 1) != 0;
        game_srand(seed);
        clear_recorded_calls();
        record_.record->towState = 0;
        tow_request();
        const outcome& expected = bit ? refused : dispatched;
        EXPECT_EQ(record_.record->towState, expected.state);
        EXPECT_EQ(comm_texts_asked(), expected.report);
    }
}

TEST_F(CraftActionsTest, ATowAlreadyDecidedOnlyRepeatsItsState)
{
    struct pending_case {
        int16_t state;
        actions_texts report;
    };
    const pending_case cases[] = {
        {1, {"MAINLOOP_TOW_IN_TRANSIT"}},
        {2, {"MAINLOOP_TOW_BUSY1", "MAINLOOP_TOW_BUSY2", "MAINLOOP_TOW_BUSY3"}},
    };
    flown(0);
    for (const pending_case& c : cases) {
        SCOPED_TRACE(c.state);
        clear_recorded_calls();
        record_.record->towState = c.state;
        // Recognisable values that a repeated request must leave alone, since it neither counts
        // nor sets a new arrival time.
        record_.record->towRequests = 1;
        record_.record->towArrivalMinute = 1234;
        tow_request();
        EXPECT_EQ(comm_texts_asked(), c.report);
        EXPECT_EQ(record_.record->towState, c.state);
        EXPECT_EQ(record_.record->towRequests, 1);
        EXPECT_EQ(record_.record->towArrivalMinute, 1234);
    }

    // State 0 would normally allow a new request, so it is the change to a fighter that stops this
    // one.
    record_.record->towState = 0;
    flown(actions_fighter_slot);
    tow_request();
    EXPECT_EQ(record_.record->towRequests, 1) << "only the command craft calls for a tow";
}

// The jump of the player's craft toward its target in Sol, 400 km away.
class PlayerJumpTest : public jump_test::JumpTest {
protected:
    // The base fixture comes first, because the region and the object types used below are its
    // work. The recorded calls are cleared last, so that placing the crew leaves no texts.
    void SetUp() override
    {
        JumpTest::SetUp();
        record_.record->cargo[71] = 100;
        // A ready jump drive: the device with the flight officer and the navigator on station.
        record_.record->cargo[441] = 1;
        record_.place<FLIGHT_OFFICER_CLASS>(2, 2, ASSIGN_ON_STATION, -1);
        record_.place<NAVIGATIONS_OFFICER_CLASS>(4, 4, ASSIGN_ON_STATION, -1);
        // Whole craft records, as a new game makes them: the craft's engines run on them.
        for (int n = 0; n < craft_records_per_kind; ++n) {
            record_.record->fighters[n].init(n);
            record_.record->vehicles[n].init(n);
        }
        object_types[jump_test::JUMPER].jump_time = 8000;
        // Distances are in metres: 400000 is the 400 km of the normal goal, and the refusal table
        // later moves it to 100000.
        goal_ = make(sol_, {400000.0, 0.0, 0.0}, 10.0f, jump_test::BODY);
        clear_recorded_calls();
    }

    // The slot's craft in Sol at the origin, its engines running, aiming at the goal.
    craft_slot& jumper(int slot)
    {
        // Recharge, tow link and weapon states are not touched here, so a test that needs certain
        // values sets them itself.
        craft_slot& craft = craft_slots[slot];
        craft.objdef_index = jump_test::JUMPER;
        craft.objdef = &object_types[jump_test::JUMPER];
        craft.flags = DYN_FLAG_LIVE;
        craft.status = STATUS_ACTIVE;
        craft.region = sol_;
        craft.nav_region = -1;
        craft.radius = 10.0f;
        frame3d_identity(craft.orient);
        craft.reactor_on = 1;
        craft.engine_on = 1;
        // Aims at the goal on each call, so a test that wants no target has to clear it
        // afterwards.
        actions_aim(craft, goal_);
        player_craft = &craft;
        return craft;
    }

    actions_record record_;
    dynamic* goal_ = nullptr;
};

TEST_F(PlayerJumpTest, AFullDriveJumpsForTheTypesTimeAndTheCrewCallsIt)
{
    craft_slot& ship = jumper(0);
    // Some chosen weapon, so that the 255 below shows the jump cleared the selection.
    ship.mtd_states[0].weapon_slot = 3;
    player_hyperjump();
    ASSERT_NE(ship.anomaly, nullptr);
    EXPECT_EQ(ship.anomaly->duration, 8000);
    EXPECT_EQ(ship.mtd_states[0].weapon_slot, 255);
    // The stores started at 100, so this jump costs 10.
    EXPECT_EQ(record_.record->cargo[71], 90) << "the jump's fuel is paid";
    EXPECT_EQ(comm_texts_asked(), (actions_texts{"DVV81HFO", "DVV82ENO", "DVV81GFO", "DVV81DFO"}));
}

TEST_F(PlayerJumpTest, TheCommandCraftsRefusalsNameTheDriveOrTheJump)
{
    // Each row breaks one condition of a jump that would otherwise succeed. The first two concern
    // the drive and share one text; the tow, the missing target and the short distance share the
    // other.
    struct refusal_case {
        const char* what;
        int32_t recharge;
        int16_t engine_power;
        bool towed;
        double goal_x;
        bool with_target;
        const char* report;
    };
    const refusal_case cases[] = {
        {"the drive recharges", 500, 10, false, 400000.0, true, "DVV81FFO"},
        {"engine power under 5 leaves the drive at level 0", 0, 4, false, 400000.0, true, "DVV81FFO"},
        {"held by a tow", 0, 10, true, 400000.0, true, "DVV81IFO"},
        {"no target", 0, 10, false, 400000.0, false, "DVV81IFO"},
        {"a goal too close to be worth it", 0, 10, false, 100000.0, true, "DVV81IFO"},
    };
    // Stands outside the loop and is linked from both ends for the tow row. The slot's pointer to
    // it is cleared after each row, because the slot outlives this local object.
    dynamic tower;
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        craft_slot& ship = jumper(0);
        ship.jump_recharge = c.recharge;
        record_.record->powerAllocation[0] = c.engine_power;
        ship.towed_by = c.towed ? &tower : nullptr;
        tower.towing = c.towed ? &ship : nullptr;
        // The goal is one object shared by the rows, so its distance is set again each time.
        goal_->pos = {c.goal_x, 0.0, 0.0};
        if (!c.with_target)
            actions_aim(ship, nullptr);
        player_hyperjump();
        EXPECT_EQ(ship.anomaly, nullptr);
        EXPECT_EQ(comm_texts_asked(), actions_texts{c.report});
        // A refused jump must not take fuel from the stores.
        EXPECT_EQ(record_.record->cargo[71], 100);
        record_.record->powerAllocation[0] = 10;
        ship.towed_by = nullptr;
    }
}

TEST_F(PlayerJumpTest, FightersHearTheirJumpAndTheirRefusalsAndGroundVehiclesCannotJump)
{
    const test_support::SoundRecording sound;
    craft_slot& fighter = jumper(1);
    // A recharging drive adds a second voice to the refusal. The missing target further down gives
    // the first voice alone, with the same text.
    fighter.jump_recharge = 500;
    player_hyperjump();
    EXPECT_EQ(sound.voices(), (actions_texts{"DVV15.WAV", "DVV22.WAV"}));
    EXPECT_EQ(comm_texts_asked(), actions_texts{"MAINLOOP_CANNOT_JUMP"});

    // Voices and texts are recorded separately, so both are cleared between the steps.
    voice_queue.clear();
    clear_recorded_calls();
    fighter.jump_recharge = 0;
    actions_aim(fighter, nullptr);
    player_hyperjump();
    EXPECT_EQ(sound.voices(), actions_texts{"DVV15.WAV"});
    EXPECT_EQ(comm_texts_asked(), actions_texts{"MAINLOOP_CANNOT_JUMP"});

    voice_queue.clear();
    clear_recorded_calls();
    actions_aim(fighter, goal_);
    player_hyperjump();
    ASSERT_NE(fighter.anomaly, nullptr);
    EXPECT_EQ(sound.voices(), actions_texts{"DVV25.WAV"});
    EXPECT_TRUE(comm_texts_asked().empty());
    // The command craft paid 10 units for the same jump.
    EXPECT_EQ(record_.record->cargo[71], 100) << "a fighter's jump costs no stores";

    voice_queue.clear();
    clear_recorded_calls();
    // Slot 33 is a ground vehicle's. It gets the same type, goal and running engines as the craft
    // that did jump, so the kind of slot is what refuses it, and no voice is heard.
    craft_slot& vehicle = jumper(33);
    player_hyperjump();
    EXPECT_EQ(vehicle.anomaly, nullptr);
    EXPECT_TRUE(sound.voices().empty());
    EXPECT_EQ(comm_texts_asked(), actions_texts{"MAINLOOP_CANNOT_JUMP"});
}

}  // namespace
