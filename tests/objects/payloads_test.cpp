// A shuttle delivering and collecting its drone and ground vehicle: what the ship computer says
// in each case, and what changes in the player record and the craft slots.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "ship/comm_messages.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "support/asset_classes.h"
#include "support/object_kit.h"

namespace {

// Slot 17 goes with entry shuttles[0] of the player record: the tests put the payload into
// shuttles[0] and call the deliver and collect methods on this slot.
constexpr int payloads_shuttle_slot = 17;  // SC-1
// Vehicle i of the record sits in slot 33 + i, so vehicles[1] is slot 34 and vehicles[5] is slot
// 38. The indices count from 0, while the spoken numbers count from 1.
constexpr int payloads_first_vehicle_slot = 33;

// The kit has no drone type: no drone object can be launched.
class PayloadsTest : public testing::Test {
protected:
    // Leaves SC-1 standing on the ground in Vega, with freshly initialised craft entries in the
    // record. Each test then changes the fields its own case is about.
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        kit_.classes({class_of("OBJECT", 0, {}), class_of("ROVER", 2, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("SHUTTLE.3D", OBJTYPE_SHUTTLE),
                    object_type("ATV.3D", 18)});
        kit_.regions({"Sol", "Vega"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        vega_ = kit_.region_named("Vega");
        // Vega is given a surface and Sol is not, so the cases use Sol as their place in space.
        vega_->surface_kind = 7;
        record_ = std::make_unique<GAMER_CLASS>();
        // The ship carries two ground vehicles of the class ROVER.
        test_support::command_first_asset_class(
            *record_, "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                      "    CRAFTS { gv, alliance, ATV.3D, 0, 2 }\n}\n"
                      "CLASS\n{\n    ASSET { gv, alliance, ROVER, ATV.3D, 0 }\n}\n");
        for (int i = 0; i < craft_records_per_kind; ++i) {
            record_->shuttles[i].init(i);
            record_->vehicles[i].init(i);
            record_->teams[i].init();
        }
        // The global only borrows the record. record_ keeps ownership, so TearDown has to clear
        // gamer before the fixture is destroyed and the record goes with it.
        gamer = record_.get();
        // The command craft is in play: its vehicles are of the class its list gives them.
        craft_slots[0].deploy_state = 1;
        shuttle_ = &craft_slots[payloads_shuttle_slot];
        shuttle_->region = vega_;
        shuttle_->on_ground = 1;
        // Calls recorded while setting up must not pass for something the test made the ship
        // computer say.
        clear_recorded_calls();
    }

    void TearDown() override
    {
        comm_messages_flush();
        gamer = nullptr;
        asset_manager.parse("");
        // The craft slots are global and outlive the fixture. Slot 34 is the vehicle the delivery
        // test launches, so it has to leave its region and give up its parts here.
        craft_slot& vehicle = craft_slots[payloads_first_vehicle_slot + 1];
        if (vehicle.region != nullptr)
            vehicle.region->remove_object(&vehicle, false);
        vehicle.free_parts(false);
        // These are plain pointers to drones that the next loop releases, so they are cleared
        // first and never dangle.
        for (dynamic*& unit : craft_slots[0].atv_units)
            unit = nullptr;
        for (dynamic* drone : drones_) {
            drone->free_parts(false);
            dynamic_release(drone);
        }
    }

    // What the ship computer said last; "" when nothing.
    static std::string said()
    {
        const recorded_call* last = nullptr;
        // Both bounds are needed: the count may be larger than the array, and entries past its
        // capacity must not be read. The scan runs on after a match, so the latest message wins
        // and a test can check two messages in a row without clearing.
        for (int i = 0; i < recorded_call_count && i < recorded_call_capacity; ++i) {
            if (std::string(recorded_calls[i].what) == "comm_message")
                last = &recorded_calls[i];
        }
        if (last == nullptr)
            return "";
        EXPECT_EQ(last->amount, 0) << "the ship computer speaks";
        return last->reason;
    }

    // Drone n out of the shuttle, standing in the region.
    dynamic* deployed_drone(int n, ::region* where)
    {
        // The same n picks the object pointer and the team entry, because collecting looks at
        // both. A test that wants another state must write it after this call, which sets
        // CRAFT_DEPLOYED.
        dynamic* const drone = dynamic_allocate();
        drone->place(where, 2, nullptr);
        drone->status = STATUS_ACTIVE;
        craft_slots[0].atv_units[n] = drone;
        record_->teams[n].state = CRAFT_DEPLOYED;
        // The fixture releases the drone from this list, so it is freed even after a collect has
        // cleared its pointer or a second call with the same n has replaced it.
        drones_.push_back(drone);
        return drone;
    }

    test_support::ObjectKit kit_;
    ::region* sol_ = nullptr;
    ::region* vega_ = nullptr;
    std::unique_ptr<GAMER_CLASS> record_;
    dynamic* shuttle_ = nullptr;
    std::vector<dynamic*> drones_;
};

// The drone field goes into the shuttle's entry, but the state goes to teams[2] in every row. In
// the row with carried_none, drone 3 is therefore ready and simply not aboard.
struct deliver_drone_case {
    const char* what;
    bool in_space;
    bool flying;
    uint8_t drone;
    int16_t state;
    const char* message;
};

// Each row spoils one condition and leaves the others good; the row in space, for example, still
// has on_ground 1 and a ready drone. Since all rows are refusals, the payload, the team state and
// the empty object pointer must come out unchanged. Index 2 is spoken as drone 3.
TEST_F(PayloadsTest, DeliveringADroneSaysWhyNot)
{
    const deliver_drone_case cases[] = {
        {"in space", true, false, 2, CRAFT_READY, "TRANSIT_DRONE_SPACE_DEPLOY"},
        {"in flight", false, true, 2, CRAFT_READY, "CANNOT DEPLOY DURING FLIGHT"},
        {"no drone aboard", false, false, carried_none, CRAFT_READY, "TRANSIT_MISSING_DRONE SC-1"},
        {"destroyed", false, false, 2, CRAFT_DESTROYED, "TRANSIT_DRONE 3 TRANSIT_DRONE_DESTROYED"},
        {"already out", false, false, 2, CRAFT_DEPLOYED, "TRANSIT_DRONE 3 TRANSIT_DRONE_DEPLOYED"},
        {"off line", false, false, 2, CRAFT_OFFLINE, "TRANSIT_DRONE 3 TRANSIT_DRONE_OFFLINE"},
        // Nothing came out: not "deployed", and the drone stays aboard.
        {"cannot be launched", false, false, 2, CRAFT_READY, "TRANSIT_LAUNCH_NOT_READY"},
    };
    for (const deliver_drone_case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        shuttle_->region = c.in_space ? sol_ : vega_;
        shuttle_->on_ground = c.flying ? 0 : 1;
        record_->shuttles[0].team = c.drone;
        record_->teams[2].state = c.state;
        shuttle_->deliver_drone();
        EXPECT_EQ(said(), c.message);
        EXPECT_EQ(record_->shuttles[0].team, c.drone);
        EXPECT_EQ(record_->teams[2].state, c.state);
        EXPECT_EQ(craft_slots[0].atv_units[2], nullptr);
    }
}

// The kit gains a drone type, so the drone can come out beside the shuttle.
class DroneLaunchTest : public PayloadsTest {
protected:
    void SetUp() override
    {
        // The base setup comes first because it fills the same kit with its own lists; the ones
        // given below must be the last word.
        PayloadsTest::SetUp();
        using test_support::class_of;
        using test_support::object_type;
        kit_.classes({class_of("OBJECT", 0, {}), class_of("SHUTTLE", 1, {"OBJECT"}), class_of("ATV", 2, {"OBJECT"}),
                      class_of("DRONE", 3, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("SHUTTLE.3D", OBJTYPE_SHUTTLE), object_type("ATV.3D", 18),
                    object_type("MDRONE.3D", 18)});
        // The type table has just been filled anew, so the shuttle is pointed at its entry again.
        // Index and pointer must name the same entry, here number 1, SHUTTLE.3D.
        shuttle_->objdef_index = 1;
        shuttle_->objdef = &object_types[1];
    }

    void TearDown() override
    {
        // deliver_drone creates the launched drone itself, so it is not in drones_ and the base
        // TearDown would not release it. The list head moves on before the object is released,
        // because next is read from that object.
        while (vega_->objects != nullptr) {
            dynamic* const object = vega_->objects;
            vega_->objects = object->next;
            object->free_parts(false);
            dynamic_release(object);
        }
        PayloadsTest::TearDown();
    }
};

// The record is the same as in the refused case "cannot be launched"; only the added drone type
// makes the difference. On success the drone passes from the shuttle's entry to atv_units[2], and
// its team becomes deployed.
TEST_F(DroneLaunchTest, ALaunchedDroneIsDeployedOnTheGroundAndHolds)
{
    record_->shuttles[0].team = 2;
    record_->teams[2].state = CRAFT_READY;
    shuttle_->deliver_drone();
    EXPECT_EQ(said(), "TRANSIT_DRONE_DEPLOY1 3 TRANSIT_DRONE_DEPLOY2 SC-1");
    dynamic* const drone = craft_slots[0].atv_units[2];
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(drone->region, vega_);
    EXPECT_EQ(drone->ai_state, AI_STATE_WALK_AHEAD);
    EXPECT_EQ(drone->order, ORDER_HOLD);
    EXPECT_EQ(drone->on_ground, 1);
    EXPECT_EQ(record_->teams[2].state, CRAFT_DEPLOYED);
    EXPECT_EQ(record_->shuttles[0].team, carried_none);
}

// An index of -1 asks for the first drone out in the shuttle's own region. Drone 1 is deployed but
// stands in Sol while SC-1 is in Vega, so the search ends empty.
TEST_F(PayloadsTest, CollectingTheFirstDroneFindsNoneInTheShuttlesRegion)
{
    deployed_drone(1, sol_);
    shuttle_->collect_drone(-1);
    EXPECT_EQ(said(), "TRANSIT_DRONE_DISTANT");
    EXPECT_EQ(record_->shuttles[0].team, carried_none);
}

// The search has to pass over drone 1 in Sol and settle on drone 4 in Vega, which is spoken as 5.
TEST_F(PayloadsTest, CollectingADroneTakesItAboardAndRemovesItsObject)
{
    deployed_drone(1, sol_);
    dynamic* const near = deployed_drone(4, vega_);
    shuttle_->collect_drone(-1);
    EXPECT_EQ(said(), "SC-1 TRANSIT_RETRIEVED_DRONE 5");
    EXPECT_EQ(record_->shuttles[0].team, 4);
    // Collecting marks the object as vanished but does not free it at once, so it can still be
    // read here and is released in TearDown.
    EXPECT_EQ(near->status, STATUS_VANISHED);
    EXPECT_EQ(craft_slots[0].atv_units[4], nullptr);
    EXPECT_NE(craft_slots[0].atv_units[1], nullptr) << "the distant drone stays out";
}

struct collect_drone_case {
    const char* what;
    int n;
    int16_t state;
    const char* message;
};

// In the first two rows drone 4 is here and could be collected, so a failing index must not fall
// back to the first drone found. The third row asks for drone 4 itself, whose object is here but
// whose team is off line.
TEST_F(PayloadsTest, ACollectedDroneMustBeOutHereAndDeployed)
{
    const collect_drone_case cases[] = {
        {"index past the sixteen drones", 16, CRAFT_DEPLOYED, "TRANSIT_DRONE_DISTANT"},
        {"a drone with no object out", 7, CRAFT_DEPLOYED, "TRANSIT_DRONE_DISTANT"},
        {"out here but not deployed", 4, CRAFT_OFFLINE, "TRANSIT_DRONE_DISTANT"},
    };
    for (const collect_drone_case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        deployed_drone(4, vega_);
        // Has to follow deployed_drone, which would overwrite the state with CRAFT_DEPLOYED.
        record_->teams[4].state = c.state;
        shuttle_->collect_drone(c.n);
        EXPECT_EQ(said(), c.message);
        EXPECT_EQ(record_->shuttles[0].team, carried_none);
    }
}

// Drone 4 is here and deployed, so the refusal can only come from the load: drone 9 first, then
// vehicle 3 for the vehicle dock.
TEST_F(PayloadsTest, AShuttleCarryingADroneOrVehicleCannotCollectAnother)
{
    deployed_drone(4, vega_);
    record_->shuttles[0].team = 9;
    shuttle_->collect_drone(4);
    EXPECT_EQ(said(), "SC-1 TRANSIT_DRONE_DOCK_CONFLICT");
    record_->shuttles[0].vehicle = 3;
    shuttle_->collect_vehicle(-1);
    EXPECT_EQ(said(), "SC-1 TRANSIT_ATV_DOCK_CONFLICT");
}

struct deliver_vehicle_case {
    const char* what;
    bool in_space;
    uint8_t vehicle;
    int16_t state;
    const char* message;   // null: a launch, nothing said
};

// The launch is the last row on purpose. It leaves slot 34 deployed, and the refused rows before
// it expect that slot's deploy_state to be 0.
TEST_F(PayloadsTest, DeliveringAVehicleLaunchesAReadyOneAndOtherwiseSaysWhy)
{
    const deliver_vehicle_case cases[] = {
        {"in space", true, 1, CRAFT_READY, "TRANSIT_ATV_SPACE_DEPLOY"},
        {"none aboard", false, carried_none, CRAFT_READY, "OV TRANSIT_NOT_ON_BOARD"},
        {"not ready", false, 1, CRAFT_ENGINEERING, "OV TRANSIT_LAUNCH_NOT_READY"},
        {"ready", false, 1, CRAFT_READY, nullptr},
    };
    for (const deliver_vehicle_case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        shuttle_->region = c.in_space ? sol_ : vega_;
        record_->shuttles[0].vehicle = c.vehicle;
        record_->vehicles[1].state = c.state;
        shuttle_->deliver_vehicle();
        EXPECT_EQ(said(), c.message != nullptr ? c.message : "");
        const craft_slot& vehicle = craft_slots[payloads_first_vehicle_slot + 1];
        EXPECT_EQ(vehicle.deploy_state, c.message == nullptr ? 1 : 0);
        if (c.message == nullptr) {
            EXPECT_EQ(vehicle.region, vega_);
            EXPECT_EQ(vehicle.launcher, shuttle_);
            EXPECT_EQ(record_->vehicles[1].state, CRAFT_DEPLOYED);
            EXPECT_EQ(record_->shuttles[0].vehicle, carried_none);
        }
    }
}

// With -1, vehicle 1 in Sol is passed over and vehicle 5 in Vega is taken, spoken as 6. Asking for
// vehicle 1 by its index afterwards fails on the region and changes nothing.
TEST_F(PayloadsTest, CollectingAVehicleTakesTheFirstOneOutInTheShuttlesRegion)
{
    craft_slots[payloads_first_vehicle_slot + 1].deploy_state = 1;
    craft_slots[payloads_first_vehicle_slot + 1].region = sol_;
    craft_slots[payloads_first_vehicle_slot + 5].deploy_state = 1;
    craft_slots[payloads_first_vehicle_slot + 5].region = vega_;
    record_->vehicles[1].state = CRAFT_DEPLOYED;
    record_->vehicles[5].state = CRAFT_DEPLOYED;
    shuttle_->collect_vehicle(-1);
    EXPECT_EQ(said(), "SC-1 TRANSIT_RETRIEVED_ATV 6");
    EXPECT_EQ(craft_slots[payloads_first_vehicle_slot + 5].deploy_state, 0) << "taken aboard";
    EXPECT_EQ(record_->shuttles[0].vehicle, 5);

    clear_recorded_calls();
    // The shuttle is emptied by hand, or the vehicle just collected would bring the dock conflict
    // message instead of the distance one.
    record_->shuttles[0].vehicle = carried_none;
    shuttle_->collect_vehicle(1);
    EXPECT_EQ(said(), "TRANSIT_ATV_DISTANT") << "vehicle 2 is out in another region";
    EXPECT_EQ(craft_slots[payloads_first_vehicle_slot + 1].deploy_state, 1);
    EXPECT_EQ(record_->shuttles[0].vehicle, carried_none);
}

}  // namespace
