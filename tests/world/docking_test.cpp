// Docking and recovery of the player's craft: what a target offers, the range and cloak checks,
// base docks with their screens, boarding, the record taking craft back aboard, and which craft
// are ready to launch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/class_registry.h"
#include "core/command_switches.h"
#include "core/recorded_calls.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_identification.h"
#include "ship/comm_messages.h"
#include "ship/craft_records.h"
#include "ship/crew_classes.h"
#include "ship/crew_slots.h"
#include "ship/crew_table.h"
#include "ship/person.h"
#include "ship/screens.h"
#include "support/comm_keys.h"
#include "tests/world/launch_fixture.h"
#include "world/alliance.h"
#include "world/boarding.h"
#include "world/dock_request.h"
#include "world/dock_target.h"
#include "world/launch_readiness.h"
#include "world/relations.h"
#include "world/transit_answers.h"
#include "world/transitions.h"

namespace {

using test_support::LAUNCH_T_BASE;
using test_support::LAUNCH_T_CARRIER;
using test_support::LAUNCH_T_FIGHTER;
using test_support::LAUNCH_T_SHUTTLE;
using test_support::LAUNCH_T_STATION;

constexpr int docking_station_name_var = 24;

class DockingTest : public test_support::LaunchTest {
protected:
    void SetUp() override
    {
        LaunchTest::SetUp();
        alliance_init();
        // The player's side: explorers, friends of every explorer whatever the race.
        craft_slots[0].race = 1;
        craft_slots[0].side = 1;
        front_end_links = {nullptr, reason_, sizeof reason_};
        active_screen = screen_flight;
    }

    void TearDown() override
    {
        for (dynamic* object : {&station_, &other_}) {
            object->label_name = nullptr;
            object->class_ref = nullptr;
            if (object->region != nullptr)
                object->region->remove_object(object, false);
            object->free_parts(false);
        }
        dock_target = nullptr;
        dock_station = nullptr;
        board_target = nullptr;
        cheats_enabled = 0;
        std::fill(std::begin(craft_ready), std::end(craft_ready), 0);
        front_end_links = {};
        LaunchTest::TearDown();
    }

    // A live, active world object of the type beside the carrier, of its side, with a station name
    // when given.
    dynamic& world_object(dynamic& object, int16_t type, const char* station_name = nullptr)
    {
        object.objdef_index = type;
        object.flags = DYN_FLAG_LIVE;
        object.status = STATUS_ACTIVE;
        object.slot = -1;
        object.radius = 100.0f;
        object.ident = ident_complete;
        object.pos = craft_slots[0].pos;
        object.race = craft_slots[0].race;
        object.side = craft_slots[0].side;
        name_value_.type = CLASS_VALUE_TEXT;
        name_value_.payload.text = const_cast<char*>(station_name);
        station_var_ = {nullptr, docking_station_name_var, name_value_};
        station_class_.vars = station_name != nullptr ? &station_var_ : nullptr;
        object.class_ref = &station_class_;
        sol_->insert_object(&object, nullptr);
        return object;
    }

    // The slot's craft out near the carrier, live and active.
    craft_slot& out(int slot, int16_t cls)
    {
        craft_slot& craft = craft_slots[slot];
        craft.free_parts(false);
        craft.init(sol_, cls, nullptr, true);
        craft.slot = static_cast<int16_t>(slot);
        craft.deploy_state = DEPLOY_OUT;
        craft.pos = craft_slots[0].pos;
        craft.radius = 10.0f;
        craft.race = craft_slots[0].race;
        craft.side = craft_slots[0].side;
        sol_->insert_object(&craft, nullptr);
        return craft;
    }

    void target(dynamic& craft, dynamic* at)
    {
        player_craft = &craft;
        static_cast<craft_control&>(craft_slots[craft.slot]).target = at;
    }

    // The object is in Sol's object list.
    bool listed(const dynamic& object) const
    {
        for (const dynamic* p = sol_->objects; p != nullptr; p = p->next) {
            if (p == &object)
                return true;
        }
        return false;
    }

    static std::vector<std::string> said_and_cleared()
    {
        std::vector<std::string> said = test_support::comm_texts_asked();
        clear_recorded_calls();
        return said;
    }

    dynamic station_;
    dynamic other_;
    class_value name_value_{};
    class_var station_var_{};
    class_entry station_class_{};
    char reason_[68] = {};
};

// The player's own live craft come first, then the two labels, then live station types that
// carry a station name.
TEST_F(DockingTest, DockKindsTakeTheirPrecedence)
{
    out(3, LAUNCH_T_FIGHTER);
    out(20, LAUNCH_T_SHUTTLE);
    out(40, LAUNCH_T_FIGHTER);
    char hq[] = "GalComHQ";
    char command[] = "command craft";
    const struct {
        const char* what;
        dynamic* object;
        int kind;
    } slots[] = {
        {"command craft", &craft_slots[0], DOCK_KIND_COMMAND_CRAFT},
        {"fighter", &craft_slots[3], DOCK_KIND_FIGHTER},
        {"shuttle", &craft_slots[20], DOCK_KIND_SHUTTLE},
        {"vehicle", &craft_slots[40], DOCK_KIND_ATV},
        {"fighter still aboard", &craft_slots[4], DOCK_KIND_NONE},
    };
    for (const auto& c : slots) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dock_kind_of(c.object), c.kind);
    }

    const struct {
        const char* what;
        int16_t type;
        const char* station_name;
        char* label;
        bool live;
        int kind;
    } objects[] = {
        {"headquarters label in any case", LAUNCH_T_STATION, "ORION", hq, true, DOCK_KIND_HQ},
        {"command craft label", LAUNCH_T_FIGHTER, nullptr, command, true, DOCK_KIND_COMMAND_CRAFT},
        {"station with a name", LAUNCH_T_STATION, "ORION", nullptr, true, DOCK_KIND_STATION},
        {"carrier with a name", LAUNCH_T_CARRIER, "ORION", nullptr, true, DOCK_KIND_STATION},
        {"station without a name", LAUNCH_T_STATION, nullptr, nullptr, true, DOCK_KIND_NONE},
        {"station with an empty name", LAUNCH_T_STATION, "", nullptr, true, DOCK_KIND_NONE},
        {"fighter type with a name", LAUNCH_T_FIGHTER, "ORION", nullptr, true, DOCK_KIND_NONE},
        {"dead station", LAUNCH_T_STATION, "ORION", nullptr, false, DOCK_KIND_NONE},
    };
    for (const auto& c : objects) {
        SCOPED_TRACE(c.what);
        dock_station = nullptr;
        dynamic& object = world_object(station_, c.type, c.station_name);
        object.label_name = c.label;
        if (!c.live)
            object.flags = 0;
        EXPECT_EQ(dock_kind_of(&object), c.kind);
        EXPECT_EQ(dock_station, c.kind == DOCK_KIND_STATION ? &object : nullptr);
        object.label_name = nullptr;
        sol_->remove_object(&object, false);
    }
}

// The craft must come within 500 of the target's hull (the person within 1) unless the debug log
// is open or cheats are on; a cloaked craft may not dock.
TEST_F(DockingTest, RangeAndCloakDecideWhetherTheCraftMayDock)
{
    dynamic& base = world_object(station_, LAUNCH_T_STATION, "ORION");
    const struct {
        int slot;
        double gap;
        bool debug;
        bool cheats;
        bool ok;
        const char* report;
    } cases[] = {
        {1, 500.0, false, false, true, nullptr},
        {1, 501.0, false, false, false, "TRANSIT_DOCK_RANGE_EXCEEDED"},
        {66, 1.0, false, false, true, nullptr},
        {66, 2.0, false, false, false, "TRANSIT_FP_DOCK_RANGE_EXCEEDED"},
        {1, 90000.0, true, false, true, nullptr},
        {1, 90000.0, false, true, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        craft_slot& craft = out(c.slot, LAUNCH_T_FIGHTER);
        craft.radius = 10.0f;
        craft.pos.y = base.pos.y + 10.0 + 100.0 + c.gap;
        player_craft = &craft;
        dock_target = &base;
        cheats_enabled = c.cheats ? 1 : 0;
        std::optional<test_support::CapturedDebugLog> log;
        if (c.debug)
            log.emplace(1);
        clear_recorded_calls();
        EXPECT_EQ(transit_dock_range_ok(), c.ok);
        const std::vector<std::string> said = said_and_cleared();
        EXPECT_EQ(said, c.report != nullptr ? std::vector<std::string>{c.report} : std::vector<std::string>{});
        sol_->remove_object(&craft, false);
    }
    craft_slots[1].cloak = 1;
    player_craft = &craft_slots[1];
    EXPECT_FALSE(transit_dock_cloak_ok());
    EXPECT_EQ(said_and_cleared(), std::vector<std::string>{"TRANSIT_DOCK_CLOAKED"});
    craft_slots[1].cloak = 0;
    EXPECT_TRUE(transit_dock_cloak_ok());
}

// A hostile derelict whose capture timer still runs is no dock target, unless the debug log is
// open; then the command craft is asked whether to capture it.
TEST_F(DockingTest, ARunningCaptureTimerBlocksDockingWithAHostileDerelict)
{
    dynamic& prize = world_object(station_, LAUNCH_T_STATION, "ORION");
    prize.derelict = 1;
    prize.capture_timer = 5000;
    prize.race = 7;
    alliance_link(&craft_slots[0], &prize, true);
    target(craft_slots[0], &prize);

    transit_dock_player();
    EXPECT_EQ(said_and_cleared(), std::vector<std::string>{"TRANSIT_INVALID_DOCK_TARGET"});

    test_support::CapturedDebugLog log(1);
    transit_dock_player();
    const std::vector<std::string> said = said_and_cleared();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "TRANSIT_CAPTURE?");
    EXPECT_EQ(active_screen, screen_flight) << "the base screens wait for the answer";
}

// A base dock names the base as the dock location and opens its screens: a station's screen 5, any
// other base's screen 4; the command craft may not dock at a base or a carrier. A long station
// name is cut to the record's and the reason's room.
TEST_F(DockingTest, ABaseDockOpensItsScreenWithTheDockLocation)
{
    const std::string long_name(100, 'Q');
    const struct {
        const char* what;
        int slot;
        int16_t type;
        const char* name;
        int screen;
    } cases[] = {
        {"fighter at a station", 1, LAUNCH_T_STATION, "ORION", 5},
        {"fighter at a base", 1, LAUNCH_T_BASE, "ORION", 4},
        {"long name", 2, LAUNCH_T_STATION, long_name.c_str(), 5},
        {"command craft at a station", 0, LAUNCH_T_STATION, "ORION", 5},
        {"command craft at a base", 0, LAUNCH_T_BASE, "ORION", screen_flight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        active_screen = screen_flight;
        std::memset(reason_, 'x', sizeof reason_);
        craft_slot& craft = c.slot == 0 ? craft_slots[0] : out(c.slot, LAUNCH_T_FIGHTER);
        dynamic& base = world_object(station_, c.type, c.name);
        target(craft, &base);
        clear_recorded_calls();
        transit_dock_player();
        EXPECT_EQ(active_screen, c.screen) << ::testing::PrintToString(test_support::comm_texts_asked());
        if (c.screen == screen_flight) {
            EXPECT_EQ(said_and_cleared(), std::vector<std::string>{"TRANSIT_INVALID_DOCK_TARGET"});
        } else {
            const std::string location(c.name, std::min<size_t>(std::strlen(c.name), sizeof record_.dockLocation - 1));
            EXPECT_EQ(std::string(record_.dockLocation), location);
            EXPECT_EQ(std::string(reason_), location);
            EXPECT_EQ(return_screen, screen_flight);
            EXPECT_EQ(record_.craftType, c.slot == 0 ? 0 : 1);
        }
        sol_->remove_object(&base, false);
        if (c.slot != 0)
            sol_->remove_object(&craft, false);
    }
}

// At headquarters a commander under court martial who arrives in the command craft faces the
// court: the communication page with the whole weeks since the notice; otherwise the base screen.
TEST_F(DockingTest, ACourtMartialAwaitsTheCommandCraftAtHeadquarters)
{
    char hq[] = "GALCOMHQ";
    constexpr int32_t week = 10080;
    constexpr int32_t now = 500000;
    const struct {
        const char* what;
        int slot;
        int16_t status;
        int32_t notice_minute;
        int screen;
        const char* reason;
    } cases[] = {
        {"no court martial", 0, 0, now - 3 * week, 1, "GALCOMHQ"},
        {"no notice given yet", 0, 1, 0, 1, "GALCOMHQ"},
        {"three weeks and a day", 0, 1, now - 3 * week - 1440, screen_comm_link, "T3"},
        {"the notice's own minute", 0, 1, now + 1, screen_comm_link, "T0"},
        {"in a fighter", 1, 1, now - 3 * week, 1, "GALCOMHQ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        active_screen = screen_flight;
        record_.clock = now;
        record_.status = c.status;
        craft_slots[0].status_notice_minute = c.notice_minute;
        craft_slot& craft = c.slot == 0 ? craft_slots[0] : out(c.slot, LAUNCH_T_FIGHTER);
        dynamic& base = world_object(station_, LAUNCH_T_STATION, "ORION");
        base.label_name = hq;
        target(craft, &base);
        transit_dock_player();
        EXPECT_EQ(active_screen, c.screen);
        EXPECT_EQ(return_screen, screen_flight);
        EXPECT_STREQ(reason_, c.reason);
        base.label_name = nullptr;
        sol_->remove_object(&base, false);
        if (c.slot != 0)
            sol_->remove_object(&craft, false);
    }
    record_.status = 0;
    craft_slots[0].status_notice_minute = 0;
}

// The command craft at a station is asked first whether to take a derelict of another race, then
// whether to hand over the craft it tows; each answer goes on to the base's screen, a delivered
// craft gone from the world.
TEST_F(DockingTest, CaptureAndDeliveryQuestionsComeBeforeTheBase)
{
    dynamic& base = world_object(station_, LAUNCH_T_STATION, "ORION");
    base.derelict = 1;
    base.race = 7;
    target(craft_slots[0], &base);
    transit_dock_player();
    EXPECT_EQ(said_and_cleared().back(), "TRANSIT_CAPTURE?");
    EXPECT_EQ(active_screen, screen_flight);
    transit_capture_answer(0);
    EXPECT_EQ(active_screen, 5);

    active_screen = screen_flight;
    base.derelict = 0;
    base.race = craft_slots[0].race;
    // The objects share the station's class: the base keeps its name.
    dynamic& towed = world_object(other_, LAUNCH_T_FIGHTER, "ORION");
    craft_slots[0].towing = &towed;
    towed.towed_by = &craft_slots[0];
    transit_dock_player();
    EXPECT_EQ(said_and_cleared().back(), "TRANSIT_DELIVER?");
    transit_deliver_answer(1);
    EXPECT_NE(towed.status, STATUS_ACTIVE) << "delivered";
    EXPECT_EQ(active_screen, 5);
    craft_slots[0].towing = nullptr;
}

// At a station the command craft hands over its prisoners for experience; each intruder found
// aboard costs experience and a fine, or twice the experience when the fine cannot be paid.
TEST_F(DockingTest, TheCommandCraftHandsOverItsVisitorsAtAStation)
{
    crew_.place<PRISONER_CLASS>(crew_position_of_slot(crew_slot_prisoners_first),
                                static_cast<int16_t>(crew_slot_prisoners_first), 0, 19);
    for (int k = 0; k < 2; ++k) {
        const int id = crew_slot_intruders_first + k;
        crew_.place<INTRUDER_CLASS>(crew_position_of_slot(id), static_cast<int16_t>(id), 0, 20);
    }
    record_.experience = 1000;
    record_.finances = 6000;
    dynamic& base = world_object(station_, LAUNCH_T_STATION, "ORION");
    target(craft_slots[0], &base);
    transit_dock_player();
    EXPECT_EQ(active_screen, 5);
    EXPECT_EQ(record_.experience, 1000 + 2 - 250 - 500);
    EXPECT_EQ(record_.finances, 1000);
}

// An ATV boards a shuttle only while the shuttle carries no vehicle; else the ship computer names
// the shuttle that is full.
TEST_F(DockingTest, AnAtvEntersAShuttleOnlyWhenItsVehicleBayIsEmpty)
{
    for (const uint8_t carried : {uint8_t{2}, carried_none}) {
        SCOPED_TRACE(carried);
        craft_slot& shuttle = out(17, LAUNCH_T_SHUTTLE);
        craft_slot& atv = out(33, LAUNCH_T_FIGHTER);
        record_.shuttles[0].vehicle = carried;
        record_.vehicles[0].state = CRAFT_DEPLOYED;
        target(atv, &shuttle);
        clear_recorded_calls();
        transit_dock_player();
        if (carried != carried_none) {
            EXPECT_EQ(said_and_cleared(), std::vector<std::string>{"SC-1 TRANSIT_ATV_DOCK_CONFLICT"});
            EXPECT_EQ(atv.deploy_state, DEPLOY_OUT);
            sol_->remove_object(&atv, false);
        } else {
            EXPECT_EQ(atv.deploy_state, DEPLOY_STOWED) << "taken aboard";
            EXPECT_FALSE(listed(atv));
            EXPECT_EQ(record_.shuttles[0].vehicle, 0);
            EXPECT_EQ(player_craft, &shuttle) << "the player came aboard with it";
        }
        sol_->remove_object(&shuttle, false);
    }
}

// A fighter docking with the command craft is taken aboard: the record gets its charge back, the
// slot is stowed and out of the world, and the player who flew it is in the command craft again.
// A record that refuses leaves it escorting the carrier with the refusal said.
TEST_F(DockingTest, TheCommandCraftTakesAFighterAboardOrItEscorts)
{
    record_.powerAllocation[0] = 5;
    record_.fighters[0].state = CRAFT_DEPLOYED;
    craft_slot& fighter = out(1, LAUNCH_T_FIGHTER);
    fighter.charge_micro = 37 * 1000000;
    fighter.launcher = &craft_slots[0];
    target(fighter, &craft_slots[0]);
    transit_dock_player();
    EXPECT_EQ(record_.fighters[0].charge, 37);
    EXPECT_EQ(fighter.deploy_state, DEPLOY_STOWED);
    EXPECT_FALSE(listed(fighter));
    EXPECT_EQ(player_craft, &craft_slots[0]);

    record_.systems[55].health = 10;
    record_.fighters[1].state = CRAFT_DEPLOYED;
    craft_slot& refused = out(2, LAUNCH_T_FIGHTER);
    clear_recorded_calls();
    EXPECT_FALSE(craft_slots[0].recover_craft(&refused));
    EXPECT_EQ(refused.deploy_state, DEPLOY_OUT);
    EXPECT_EQ(refused.order, ORDER_ESCORT);
    EXPECT_EQ(refused.leader, &craft_slots[0]);
    EXPECT_EQ(said_and_cleared(), std::vector<std::string>{"PAPI_FLIGHTDECKDAMAGED"});
}

// A fighter whose crew sit in its escape pod is recovered as the pod: the crew come aboard and
// the record is not asked for a bay.
TEST_F(DockingTest, AFighterInItsPodBringsItsCrewHome)
{
    player_craft = &craft_slots[0];
    record_.systems[55].health = 10;
    craft_slot& fighter = out(2, LAUNCH_T_FIGHTER);
    fighter.deploy_state = DEPLOY_POD;
    EXPECT_TRUE(craft_slots[0].recover_craft(&fighter));
    EXPECT_EQ(said_and_cleared(), std::vector<std::string>{"DVV92AMO"});
    EXPECT_EQ(fighter.deploy_state, DEPLOY_STOWED);
    EXPECT_FALSE(listed(fighter));
}

// A defector reaching a carrier of the other side is the player's no more: it leaves the world
// with the record counting it lost.
TEST_F(DockingTest, ADefectorReachingItsNewSideIsLost)
{
    dynamic& carrier = world_object(other_, LAUNCH_T_CARRIER);
    record_.fighters[4].state = CRAFT_DEPLOYED;
    craft_slot& fighter = out(5, LAUNCH_T_FIGHTER);
    fighter.deploy_state = DEPLOY_DEFECTED;
    EXPECT_TRUE(carrier.recover_craft(&fighter));
    EXPECT_EQ(fighter.deploy_state, DEPLOY_STOWED);
    EXPECT_FALSE(listed(fighter));
    EXPECT_EQ(record_.fighters[4].state, CRAFT_DESTROYED);
}

// The person boards a fighter on the ground within reach; its pilot steps out first. Without a
// pilot's assignment the fighter is the person's to take.
TEST_F(DockingTest, ThePersonBoardsAFighterOnlyWithinReach)
{
    craft_slot& person = out(66, LAUNCH_T_FIGHTER);
    craft_slot& fighter = out(6, LAUNCH_T_FIGHTER);
    person.radius = 1.0f;
    fighter.on_ground = 1;
    record_.fighters[5].state = CRAFT_DEPLOYED;
    person.pos.x = fighter.pos.x + 1.0 + 10.0 + 2.0;
    target(person, &fighter);
    ASSERT_TRUE(person.is_player_person());

    transit_board_craft();
    EXPECT_EQ(board_target, nullptr) << "out of reach: nothing happens";

    person.pos.x = fighter.pos.x + 1.0 + 10.0 + 0.5;
    transit_board_craft();
    EXPECT_EQ(board_target, &fighter);
    EXPECT_EQ(dock_target, &fighter);
}

// A craft counts as ready when someone sits in it who is assigned to it: a pilot (or the player)
// for a fighter, anyone for a shuttle; a live intruder aboard or a record not ready keeps it in.
TEST_F(DockingTest, ReadinessCountsTheCrewSeatedInTheirOwnCraft)
{
    const int engineer = crew_slot_flight_engineers_first;
    const struct {
        const char* what;
        int id;
        int16_t assignment;
        int room;
        int ready_index;
        bool ready;
    } cases[] = {
        {"pilot in his fighter", 9, static_cast<int16_t>(ASSIGN_FC_PILOT + 2), 59 + 2, 2, true},
        {"pilot in another fighter", 9, static_cast<int16_t>(ASSIGN_FC_PILOT + 3), 59 + 2, 2, false},
        {"engineer in a fighter", engineer, static_cast<int16_t>(ASSIGN_FC_PILOT + 2), 59 + 2, 2, false},
        {"engineer in a shuttle", engineer, static_cast<int16_t>(ASSIGN_SC + 1), 75 + 1, 17, true},
        {"player in his fighter", 0, static_cast<int16_t>(ASSIGN_FC_PILOT + 4), 59 + 4, 4, true},
    };
    record_.fighters[2].state = CRAFT_READY;
    record_.fighters[4].state = CRAFT_READY;
    record_.shuttles[1].state = CRAFT_READY;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int position = crew_position_of_slot(c.id);
        PERSON_CLASS& person =
            crew_.place<FLIGHT_ENGINEER_CLASS>(position, static_cast<int16_t>(c.id), c.assignment, c.room);
        update_craft_readiness();
        EXPECT_EQ(craft_ready[c.ready_index] != 0, c.ready);
        crew_.room(c.room).removeOccupant(&person);
        record_.crew[static_cast<size_t>(position)] = nullptr;
    }
    crew_.place<FLIGHT_ENGINEER_CLASS>(crew_position_of_slot(engineer), static_cast<int16_t>(engineer), ASSIGN_SC + 1,
                                       75 + 1);
    update_craft_readiness();
    EXPECT_TRUE(shuttle_ready(1));
    record_.shuttles[1].state = CRAFT_ENGINEERING;
    update_craft_readiness();
    EXPECT_FALSE(shuttle_ready(1)) << "record not ready";
    record_.shuttles[1].state = CRAFT_READY;
    crew_.place<INTRUDER_CLASS>(crew_position_of_slot(crew_slot_intruders_first),
                                static_cast<int16_t>(crew_slot_intruders_first), 0, 75 + 1);
    update_craft_readiness();
    EXPECT_FALSE(shuttle_ready(1)) << "intruder aboard";
}

}  // namespace
