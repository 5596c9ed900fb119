// The capital ship's probes: launch, the sensor bonus they give a region, their reports and their
// reset at restart.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "objects/craft_slots.h"
#include "objects/status_text.h"
#include "region_fixture.h"
#include "ship/gamer.h"
#include "support/comm_keys.h"
#include "support/script_probe.h"
#include "world/anomalies.h"
#include "world/probes.h"

namespace region_test {
namespace {

// Gives each test a player record and a capital ship in craft slot 0, deployed in Sol. The tests
// change the slot table and the record directly and then call the probe functions, which find both
// through globals.
class ProbeTest : public RegionFixture {
protected:
    void SetUp() override
    {
        // The base builds the regions and the craft slots, so it has to run before sol_ and slot 0
        // are used here.
        RegionFixture::SetUp();
        record_ = std::make_unique<GAMER_CLASS>();
        gamer = record_.get();
        ship().region = sol_;
        ship().deploy_state = 1;
        // Whatever the setup itself recorded is dropped, so the tests can count calls from zero.
        clear_recorded_calls();
    }

    void TearDown() override
    {
        // The globals outlive the test while the record dies with it, so they are cleared before
        // record_ is destroyed.
        gamer = nullptr;
        player_craft = nullptr;
        clear_recorded_calls();
        RegionFixture::TearDown();
    }

    static craft_slot& ship() { return craft_slots[0]; }

    // A probe of the item out in the region, in slot `launcher`.
    probe_slot& probe_out(int launcher, region* where, int32_t item = 196, int32_t state = 3)
    {
        // The detached mark is left as it was, so a test that needs it sets it on the returned
        // entry. The object is owned by its region's list, and reusing a launcher only replaces
        // the slot's pointer.
        probe_slot& entry = ship().probe_slots[launcher];
        entry.object = spawn(where, type_probe);
        entry.item = item;
        entry.state = state;
        entry.launcher = launcher;
        return entry;
    }

    // Owns the record that gamer points to. It stays reachable when a test sets gamer to null.
    std::unique_ptr<GAMER_CLASS> record_;
};

// Each probe of item 196 adds 100, whether its state is 2 or 3, so the two give 100 + 100 = 200.
// The sum is kept on the region and is not recounted at each call.
TEST_F(ProbeTest, TwoLongRangeProbesGive200UntilAnObjectEnters)
{
    probe_out(0, sol_);
    probe_slot& second = probe_out(4, sol_, 196, 2);
    EXPECT_EQ(sol_->probe_coverage_bonus(), 200);
    EXPECT_EQ(vega_->probe_coverage_bonus(), 0);

    // Detaching changes only the slot, which the kept sum does not notice. The rock entering Sol
    // makes the region count again, and then only launcher 0 adds its 100.
    second.detached = 1;
    EXPECT_EQ(sol_->probe_coverage_bonus(), 200) << "kept until the region's objects change";
    spawn(sol_, type_rock);
    EXPECT_EQ(sol_->probe_coverage_bonus(), 100);
}

// Bonus and report are checked together because they can differ: a working probe with item 9999
// adds nothing to the sensors yet still reports. Of the deploy states tried, 0, 1, 2 and 5, only 1
// lets the probes count.
TEST_F(ProbeTest, OnlyWorkingProbesOfADeployedShipCount)
{
    struct coverage_case {
        const char* name;
        int32_t item;
        int32_t state;
        int32_t detached;
        bool in_sol;
        uint8_t deploy_state;
        int bonus;
        bool reported;
    };
    const std::vector<coverage_case> cases{
        {"medium range travelling", 197, 2, 0, true, 1, 75, true},
        {"short range on station", 198, 3, 0, true, 1, 50, true},
        {"no probe item", 9999, 3, 0, true, 1, 0, true},
        {"detached", 196, 3, 1, true, 1, 0, false},
        {"ready, not launched", 196, 1, 0, true, 1, 0, false},
        {"in another region", 196, 3, 0, false, 1, 0, false},
        {"ship stowed", 196, 3, 0, true, 0, 0, false},
        {"ship's fighter lost", 196, 3, 0, true, 2, 0, false},
        {"ship defected", 196, 3, 0, true, 5, 0, false},
    };
    std::strcpy(status_text, "Raider has entered Sol");
    for (const coverage_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Launcher 7 serves every case, so the probes of earlier cases stay in their regions but
        // are no longer held by a slot.
        probe_slot& entry = probe_out(7, c.in_sol ? sol_ : vega_, c.item, c.state);
        entry.detached = c.detached;
        ship().deploy_state = c.deploy_state;
        // Zero makes the next call count afresh. Without it a sum from an earlier case could
        // remain when the new probe is spawned in Vega, since Sol's objects do not change then.
        sol_->probe_coverage = 0;
        clear_recorded_calls();
        EXPECT_EQ(sol_->probe_coverage_bonus(), c.bonus);
        probe_report_region(5, sol_);
        const std::vector<std::string> reported =
            c.reported ? std::vector<std::string>{status_text} : std::vector<std::string>{};
        // The report passes on status_text as it stands, so the expected list is that one text or
        // nothing.
        EXPECT_EQ(test_support::comm_texts_asked(), reported);
    }
}

// Both probes in Sol could report the event, but the first message settles it. The later event in
// Vega, where no probe is, must leave the count at one.
TEST_F(ProbeTest, OneReportPerEventWhateverTheNumberOfProbes)
{
    probe_out(2, sol_);
    probe_out(5, sol_);
    std::strcpy(status_text, "Raider has left Sol");
    probe_report_region(4, sol_);
    ASSERT_EQ(test_support::comm_texts_asked().size(), 1u);
    EXPECT_EQ(recorded_calls[0].amount, 0) << "the ship computer speaks";
    probe_report_region(4, vega_);
    EXPECT_EQ(test_support::comm_texts_asked().size(), 1u);
}

// The launch reads what to send from the player's record and writes the outcome in two places: the
// ship's slot gets the object, state and launch minute, and the record's launcher state goes from
// 6 to 10.
TEST_F(ProbeTest, LaunchSendsTheLoadedProbeOnPatrol)
{
    gamer->clock = 4321;
    gamer->probeLoad[3] = 197;
    gamer->probeState[3] = 6;
    // Probes leave from the ship's pod point.
    objdef& ship_type = object_types[type_carrier];
    ship_type.pod_tags = new tag_vector[1]{{{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}}};
    ship_type.pod_count = 1;
    ship().objdef = &ship_type;
    dynamic* const probe = probe_launch(3);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->objdef_index, type_probe);
    EXPECT_EQ(probe->region, sol_);
    EXPECT_EQ(probe->order, ORDER_PATROL);
    EXPECT_EQ(probe->target, nullptr);
    const probe_slot& entry = ship().probe_slots[3];
    EXPECT_EQ(entry.object, probe);
    EXPECT_EQ(entry.state, PROBE_TRAVELLING);
    EXPECT_EQ(entry.launcher, 3);
    EXPECT_EQ(entry.detached, 0);
    // The minute is copied from the record's clock, set to 4321 above.
    EXPECT_EQ(entry.launch_minute, 4321);
    EXPECT_EQ(gamer->probeState[3], 10);
    EXPECT_EQ(test_support::comm_texts_asked(), std::vector<std::string>{"DVV82JNO"});
    EXPECT_EQ(find_recorded("comm_message")->amount, 4) << "the navigation officer reports";
}

// Each row spoils one condition of a launch that would otherwise go ahead. The launchers run from
// 0 to 9, so 10 and -1 lie just outside both ends.
TEST_F(ProbeTest, LaunchIsRefusedSilentlyWithoutAProbeToSend)
{
    anomaly rift{};
    struct refusal_case {
        const char* name;
        int launcher;
        int16_t load;
        bool in_hyperspace;
        bool with_record;
    };
    const std::vector<refusal_case> cases{
        {"launcher empty", 1, 9999, false, true},
        {"not a probe", 1, 257, false, true},
        {"in hyperspace", 1, 196, true, true},
        {"no such launcher", 10, 196, false, true},
        {"negative launcher", -1, 196, false, true},
        {"no player record", 1, 196, false, false},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        gamer = c.with_record ? record_.get() : nullptr;
        // The record is filled through record_, as gamer is null in the last row. Launcher 1 is
        // loaded even in the out-of-range rows, which shows that a bad number does not touch a
        // neighbouring launcher.
        record_->probeLoad[1] = c.load;
        record_->probeState[1] = 6;
        ship().anomaly = c.in_hyperspace ? &rift : nullptr;
        EXPECT_EQ(probe_launch(c.launcher), nullptr);
        EXPECT_EQ(ship().probe_slots[1].object, nullptr);
        EXPECT_EQ(record_->probeState[1], 6);
        EXPECT_TRUE(test_support::comm_texts_asked().empty());
    }
    // The anomaly is a local of this test, so the ship must not keep a pointer to it.
    ship().anomaly = nullptr;
    gamer = record_.get();
}

// State and load of each launcher together decide its fate. Only state 10 with a real item keeps
// its probe; the other probes that are out are destroyed, and launchers not in state 10 get their
// slot rebuilt from the load.
TEST_F(ProbeTest, RestartKeepsLaunchedProbesAndRebuildsTheOtherSlots)
{
    player_craft = &ship();
    struct launcher_setup {
        int16_t state;
        int16_t load;
        bool out;
    };
    // 0: launched and loaded, 1: launched but emptied, 2: loaded with a probe still out,
    // 3: empty, 4: emptied with a probe still out.
    const launcher_setup setups[] = {{10, 196, true}, {10, 9999, true}, {6, 197, true}, {9, 9999, false},
                                     {6, 9999, true}};
    dynamic* probes[5] = {};
    test_support::ScriptProbe watch;
    for (int n = 0; n < 5; ++n) {
        gamer->probeState[n] = setups[n].state;
        gamer->probeLoad[n] = setups[n].load;
        if (setups[n].out) {
            probes[n] = probe_out(n, sol_, 196, 3).object;
            watch.watch(*probes[n], {test_support::probe_destroyed()});
        }
    }
    // The remaining launchers are loaded with no probe out, so they must come back ready without
    // anything being destroyed.
    for (int n = 5; n < 10; ++n) {
        gamer->probeState[n] = 6;
        gamer->probeLoad[n] = 198;
    }
    // The log is opened after the probes are spawned, so it holds only what the reset writes.
    test_support::CapturedDebugLog log(1);

    probes_reset();

    // Detached probes are destroyed for good, each once.
    // Each is named by its range and launcher.
    const auto detached = [](int launcher) {
        const std::string name = "LR PROBE.3D " + std::to_string(launcher);
        return name + " destroyed by Probe Detachment\n" + name + " exploded\n";
    };
    // The log names count launchers from one, so 2, 3 and 5 are the probes of launchers 1, 2 and
    // 4. Launcher 2 is now loaded with 197, but its name still says LR, because the probe that was
    // out was a 196.
    EXPECT_EQ(test_support::without_script_lines(log.text()),
              "probe 0 status is 10\nprobe 0 itm is 196\n" + detached(2) + detached(3) + detached(5));
    const probe_slot* const slots = ship().probe_slots;
    EXPECT_EQ(slots[0].object, probes[0]);
    EXPECT_EQ(slots[0].state, 3);
    EXPECT_EQ(watch.runs(*probes[0]), test_support::probe_runs::none);
    EXPECT_EQ(slots[1].object, probes[1]) << "the slot stays with its launcher";
    for (const int n : {1, 2, 4})
        EXPECT_EQ(watch.runs(*probes[n]), test_support::probe_runs::once) << "destroyed once, launcher " << n;
    struct rebuilt {
        int launcher;
        int32_t item;
        int32_t state;
    };
    // The item comes from the load. With state 6 the load also decides the slot's state: 197 and
    // 198 give a ready probe, while 9999 gives none.
    for (const rebuilt& r : {rebuilt{2, 197, PROBE_READY}, rebuilt{3, 9999, PROBE_NONE}, rebuilt{4, 9999, PROBE_NONE},
                             rebuilt{5, 198, PROBE_READY}, rebuilt{9, 198, PROBE_READY}}) {
        SCOPED_TRACE(r.launcher);
        EXPECT_EQ(slots[r.launcher].object, nullptr);
        EXPECT_EQ(slots[r.launcher].launcher, r.launcher);
        EXPECT_EQ(slots[r.launcher].item, r.item);
        EXPECT_EQ(slots[r.launcher].state, r.state);
    }
}

// State 6 with load 9999 would destroy the probe and empty the slot, as for launcher 4 in the test
// above. The untouched slot therefore shows that the reset stopped early, once for each missing
// pointer.
TEST_F(ProbeTest, RestartWithoutPlayerOrCraftLeavesTheSlots)
{
    probe_slot& entry = probe_out(2, sol_);
    dynamic* const probe = entry.object;
    gamer->probeState[2] = 6;
    gamer->probeLoad[2] = 9999;
    probes_reset();
    EXPECT_EQ(recorded_call_count, 0) << "no player craft";
    player_craft = &ship();
    gamer = nullptr;
    probes_reset();
    EXPECT_EQ(recorded_call_count, 0) << "no player record";
    EXPECT_EQ(entry.object, probe);
    EXPECT_EQ(entry.state, 3);
}

// Needs no world, because range and bonus follow from the slot's item alone. Item 195, just below
// the probe items, and 9999 both give zero.
TEST(ProbeSlotTest, TypesGiveRangeAndSensorBonus)
{
    struct type_case {
        int32_t item;
        int range;
        int bonus;
    };
    for (const type_case& c : {type_case{196, 8, 100}, type_case{197, 6, 75}, type_case{198, 4, 50},
                               type_case{9999, 0, 0}, type_case{195, 0, 0}}) {
        probe_slot entry;
        entry.item = c.item;
        EXPECT_EQ(entry.range(), c.range) << c.item;
        EXPECT_EQ(entry.sensor_bonus(), c.bonus) << c.item;
    }
}

}  // namespace
}  // namespace region_test
