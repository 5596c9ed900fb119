// Frame passes with a ship beside the command craft: the klaxon's scan asks the relation tests
// whether the ship is hostile, and a hostile one sounds the klaxon three times.
#include <gtest/gtest.h>

#include <vector>

#include "core/frame_clock.h"
#include "core/region_table.h"
#include "flight_frames.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "render/host_services.h"
#include "shell/frame_loop.h"
#include "shell/front_switch.h"
#include "shell/key_input.h"
#include "ship/screens.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"
#include "world/alliance.h"
#include "world/command_state.h"
#include "world/object_groups.h"
#include "world/region_load.h"
#include "world/relations.h"

namespace {

enum : int { hostile_trace_none, hostile_trace_cruiser };

constexpr int hostile_trace_terran = 1;
constexpr int hostile_trace_gammulan = 10;  // at war with the Terrans
constexpr uint8_t hostile_trace_military = 0;

class HostileTraceTest : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        kit_.classes({class_of("OBJECT", 0, {}), class_of("CRUISER", hostile_trace_cruiser, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("CRUISER.3D", 23)});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        sol_ = region_load(kit_.region_named("Sol"), false, false);
        alliance_init();

        host_services.present_frame = [] {};
        craft_slot& command = craft_slots[0];
        command.deploy_state = 1;
        command.flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
        command.status = STATUS_ACTIVE;
        command.race = hostile_trace_terran;
        command.side = hostile_trace_military;
        sol_->insert_object(&command, nullptr);
        shell_test::begin_flight_frames(&command);
        last_tick_ms -= 40;
        klaxon_count = 0;
        elapse_timer[1] = 2500;  // the scan is due on the first pass
    }

    void TearDown() override
    {
        // The twelve-second tick may have rebuilt the deployed craft's missile lists, and the kit
        // destroys the slots without freeing them; they go here, as a world restart frees them.
        for (int i = 0; i < craft_slot_count; ++i) {
            delete[] craft_slots[i].missile_load;
            craft_slots[i].missile_load = nullptr;
        }
        free_regions();
        while (flush_groups()) {
        }
        host_services.present_frame = kept_present_;
        pause_count = 0;
        klaxon_count = 0;
        shell_test::end_flight_frames();
    }

    dynamic* ship(int race) const
    {
        dynamic* const made = sol_->create_object(hostile_trace_cruiser, {3000, 0, 0}, {0, 0, 0});
        made->race = static_cast<uint8_t>(race);
        made->side = hostile_trace_military;
        return made;
    }

    // The klaxons left to sound after each of four passes.
    std::vector<int> klaxons_over_passes()
    {
        std::vector<int> left;
        for (int pass = 0; pass < 4; ++pass) {
            EXPECT_FALSE(run_frame_pass());
            left.push_back(klaxon_count);
        }
        return left;
    }

    test_support::ObjectKit kit_;
    // The frame pass places the player's craft from the player record.
    test_support::CrewRecordKit record_;
    region* sol_ = nullptr;
    const decltype(host_services.present_frame) kept_present_ = host_services.present_frame;
};

TEST_F(HostileTraceTest, AHostileShipSoundsTheKlaxonThreeTimes)
{
    ASSERT_NE(ship(hostile_trace_gammulan), nullptr);
    EXPECT_EQ(klaxons_over_passes(), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(craft_slots[0].hostile_present, 1);
}

TEST_F(HostileTraceTest, WhatTheRelationTestsRuleOutRaisesNoAlarm)
{
    struct Case {
        const char* what;
        int race;
        void (*change)(dynamic& ship);
        std::vector<int> klaxons;
    };
    const Case cases[] = {
        {"a Terran ship", hostile_trace_terran, [](dynamic&) {}, {0, 0, 0, 0}},
        {"a derelict enemy", hostile_trace_gammulan, [](dynamic& s) { s.derelict = 1; }, {0, 0, 0, 0}},
        {"a dormant enemy", hostile_trace_gammulan, [](dynamic& s) { s.dormant_ms = 60000; }, {0, 0, 0, 0}},
        // Cloaked ships are not hidden from the player's own craft.
        {"a stealthy enemy", hostile_trace_gammulan, [](dynamic& s) { s.stealth = 1; }, {3, 2, 1, 0}},
        {"a Terran ship the command craft met as an enemy", hostile_trace_terran,
         [](dynamic& s) { alliance_link(&craft_slots[0], &s, true); }, {3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        dynamic* const made = ship(c.race);
        ASSERT_NE(made, nullptr) << c.what;
        c.change(*made);
        craft_slots[0].hostile_present = 0;
        klaxon_count = 0;
        elapse_timer[1] = 2500;
        EXPECT_EQ(klaxons_over_passes(), c.klaxons) << c.what;
        sol_->remove_object(made, true);
        made->free_parts(false);
        dynamic_release(made);
    }
}

}  // namespace
