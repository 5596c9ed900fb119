/*
 * Exercises dynamic::dock and the tow checks around it: what docking does to the docker, to the
 * object docked with and to anything held in the beam. Most cases build bare objects through
 * DockingTest, call the method directly and read the result from object fields, bay entries, the
 * minute event queue, the computer's comm channel or the debug log. Those queues and the type
 * table are globals, so SetUp prepares them and TearDown empties the queues between tests. The
 * last case goes through TacticalKit instead and lets the frame step fly a fighter to its carrier
 * until it docks by itself.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/nav_chart.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "mission/script_groups.h"
#include "mission/script_triggers.h"
#include "objects/dynamic.h"
#include "objects/object_identification.h"
#include "ship/comm_messages.h"
#include "ship/crew_classes.h"
#include "ship/crew_table.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"
#include "support/script_probe.h"
#include "support/tactical_kit.h"
#include "world/contact_list.h"
#include "world/event_queue.h"

namespace {

using test_support::object_type;

// The values index object_types, so their order must match the list given to kit_.types in SetUp.
// A type added here without its entry there makes make() point at the wrong definition.
enum : int16_t {
    DOCKING_FIGHTER,
    DOCKING_CARRIER,
    DOCKING_POD,
    DOCKING_SHUTTLE,
    DOCKING_STATION,
    DOCKING_SUPPLY,
    DOCKING_PERSON,
};

constexpr int32_t docking_service_base = 600000;

// Objects of a few types in one space region, live and active, headed nowhere.
class DockingTest : public testing::Test {
protected:
    void SetUp() override
    {
        object_type_source fighter = object_type("FIGHTER.3D", OBJTYPE_FIGHTER);
        fighter.def.service_base = docking_service_base;
        kit_.types({fighter, object_type("CARRIER.3D", OBJTYPE_CARRIER), object_type("POD.3D", OBJTYPE_CARGO),
                    object_type("SHUTTLE.3D", OBJTYPE_SHUTTLE), object_type("STATION.3D", OBJTYPE_STATION),
                    object_type("SUPPLY.3D", OBJTYPE_TRANSPORT), object_type("PERSON.3D", OBJTYPE_PERSON)});
        comm_messages_init();
        clear_recorded_calls();
        // A fixed clock makes due times exact: a bay busy for 400 minutes reads 1400 and a
        // resupply five minutes ahead reads 1005.
        game_minute = 1000;
        contact_count = 0;
    }

    // Parts are freed while the objects still exist, since objects_ itself is only destroyed with
    // the fixture. The event queue and comm channels are globals and would carry their entries
    // into the next test.
    void TearDown() override
    {
        for (const std::unique_ptr<dynamic>& object : objects_)
            object->free_parts(false);
        events_free(&minute_events);
        comm_messages_flush();
        clear_recorded_calls();
    }

    // A slot of -1 makes an object outside the fleet, and a slot number from 0 up makes it a fleet
    // craft. The returned reference stays valid when later calls grow objects_, because the vector
    // holds pointers and not the objects themselves.
    dynamic& make(int16_t type, int16_t slot = -1)
    {
        objects_.push_back(std::make_unique<dynamic>());
        dynamic& object = *objects_.back();
        object.objdef_index = type;
        object.objdef = &object_types[type];
        object.flags = DYN_FLAG_LIVE;
        object.status = STATUS_ACTIVE;
        object.region = &region_;
        object.nav_region = -1;
        object.slot = slot;
        object.crew_index = -1;
        object.integrity = 100;
        // A caste at peace with itself whatever the race tables say.
        object.side = 1;
        // Group ids let the docking be seen in the docker's group flags.
        probe_.identify(object);
        return object;
    }

    // Docking leaves its mark in the docker's script group flags, which can only be read for an
    // object that make() has passed to probe_.identify.
    bool docked(const dynamic& object) const { return probe_.flag(object, SCRIPT_GROUP_DOCKED); }

    // A shuttle of the fleet holding `towed` in its beam, headed for the command craft.
    dynamic& shuttle_towing(dynamic& towed)
    {
        // Slot 19 is the third shuttle, which is why the refusal message calls it SC-3. The beam
        // is a pair of links, towing on one side and towed_by on the other, and both must be set
        // to agree.
        dynamic& shuttle = make(DOCKING_SHUTTLE, 19);
        shuttle.towing = &towed;
        towed.towed_by = &shuttle;
        return shuttle;
    }

    // Replaces the cargo pointer without freeing an earlier array, so call it once per object. The
    // count is stored in eight bits, which limits the list to 255 entries.
    static void give_cargo(dynamic& object, std::vector<cargo_entry> entries)
    {
        object.cargo = new cargo_entry[entries.size()];
        for (size_t i = 0; i < entries.size(); ++i)
            object.cargo[i] = entries[i];
        object.n_cargo = static_cast<uint8_t>(entries.size());
    }

    // Returns only the head of channel 0, or an empty text when nothing is queued. A test that
    // loops over cases has to flush the channel first, or it reads the message of the case before.
    static std::string computer_says()
    {
        return comm_channels[0] != nullptr ? comm_channels[0]->text : "";
    }

    test_support::ObjectKit kit_;
    test_support::ScriptProbe probe_;
    region region_{};
    std::vector<std::unique_ptr<dynamic>> objects_;
};

TEST_F(DockingTest, AFighterBackInItsBayIsServicedLongerTheMoreItIsDamaged)
{
    struct Case {
        int16_t integrity;
        int32_t minutes;
    };
    for (const Case c : {Case{100, 100}, Case{40, 400}, Case{0, 600}}) {
        dynamic& carrier = make(DOCKING_CARRIER);
        // Two bays, with the fighter in the second, show that docking finds the bay by its craft
        // pointer. Bay 0 must keep state 0.
        bay_entry bays[2];
        carrier.bays = bays;
        carrier.n_fighters = 2;
        dynamic& fighter = make(DOCKING_FIGHTER);
        fighter.integrity = c.integrity;
        fighter.launcher = &carrier;
        fighter.set_target(&carrier);
        fighter.docked_stay_ms = -1;
        bays[1].craft = &fighter;

        fighter.dock(&carrier);

        EXPECT_EQ(bays[1].state, 3) << c.integrity;
        EXPECT_EQ(bays[1].craft, nullptr);
        // The word holds the game minute at which servicing ends, not a duration: 1000 + 400 =
        // 1400 for a fighter at integrity 40.
        EXPECT_EQ(bays[1].word, 1000 + c.minutes) << c.integrity;
        EXPECT_EQ(bays[0].state, 0);
        EXPECT_EQ(fighter.status, STATUS_STOWED);
        // The bay array lives on this iteration's stack while the carrier stays in objects_ until
        // TearDown, so the pointer must be cleared before the array goes out of scope.
        carrier.bays = nullptr;
    }
}

TEST_F(DockingTest, TheStayAfterDockingDecidesWhetherTheObjectWaitsOrLeaves)
{
    struct Case {
        int16_t slot;
        int32_t stay;
        int8_t status;
        int32_t dormant;
        int32_t stay_after;
    };
    // A stay of -1 stows the object with no wake-up time, shown as INT32_MAX. A positive stay
    // becomes the dormant time and is then set back to -1, and a stay of 0 makes the visitor
    // vanish.
    const Case cases[] = {
        {-1, -1, STATUS_STOWED, INT32_MAX, -1},
        {-1, 900000, STATUS_STOWED, 900000, -1},
        {-1, 0, STATUS_VANISHED, 0, 0},
        // The player's person is of the fleet: nothing but the stay changes.
        {66, 900000, STATUS_ACTIVE, 0, 0},
    };
    for (const Case& c : cases) {
        dynamic& station = make(DOCKING_STATION);
        dynamic& visitor = make(DOCKING_SUPPLY, c.slot);
        visitor.docked_stay_ms = c.stay;
        // Any value other than -1 would serve here. Stowing an object sets the count to -1, while
        // the vanished visitor and the fleet person leave the 5 alone.
        contact_count = 5;

        visitor.dock(&station);

        EXPECT_EQ(visitor.status, c.status) << c.stay;
        EXPECT_EQ(visitor.dormant_ms, c.dormant) << c.stay;
        EXPECT_EQ(visitor.docked_stay_ms, c.stay_after) << c.stay;
        EXPECT_EQ(contact_count, c.status == STATUS_STOWED ? -1 : 5) << c.stay;
        EXPECT_TRUE(docked(visitor));
    }
}

TEST_F(DockingTest, AnObjectThatIsNotActiveIsRefused)
{
    dynamic& station = make(DOCKING_STATION);
    dynamic& wreck = make(DOCKING_SUPPLY);
    wreck.status = STATUS_DESTROYED;
    // This stay would stow an active object, so the unchanged status proves that the refusal comes
    // before the stay is looked at.
    wreck.docked_stay_ms = -1;

    wreck.dock(&station);

    EXPECT_EQ(wreck.status, STATUS_DESTROYED);
    EXPECT_FALSE(docked(wreck));
}

TEST_F(DockingTest, AFleetShuttleTowingAForeignObjectIsTurnedAwayFromTheCommandCraft)
{
    // Slot 0 is what makes this carrier the command craft. The station in the next test has no
    // slot and is not guarded.
    dynamic& command_craft = make(DOCKING_CARRIER, 0);
    struct Case {
        int16_t towed_type;
        int16_t towed_slot;
        bool stowed;
    };
    const Case cases[] = {
        {DOCKING_POD, -1, false},
        // A fleet fighter in the beam is brought home with the shuttle.
        {DOCKING_FIGHTER, 5, true},
    };
    for (const Case& c : cases) {
        // The shuttle's message is read from the head of the channel, so leftovers from the
        // previous case have to go before this one docks.
        clear_recorded_calls();
        comm_messages_flush();
        dynamic& towed = make(c.towed_type, c.towed_slot);
        towed.ident = ident_complete;
        dynamic& shuttle = shuttle_towing(towed);

        shuttle.dock(&command_craft);

        if (c.stowed) {
            // Handed to the recovery, which these bare objects (no craft slots) do not pass.
            EXPECT_EQ(computer_says(), "");
            // A refused shuttle is put on escort with the command craft as leader, so the absence
            // of that order shows the tow check let the shuttle through.
            EXPECT_NE(shuttle.order, ORDER_ESCORT);
            continue;
        }
        EXPECT_EQ(computer_says(), "SC-3 Cannot dock while towing POD.3D");
        EXPECT_EQ(comm_channels[0]->voice, "BEEP01.WAV");
        EXPECT_EQ(comm_channels[0]->voice2, "BEEP02.WAV");
        EXPECT_EQ(shuttle.order, ORDER_ESCORT);
        EXPECT_EQ(shuttle.leader, &command_craft);
    }
}

TEST_F(DockingTest, AShuttleTowingTheCommandCraftToItselfHolds)
{
    dynamic& command_craft = make(DOCKING_CARRIER, 0);
    dynamic& shuttle = shuttle_towing(command_craft);

    // Calls the check directly to see its answer: false stops the docking and also changes the
    // shuttle's order to hold, so the call is not a mere query.
    EXPECT_FALSE(shuttle.check_tow_docking(&command_craft));
    EXPECT_EQ(shuttle.order, ORDER_HOLD);
    // Only the command craft is guarded.
    dynamic& station = make(DOCKING_STATION);
    EXPECT_TRUE(shuttle.check_tow_docking(&station));
}

TEST_F(DockingTest, TheObjectInTheBeamDocksWithTheSameObjectAndBothLinksAreCut)
{
    dynamic& station = make(DOCKING_STATION);
    dynamic& tug = make(DOCKING_SUPPLY);
    dynamic& pod = make(DOCKING_POD);
    tug.towing = &pod;
    // The tug sits in the middle of a chain, holding the pod and itself held, so that cutting the
    // link on each side can be seen separately.
    tug.towed_by = &station;
    pod.towed_by = &tug;
    tug.docked_stay_ms = -1;
    // The pod docks by its own stay, not the tug's. With -1 it ends up stowed like any other
    // visitor.
    pod.docked_stay_ms = -1;

    tug.dock(&station);

    EXPECT_EQ(pod.status, STATUS_STOWED);
    EXPECT_EQ(tug.towing, nullptr);
    EXPECT_EQ(tug.towed_by, nullptr);
    EXPECT_TRUE(docked(pod));
}

TEST_F(DockingTest, ASupplyOrderQueuesItsResupplyAndUnloadsTheCargo)
{
    dynamic& station = make(DOCKING_STATION);
    dynamic& ship = make(DOCKING_SUPPLY);
    // Item 10 is on both sides and must be merged, 2 + 5 = 7. Item 20 is new to the station and
    // must get an entry of its own with 3.
    give_cargo(station, {{10, 2}});
    give_cargo(ship, {{10, 5}, {20, 3}});
    // Missiles and unloading in the low half; the high half travels with the event.
    ship.order_param = 0x11;
    ship.order_param2 = 2;
    ship.docked_stay_ms = -1;

    ship.dock(&station);

    EXPECT_EQ(station.cargo_count(10), 7);
    EXPECT_EQ(station.cargo_count(20), 3);
    EXPECT_EQ(ship.n_cargo, 0);
    EXPECT_EQ(ship.cargo_count(10), 0);
    // Both parameters are cleared once the order is carried out. The event has its own copy in
    // value, so the later resupply does not depend on the ship's fields.
    EXPECT_EQ(ship.order_param, 0);
    EXPECT_EQ(ship.order_param2, 0);
    ASSERT_NE(minute_events, nullptr);
    EXPECT_EQ(minute_events->kind, EVENT_RESUPPLY);
    EXPECT_EQ(minute_events->payload.object, &station);
    EXPECT_EQ(minute_events->due, 1005);
    // The second parameter goes into the upper 16 bits and the first into the lower: 2 shifted
    // left by 16, combined with 0x11, is 0x00020011.
    EXPECT_EQ(minute_events->value, 0x00020011);
}

TEST_F(DockingTest, AnUnloadingOrderAloneQueuesNoResupply)
{
    dynamic& station = make(DOCKING_STATION);
    dynamic& ship = make(DOCKING_SUPPLY);
    give_cargo(ship, {{30, 4}});
    // Without the missile bit 0x01 nothing is left to resupply. Bit 0x10 alone moves the cargo at
    // once and queues no event.
    ship.order_param = 0x10;
    ship.docked_stay_ms = -1;

    ship.dock(&station);

    EXPECT_EQ(station.cargo_count(30), 4);
    EXPECT_EQ(minute_events, nullptr);
    EXPECT_EQ(ship.order_param, 0);
}

TEST_F(DockingTest, ASupplyShipRestocksOnlyAStationNamedLikeAChartBase)
{
    // The first base keeps its default name, so a match has to come from searching past it. The
    // label in the first case differs in letter case from the base name and must still match.
    nav_bases.assign(2, NavBase{});
    nav_bases[1].name = "Vega Station";
    struct Case {
        const char* label;
        const char* line;
    };
    const Case cases[] = {
        {"VEGA STATION", "MUL/EXP VEGA STATION resupplied by MUL/EXP SUPPLY.3D\n"},
        {"Sirius Station", "Resupply failed to find planet for MUL/EXP Sirius Station\n"},
    };
    for (const Case& c : cases) {
        test_support::CapturedDebugLog log(0);
        dynamic& station = make(DOCKING_STATION);
        char label[32];
        std::snprintf(label, sizeof label, "%s", c.label);
        station.label_name = label;
        dynamic& ship = make(DOCKING_SUPPLY);
        ship.docked_stay_ms = -1;

        ship.dock(&station);

        EXPECT_NE(log.text().find(c.line), std::string::npos) << c.label;
        // The ship is stowed in both cases: failing to find a base is logged but does not undo the
        // docking.
        EXPECT_EQ(ship.status, STATUS_STOWED);
        // The label buffer belongs to this iteration while the station lives until TearDown, so
        // the pointer must not outlast it.
        station.label_name = nullptr;
    }
    // The base list is a global that TearDown does not reset.
    nav_bases.clear();
}

TEST_F(DockingTest, ACrewMemberBoardsAShuttleOrVehicleOnlyWhileASeatIsFree)
{
    struct Case {
        int16_t craft_slot;
        int aboard;
        bool seated;
        int16_t assignment;
        int room;
    };
    // Each pair sits on either side of the limit: a shuttle takes a twentieth person but no more,
    // a vehicle a fourth. Slots 19 and 35 both give index 2 for assignment and room, as shuttles
    // count from slot 17 and vehicles from 33.
    const Case cases[] = {
        {19, 19, true, static_cast<int16_t>(ASSIGN_SC + 2), room_first_shuttle + 2},
        {19, 20, false, 0, 0},
        {35, 3, true, static_cast<int16_t>(ASSIGN_OC + 2), room_first_vehicle + 2},
        {35, 4, false, 0, 0},
    };
    for (const Case& c : cases) {
        test_support::CrewRecordKit crew;
        clear_recorded_calls();
        const bool shuttle = c.craft_slot < 33;
        const int16_t aboard_code = static_cast<int16_t>(shuttle ? ASSIGN_SC + 2 : ASSIGN_OC + 2);
        constexpr int16_t first_slot = 100;
        // Seats are counted from crew assignments, so the passengers need only crew records and no
        // objects. Slots 100 to 119 at most are used, clear of the boarder's 150.
        for (int i = 0; i < c.aboard; ++i) {
            const auto slot = static_cast<int16_t>(first_slot + i);
            crew.place<MARINE1_CLASS>(crew_position_of_slot(slot), slot, aboard_code, -1);
        }
        const int16_t boarder_slot = 150;
        MARINE1_CLASS& boarder =
            crew.place<MARINE1_CLASS>(crew_position_of_slot(boarder_slot), boarder_slot, ASSIGN_REPAIR, 1);
        dynamic& craft = make(DOCKING_SHUTTLE, c.craft_slot);
        dynamic& person = make(DOCKING_PERSON, 66);
        // This index ties the person object to the boarder's crew record, which is where the new
        // assignment and room are written.
        person.crew_index = boarder_slot;

        person.dock(&craft);

        EXPECT_EQ(person.order == ORDER_HOLD, !c.seated) << c.craft_slot << " " << c.aboard;
        EXPECT_EQ(docked(person), c.seated);
        if (c.seated) {
            EXPECT_EQ(boarder.assignment, c.assignment);
            EXPECT_EQ(boarder.getCurrentLocationId(), c.room);
        }
    }
}

TEST_F(DockingTest, ATowIsARecoveryOnlyForALiveForeignActiveNonPodDeliveredToAFriend)
{
    dynamic& station = make(DOCKING_STATION);
    dynamic& tug = make(DOCKING_SUPPLY);
    struct Case {
        int16_t type;
        int16_t slot;
        int8_t status;
        bool recovery;
    };
    // The first case meets the conditions, and each of the others changes one thing from it: the
    // type, the fleet slot or the status.
    const Case cases[] = {
        {DOCKING_FIGHTER, -1, STATUS_ACTIVE, true},
        {DOCKING_POD, -1, STATUS_ACTIVE, false},
        {DOCKING_FIGHTER, 5, STATUS_ACTIVE, false},
        {DOCKING_FIGHTER, -1, STATUS_STOWED, false},
    };
    for (const Case& c : cases) {
        dynamic& towed = make(c.type, c.slot);
        towed.status = c.status;
        tug.towing = &towed;
        towed.towed_by = &tug;
        EXPECT_EQ(tug.tow_is_recovery(&towed, &station), c.recovery) << c.type << " " << c.slot;
        // An object cannot be recovered by being delivered to itself, even in the case that
        // otherwise counts as a recovery.
        EXPECT_FALSE(tug.tow_is_recovery(&towed, &towed));
    }
    // Nothing in the beam: no recovery.
    dynamic& loose = make(DOCKING_FIGHTER);
    tug.towing = nullptr;
    EXPECT_FALSE(tug.tow_is_recovery(&loose, &station));
}

TEST(DockingTraceTest, AnAiFighterOrderedToDockFliesIntoItsBayAndIsServicedByItsDamage)
{
    using test_support::TacticalKit;
    struct Case {
        int16_t integrity;
        int32_t minutes;
    };
    for (const Case c : {Case{100, 100}, Case{40, 400}}) {
        // A fresh kit for each case gives a new world, so the fighter and carrier of the first
        // case cannot affect the second.
        TacticalKit kit;
        object_types[test_support::TACTICAL_FIGHTER].service_base = docking_service_base;
        game_minute = 2000;
        dynamic* const carrier = kit.make(test_support::TACTICAL_BODY, kit.space(), {6000.0, 0.0, 0.0});
        carrier->bays = new bay_entry[2];
        carrier->n_fighters = 2;
        dynamic* const fighter = kit.make(test_support::TACTICAL_FIGHTER, kit.space(), {});
        carrier->bays[1].craft = fighter;
        fighter->launcher = carrier;
        fighter->integrity = c.integrity;
        fighter->docked_stay_ms = -1;
        // The order, its targets and the current target must all name the carrier before the first
        // frame, since from here on only the tactical step acts on the fighter.
        fighter->order = ORDER_DOCK;
        fighter->dock_target = carrier;
        fighter->order_target = carrier;
        fighter->set_target(carrier);

        const int frames = TacticalKit::run(fighter, 5000, [fighter] { return fighter->status != STATUS_ACTIVE; });

        // Six kilometres take the fighter well over ten seconds.
        EXPECT_GT(frames, 300) << c.integrity;
        // 5000 is also the cap given to run, so a lower count means the loop ended because the
        // status changed and not because it ran out of frames.
        EXPECT_LT(frames, 5000) << c.integrity;
        EXPECT_EQ(fighter->status, STATUS_STOWED);
        EXPECT_EQ(carrier->bays[1].state, 3);
        EXPECT_EQ(carrier->bays[1].craft, nullptr);
        EXPECT_EQ(carrier->bays[1].word, 2000 + c.minutes) << c.integrity;
    }
}

}  // namespace
