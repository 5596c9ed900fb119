// What an object does on reaching the object of its order: recover, leave, jump, tow, sweep, capture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "mission/script_groups.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_identification.h"
#include "objects/object_lifetime.h"
#include "objects/status_text.h"
#include "support/object_kit.h"
#include "support/script_probe.h"

namespace {

// A cargo item and a crew item (445-461) a pod may carry.
constexpr int16_t arrival_pod_item = 7;
constexpr int16_t arrival_crew_item = 450;

// The values are positions in the type list that SetUp passes to the kit; both must keep the same
// order.
enum : int16_t {
    ARRIVAL_NONE,
    ARRIVAL_SHUTTLE,   // type 20, flies; service base 600000
    ARRIVAL_MARINE,    // type 5
    ARRIVAL_POD,       // type 4
    ARRIVAL_CARRIER,   // type 24
    ARRIVAL_GATE,      // the object of a jump gate item
    ARRIVAL_SLEEPER,   // type 5 that comes back after a while
};

// Each test puts an object right at the end of its approach and calls arrive once or twice. No
// frames run, so whatever the flight would have set is filled in by hand.
class ArrivalTest : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::object_type;
        object_type_source shuttle = object_type("SHUTTLE.3D", OBJTYPE_SHUTTLE, OBJDEF_FLAG_FLIES);
        shuttle.def.service_base = 600000;
        object_type_source sleeper = object_type("SLEEPER.3D", OBJTYPE_PERSON);
        // A dormant time is what makes this person a sleeper who can still be rescued while
        // stowed.
        sleeper.def.dormant_ms = 30000;
        kit_.types({object_type("NONE.3D", 0), shuttle, object_type("MARINE.3D", OBJTYPE_PERSON),
                    object_type("POD.3D", OBJTYPE_CARGO), object_type("CARRIER.3D", OBJTYPE_CARRIER),
                    object_type("GATE.3D", 0), sleeper});
        kit_.regions({"Sol", "Vega"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        vega_ = kit_.region_named("Vega");
        // A fixed clock that is not zero, so that an expected minute such as 1100 shows the
        // current time was added to the service time.
        game_minute = 1000;
        clear_recorded_calls();
    }

    void TearDown() override
    {
        clear_regions();
        game_minute = 0;
    }

    // Also called between the cases of a loop, so that each case starts with empty regions. The
    // items go first because they may point at objects that are about to be freed and at storage
    // local to a test.
    void clear_regions()
    {
        sol_->items = nullptr;
        sol_->item_count = 0;
        test_support::free_region_objects(sol_);
        test_support::free_region_objects(vega_);
    }

    // An active object of the type in Sol, last in the region's list.
    dynamic* make(int16_t type, double x = 0.0)
    {
        dynamic* const object = dynamic_allocate();
        object->objdef_index = type;
        object->objdef = &object_types[type];
        // The gate is the one type here without the live flag; arrival treats it as a place to
        // jump through, not as a craft to dock with.
        object->flags = type == ARRIVAL_GATE ? 0u : DYN_FLAG_LIVE;
        object->status = STATUS_ACTIVE;
        object->region = sol_;
        // These three are indices for which 0 is a valid value, so "none" has to be written as -1.
        object->slot = -1;
        object->crew_index = -1;
        object->nav_region = -1;
        object->health = 100;
        object->integrity = 100;
        frame3d_identity(object->orient);
        // The position is held twice, in the object and in its orientation frame, and the two must
        // agree.
        object->pos = object->orient.origin = {x, 0.0, 0.0};
        // The release gives up the smart pointer's ownership; from here on the node belongs to the
        // object.
        object->model_instance = test_support::model_node("instance").release();
        // Walks the links themselves rather than the objects, so an empty list needs no special
        // case: the new object is then stored in the region's head pointer.
        dynamic** link = &sol_->objects;
        while (*link != nullptr)
            link = &(*link)->next;
        *link = object;
        return object;
    }

    // A shuttle sent for the object, which it has just reached.
    dynamic* sent_for(dynamic* object, uint8_t order)
    {
        dynamic* const shuttle = make(ARRIVAL_SHUTTLE, 50.0);
        shuttle->order = order;
        shuttle->ai_state = AI_STATE_COLLIDE;
        // The object becomes both the current target and the target of the order. Arrival can
        // clear the first on its own, and the tests check them separately.
        shuttle->order_target = shuttle->set_target(object);
        return shuttle;
    }

    test_support::ObjectKit kit_;
    test_support::ScriptProbe probe_;
    ::region* sol_ = nullptr;
    ::region* vega_ = nullptr;
};

TEST_F(ArrivalTest, ARecoveredPersonFreesExactlyItsBayForAServiceTimeByIntegrity)
{
    // The integrity is the shuttle's, not the rescued person's. At minute 1000 a whole shuttle
    // gives 1000 + 100, and one at 40 gives 1000 + 400, so damage lengthens the service.
    const struct {
        int16_t integrity;
        int32_t ready_minute;
    } cases[] = {{100, 1100}, {40, 1400}};
    for (const auto& c : cases) {
        dynamic* const carrier = make(ARRIVAL_CARRIER, 5000.0);
        carrier->n_fighters = 3;
        carrier->bays = new bay_entry[3];
        dynamic* const marine = make(ARRIVAL_MARINE, 100.0);
        dynamic* const other = make(ARRIVAL_MARINE, 200.0);
        marine->launcher = other->launcher = carrier;
        // The other person sits in the first bay and has the same launcher. Freeing the first
        // occupied bay would pass for the right one if the marine were there, so the marine is put
        // in the last.
        carrier->bays[0].craft = other;
        carrier->bays[0].state = 1;
        carrier->bays[2].craft = marine;
        carrier->bays[2].state = 1;
        dynamic* const shuttle = sent_for(marine, ORDER_RECOVER);
        shuttle->integrity = c.integrity;
        shuttle->launcher = carrier;

        shuttle->arrive(marine);

        EXPECT_EQ(carrier->bays[2].craft, nullptr);
        // State 3 marks a bay in service, and its word then holds the minute at which it is ready
        // again.
        EXPECT_EQ(carrier->bays[2].state, 3);
        EXPECT_EQ(carrier->bays[2].word, c.ready_minute) << c.integrity;
        EXPECT_EQ(carrier->bays[0].craft, other) << "the other bay keeps its craft";
        EXPECT_EQ(carrier->bays[0].state, 1);
        EXPECT_EQ(marine->status, STATUS_VANISHED);
        EXPECT_EQ(shuttle->order, ORDER_DOCK) << "the shuttle takes the person home";
        EXPECT_EQ(shuttle->dock_target, carrier);
        clear_regions();
    }
}

TEST_F(ArrivalTest, ARecoveredPodIsTakenAboardAndRemovedStowedOrLeftByTheOrderParameter)
{
    const struct {
        int16_t param;
        // Only parameter 3 keeps the pod, as stowed; 0 and 1 both make it vanish. The cargo is
        // taken aboard in all three cases.
        int8_t pod_status;
    } cases[] = {{0, STATUS_VANISHED}, {3, STATUS_STOWED}, {1, STATUS_VANISHED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        dynamic* const pod = make(ARRIVAL_POD, 100.0);
        pod->cargo = new cargo_entry[1]{{arrival_pod_item, 3}};
        pod->n_cargo = 1;
        dynamic* const shuttle = sent_for(pod, ORDER_RECOVER);
        shuttle->order_param = c.param;
        // The shuttle must have its script id before the watch on the pod can name it as the one
        // arriving.
        probe_.identify(*shuttle);
        probe_.watch(*pod, {test_support::probe_target_reached(shuttle->script_id)});

        shuttle->arrive(pod);

        EXPECT_EQ(shuttle->cargo_count(arrival_pod_item), 3) << "the pod's cargo is aboard";
        EXPECT_EQ(pod->n_cargo, 0);
        EXPECT_EQ(probe_.runs(*pod), test_support::probe_runs::once) << "reached by the shuttle";
        EXPECT_EQ(shuttle->target, nullptr);
        // With the order done, the shuttle falls back to following its waypoints and holds no
        // target.
        EXPECT_EQ(shuttle->order, ORDER_NONE);
        EXPECT_EQ(shuttle->ai_state, AI_STATE_WAYFOLLOW);
        EXPECT_EQ(shuttle->move_mode, MOVE_FOLLOW);
        EXPECT_EQ(pod->status, c.pod_status);
        clear_regions();
    }
}

TEST_F(ArrivalTest, AnObjectOutOfPlayIsPassedByUnlessItIsASleepingPerson)
{
    dynamic* const pod = make(ARRIVAL_POD, 100.0);
    pod->cargo = new cargo_entry[1]{{arrival_pod_item, 3}};
    pod->n_cargo = 1;
    // Out of play before the shuttle arrives. Nothing may be moved then, and the order stays open,
    // since it was not fulfilled.
    pod->status = STATUS_VANISHED;
    dynamic* const shuttle = sent_for(pod, ORDER_RECOVER);
    shuttle->arrive(pod);
    EXPECT_EQ(pod->n_cargo, 1) << "the cargo stays in the pod";
    EXPECT_EQ(shuttle->cargo_count(arrival_pod_item), 0);
    EXPECT_EQ(shuttle->order, ORDER_RECOVER);

    dynamic* const sleeper = make(ARRIVAL_SLEEPER, 300.0);
    // Stowed is out of play as well, but the dormant time of this type makes the person an
    // exception, so the rescue counts and the order ends.
    sleeper->status = STATUS_STOWED;
    dynamic* const rescuer = sent_for(sleeper, ORDER_RECOVER);
    probe_.identify(*sleeper);
    rescuer->arrive(sleeper);
    EXPECT_TRUE(probe_.flag(*sleeper, SCRIPT_GROUP_TARGET_REACHED));
    EXPECT_EQ(rescuer->order, ORDER_NONE);
}

TEST_F(ArrivalTest, ASweeperCollectingPodsTakesTheirPeopleAboard)
{
    const struct {
        int16_t param;
        int transfers;
    } cases[] = {{4, 1}, {0, 0}};
    // Parameter 4 is the type number of a pod, so that sweeper is collecting pods and takes the
    // two cargo items: 2 * 1. With 0 it collects none and gets 2 * 0. The crew item stays behind
    // either way.
    for (const auto& c : cases) {
        dynamic* const pod = make(ARRIVAL_POD, 100.0);
        pod->cargo = new cargo_entry[2]{{arrival_pod_item, 2}, {arrival_crew_item, 1}};
        pod->n_cargo = 2;
        dynamic* const sweeper = sent_for(pod, ORDER_SWEEP);
        sweeper->order_param = c.param;
        sweeper->arrive(pod);
        EXPECT_EQ(sweeper->cargo_count(arrival_pod_item), 2 * c.transfers) << c.param;
        EXPECT_EQ(sweeper->cargo_count(arrival_crew_item), 0) << "items 445 to 461 are never moved";
        EXPECT_EQ(sweeper->order, ORDER_SWEEP);
        clear_regions();
    }
}

TEST_F(ArrivalTest, LeavingTheRegionAnnouncesItAndGoesOnOrEnds)
{
    dynamic* const exit = make(ARRIVAL_GATE, 500.0);
    dynamic* const craft = make(ARRIVAL_SHUTTLE);
    // The status text asserted below spells out the craft's name, which calls for a craft that is
    // fully identified.
    craft->ident = ident_complete;
    craft->order = ORDER_LEAVE;
    // Regions live in one array, so the pointer difference is the index that nav_region expects.
    craft->nav_region = static_cast<int16_t>(vega_ - regions);
    craft->arrive(exit);
    // Leaving is announced, then the arrival: the status text ends on the arrival.
    EXPECT_STREQ(status_text, "MUL/MIL SHUTTLE.3D has entered Vega");
    EXPECT_EQ(craft->region, vega_);
    EXPECT_EQ(vega_->objects, craft);
    // The destination is used up on arrival; left in place, it would still mark the craft as
    // travelling.
    EXPECT_EQ(craft->nav_region, -1);
    EXPECT_EQ(craft->ai_state, AI_STATE_TARGET_SEARCH);

    // With nowhere to go, a craft with a target leaves play; one without flees.
    dynamic* const hunter = make(ARRIVAL_SHUTTLE, 10.0);
    hunter->order = ORDER_LEAVE;
    hunter->nav_region = -1;
    hunter->target = exit;
    hunter->arrive(exit);
    EXPECT_EQ(hunter->status, STATUS_VANISHED);
    dynamic* const loner = make(ARRIVAL_SHUTTLE, 20.0);
    loner->order = ORDER_LEAVE;
    loner->nav_region = -1;
    loner->arrive(exit);
    EXPECT_EQ(loner->status, STATUS_ACTIVE);
    EXPECT_EQ(loner->order, ORDER_LEAVE);
}

TEST_F(ArrivalTest, AGateIsJumpedThroughAndAJumpToItEndsThere)
{
    dynamic* const gate = make(ARRIVAL_GATE, 1000.0);
    region* links[] = {vega_};
    region_item item{};
    item.object = gate;
    item.type = REGION_ITEM_JUMPGATE;
    item.links = links;
    item.link_count = 1;
    // The region borrows this local item. TearDown clears the pointer before it frees any object.
    sol_->items = &item;
    sol_->item_count = 1;
    // Sol's items are numbered after the object types; the gate stands for the first by its type.
    sol_->first_item = 100;
    gate->objdef_index = sol_->first_item;
    vega_->loaded = 1;

    // The gate itself is the object of the order, so the journey ends behind it: the craft halts
    // and has no target left.
    dynamic* const jumper = sent_for(gate, ORDER_JUMP);
    jumper->arrive(gate);
    EXPECT_EQ(jumper->region, vega_);
    EXPECT_EQ(jumper->ai_state, AI_STATE_HALT);
    EXPECT_EQ(jumper->target, nullptr);

    // A gate on the way to the order's object is a hop: through it, and on.
    dynamic* const pod = make(ARRIVAL_POD, 9000.0);
    dynamic* const traveller = sent_for(pod, ORDER_DOCK);
    // Here the gate is only the intermediate goal while the order is still about the pod. After
    // the jump the craft flies on with the pod as its target and must have given up the gate as
    // its goal.
    traveller->goal_object = gate;
    traveller->arrive(gate);
    EXPECT_EQ(traveller->region, vega_);
    EXPECT_EQ(traveller->ai_state, AI_STATE_COLLIDE);
    EXPECT_EQ(traveller->target, pod);
    EXPECT_NE(traveller->goal_object, gate);

    // A jump never docks with a live object on its way.
    dynamic* const carrier = make(ARRIVAL_CARRIER, 4000.0);
    dynamic* const hopper = sent_for(pod, ORDER_DOCK);
    // The same situation with a live carrier as the intermediate goal. Docking would take the
    // craft out of play, so status, order and goal must all stay as they were.
    hopper->goal_object = carrier;
    hopper->arrive(carrier);
    EXPECT_EQ(hopper->status, STATUS_ACTIVE);
    EXPECT_EQ(hopper->order, ORDER_DOCK);
    EXPECT_EQ(hopper->goal_object, carrier);
}

// The first parameter decides about the load: 1 releases it and 2 keeps it. The second decides
// what the tower does next: 0 goes home, 1 and 4 hold, 3 escorts the goal.
struct tow_goal_case {
    const char* what;
    int16_t param;
    int16_t param2;
    bool load_released;
    uint8_t order;
};

TEST_F(ArrivalTest, AtTheTowGoalTheLoadIsLeftAndTheTowerDoesWhatTheOrderSays)
{
    const tow_goal_case cases[] = {
        {"release and hold", 1, 1, true, ORDER_HOLD},
        {"keep and hold", 2, 1, false, ORDER_HOLD},
        {"release and report", 1, 4, true, ORDER_HOLD},
        {"release and escort", 1, 3, true, ORDER_TOW},
        {"release and go home", 1, 0, true, ORDER_DOCK},
    };
    for (const tow_goal_case& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic* const carrier = make(ARRIVAL_CARRIER, 5000.0);
        dynamic* const goal = make(ARRIVAL_CARRIER, 3000.0);
        dynamic* const load = make(ARRIVAL_POD, 60.0);
        dynamic* const tower = sent_for(goal, ORDER_TOW);
        tower->launcher = carrier;
        tower->tow_goal = goal;
        // A tow is a pair of links, one on each side. Release has to clear both, which is why both
        // are checked below.
        tower->towing = load;
        load->towed_by = tower;
        tower->order_param = c.param;
        tower->order_param2 = c.param2;

        tower->arrive(goal);

        EXPECT_EQ(tower->towing == nullptr, c.load_released);
        EXPECT_EQ(load->towed_by == nullptr, c.load_released);
        EXPECT_EQ(tower->order, c.order);
        // The goal and both parameters are cleared in every case, so a finished tow leaves no
        // instruction behind for the next order.
        EXPECT_EQ(tower->tow_goal, nullptr);
        EXPECT_EQ(tower->order_param, 0);
        EXPECT_EQ(tower->order_param2, 0);
        // An escort has no order of its own here: the order stays a tow, and the escort shows only
        // in the target, escort target and leader.
        if (c.param2 == 3) {
            EXPECT_EQ(tower->target, goal);
            EXPECT_EQ(tower->escort_target, goal);
            EXPECT_EQ(tower->leader, goal);
        }
        clear_regions();
    }
}

TEST_F(ArrivalTest, ReachingTheObjectToTowEndsTheTowOrderOnceTheBeamHoldsIt)
{
    dynamic* const load = make(ARRIVAL_POD, 60.0);
    dynamic* const rival = make(ARRIVAL_SHUTTLE, 80.0);
    dynamic* const tower = sent_for(load, ORDER_TOW);
    tower->towing = load;
    // The tower believes it has the load, but the load's own link names the rival. Arrival goes by
    // that link, so the order must go on.
    load->towed_by = rival;
    tower->arrive(load);
    EXPECT_EQ(tower->order, ORDER_TOW);
    EXPECT_EQ(tower->target, load);

    load->towed_by = tower;
    tower->arrive(load);
    EXPECT_EQ(tower->order, ORDER_NONE);
    EXPECT_EQ(tower->ai_state, AI_STATE_WAYFOLLOW);
    EXPECT_EQ(tower->move_mode, MOVE_FOLLOW);
    EXPECT_EQ(tower->target, nullptr);
    EXPECT_EQ(tower->towing, load) << "the beam takes it from here";
}

TEST_F(ArrivalTest, OnlyAnAbandonedPrizeOutOfItsCaptureTimeIsCaptured)
{
    const struct {
        uint8_t derelict;
        int32_t capture_timer;
        // Both conditions are needed: the prize is abandoned and its timer is at 0. The other two
        // cases each break exactly one of them.
        bool captured;
    } cases[] = {{1, 0, true}, {0, 0, false}, {1, 5000, false}};
    for (const auto& c : cases) {
        dynamic* const prize = make(ARRIVAL_CARRIER, 300.0);
        prize->race = 5;
        prize->side = 6;
        prize->derelict = c.derelict;
        prize->capture_timer = c.capture_timer;
        dynamic* const shuttle = sent_for(prize, ORDER_CAPTURE);
        // All four numbers differ, so a value copied into the wrong field, or only one of the two
        // copied, would be noticed.
        shuttle->race = 2;
        shuttle->side = 3;
        shuttle->dock_target = prize;
        shuttle->arrive(prize);
        // The braces turn the byte into an int, since a stream would print it as a character.
        EXPECT_EQ(prize->race, c.captured ? 2 : 5) << int{c.derelict} << " " << c.capture_timer;
        EXPECT_EQ(prize->side, c.captured ? 3 : 6) << int{c.derelict} << " " << c.capture_timer;
        clear_regions();
    }
}

}  // namespace
