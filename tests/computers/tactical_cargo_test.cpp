// The TACTICAL loadout's mounts and cargo on a carrier with small bays, a shuttle and a vehicle:
// what a mount takes and gives back, what unloading a craft's goods reports, and the load a
// shuttle needs to carry its first vehicle.
#include "computers/tactical_cargo_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/item_defs.h"
#include "tactical_carrier.h"

namespace {

// These are indexes into the item table and equally into every cargo array, so one number gives
// both an item's size and its count.
constexpr int cargo_probe = 196;
constexpr int cargo_crate = 20;
constexpr int cargo_vehicle_unit = 98;

// Cargo bay 1 takes 50 load units: five crates.
class TacticalCargoTest : public tactical_test::CarrierTest {
protected:
    TacticalCargoTest()
        : CarrierTest({.cargo = 100, .weapons = 100, .shuttles = 2, .vehicles = 2, .shuttle_cargo = 1000, .vehicle_cargo = 100})
    {
        // The base class gave every item a size of 1. A crate now takes 10 and a vehicle unit 200,
        // while the probe keeps its 1.
        items_[cargo_crate].component_display = 10;
        items_[cargo_vehicle_unit].component_display = 200;
        // Every launcher starts empty, so the first probe loaded goes to launcher 0.
        std::fill(std::begin(record().probeLoad), std::end(record().probeLoad), int16_t{no_item});
        // Needed again because the base constructor worked out the bays with the old item sizes.
        record().recomputeBays();
    }
};

TEST_F(TacticalCargoTest, ALaunchedProbeStaysOnItsLauncher)
{
    GAMER_CLASS& record = *kit_.record;
    record.cargo[cargo_probe] = 1;
    record.recomputeBays();
    // A null result means that the order was not refused; otherwise the result is the key of the
    // message to show.
    ASSERT_EQ(load_mount(0, 1, cargo_probe), nullptr);
    EXPECT_EQ(record.probeLoad[0], cargo_probe);
    EXPECT_EQ(record.probeState[0], 6);
    EXPECT_EQ(record.cargo[cargo_probe], 0);
    // State 6 is a probe sitting on its launcher and 10 a launched one. Unloading the launched
    // probe gives no message but moves nothing either.
    record.probeState[0] = 10;
    EXPECT_EQ(unload_mount(0, 1, cargo_probe), nullptr);
    EXPECT_EQ(record.probeLoad[0], cargo_probe) << "a launched probe cannot be unloaded";
    EXPECT_EQ(record.probeState[0], 10);
    EXPECT_EQ(record.cargo[cargo_probe], 0);
    record.probeState[0] = 6;
    ASSERT_EQ(unload_mount(0, 1, cargo_probe), nullptr);
    EXPECT_EQ(record.probeLoad[0], no_item);
    EXPECT_EQ(record.cargo[cargo_probe], 1);
    // The only probe is already back in the hold, so there is no loaded one left to take off.
    EXPECT_STREQ(unload_mount(0, 1, cargo_probe), "TRADCOM_MSG1");
    // The hold still has one probe, so the refusal can only come from the launchers being full.
    std::fill(std::begin(record.probeLoad), std::end(record.probeLoad), int16_t{cargo_probe});
    EXPECT_STREQ(load_mount(0, 1, cargo_probe), "TRADCOM_MSG2") << "every launcher taken";
}

TEST_F(TacticalCargoTest, UnloadingAllReportsNothingHeldWhatStayedOrThatAllMoved)
{
    struct Case {
        const char* what;
        int in_vehicle;
        const char* message;
        int left;
    };
    // Three crates need 30 of the bay's 50 and all move. Seven need 70, so five move and two stay
    // behind.
    const Case cases[] = {
        {"an empty vehicle", 0, "TRADCOM_MSG3", 0},
        {"three crates: all fit", 3, "TRADCOM_MSG5", 0},
        {"seven crates: five fit", 7, "TRADCOM_MSG4", 2},
    };
    GAMER_CLASS& record = *kit_.record;
    for (const Case& c : cases) {
        // The crates moved by the case before are removed and the bays worked out again, so each
        // case starts with all 50 free.
        record.cargo[cargo_crate] = 0;
        record.recomputeBays();
        record.vehicles[0].cargo[cargo_crate] = static_cast<int16_t>(c.in_vehicle);
        // Kind 3 is the ground vehicles and 0 the first of them.
        EXPECT_STREQ(unload_all_goods(3, 0), c.message) << c.what;
        EXPECT_EQ(record.vehicles[0].cargo[cargo_crate], c.left) << c.what;
        // No crate may be lost or made: what left the vehicle must be in the hold.
        EXPECT_EQ(record.cargo[cargo_crate], c.in_vehicle - c.left) << c.what;
    }
}

TEST_F(TacticalCargoTest, AUnitGoesIntoACraftOnlyWhileItsFreeLoadTakesOnePack)
{
    GAMER_CLASS& record = *kit_.record;
    record.cargo[cargo_crate] = 2;
    record.recomputeBays();
    record.vehicles[1].cargo[cargo_crate] = 9;  // 90 of its 100
    // The tenth crate brings the load from 90 to exactly 100, which is allowed; an eleventh would
    // need 110.
    ASSERT_EQ(load_unit(3, 1, cargo_crate), nullptr);
    EXPECT_EQ(record.vehicles[1].cargo[cargo_crate], 10);
    EXPECT_STREQ(load_unit(3, 1, cargo_crate), "TRADCOM_MSG6");
    // Only the accepted crate left the hold: 2 - 1 = 1, so the refused order took nothing.
    EXPECT_EQ(record.cargo[cargo_crate], 1);
}

TEST_F(TacticalCargoTest, TheFirstCarriedVehicleNeedsRoomAReplacementDoesNot)
{
    GAMER_CLASS& record = *kit_.record;
    record.shuttles[0].cargo[cargo_crate] = 30;  // 300 of the shuttle's 1000: 700 free
    EXPECT_STREQ(carry_vehicle(0, 0), "TRADCOM_MSG2");
    EXPECT_EQ(record.shuttles[0].vehicle, carried_none);
    // Twenty crates take 200 and leave 800 free, which is enough, where 700 was not.
    record.shuttles[0].cargo[cargo_crate] = 20;
    ASSERT_EQ(carry_vehicle(0, 0), nullptr);
    EXPECT_EQ(record.shuttles[0].vehicle, 0);
    // Ninety crates leave just 100 free, far below what the first vehicle needed, but the shuttle
    // already carries one.
    record.shuttles[0].cargo[cargo_crate] = 90;
    ASSERT_EQ(carry_vehicle(0, 1), nullptr) << "a replacement needs no free load";
    EXPECT_EQ(record.shuttles[0].vehicle, 1);
    // A vehicle rides in one shuttle at a time, so giving it to shuttle 1 must also clear it from
    // shuttle 0.
    ASSERT_EQ(carry_vehicle(1, 1), nullptr) << "taken from the shuttle that carried it";
    EXPECT_EQ(record.shuttles[0].vehicle, carried_none);
    EXPECT_EQ(record.shuttles[1].vehicle, 1);
}

TEST_F(TacticalCargoTest, ADroneNeedsTheSameLoadAsAVehicleAndMovesFromTheShuttleThatCarriedIt)
{
    GAMER_CLASS& record = *kit_.record;
    record.shuttles[0].cargo[cargo_crate] = 30;
    EXPECT_STREQ(carry_drone(0, 0), "TRADCOM_MSG2");
    // The shuttle keeps the index of its drone in team, with carried_none when it has none.
    EXPECT_EQ(record.shuttles[0].team, carried_none);
    record.shuttles[0].cargo[cargo_crate] = 20;
    ASSERT_EQ(carry_drone(0, 0), nullptr);
    EXPECT_EQ(record.shuttles[0].team, 0);
    ASSERT_EQ(carry_drone(1, 0), nullptr);
    EXPECT_EQ(record.shuttles[0].team, carried_none);
    EXPECT_EQ(record.shuttles[1].team, 0);
}

TEST_F(TacticalCargoTest, AShuttleNoLongerCarriesADestroyedVehicleOrDrone)
{
    struct Case {
        const char* what;
        int16_t vehicle_state;
        int16_t drone_state;
        uint8_t vehicle;
        uint8_t drone;
    };
    // State 6 is ready and 3 destroyed. An expected 1 is the index of the craft still carried, not
    // a yes or no.
    const Case cases[] = {
        {"both ready", 6, 6, 1, 1},
        {"the vehicle destroyed", 3, 6, carried_none, 1},
        {"the drone destroyed", 6, 3, 1, carried_none},
    };
    GAMER_CLASS& record = *kit_.record;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case, because the call under test clears the entry of whatever was
        // destroyed.
        record.shuttles[0].vehicle = 1;
        record.shuttles[0].team = 1;
        record.vehicles[1].state = c.vehicle_state;
        record.teams[1].state = c.drone_state;
        drop_destroyed_carried(0);
        EXPECT_EQ(record.shuttles[0].vehicle, c.vehicle);
        EXPECT_EQ(record.shuttles[0].team, c.drone);
    }
}

}  // namespace
