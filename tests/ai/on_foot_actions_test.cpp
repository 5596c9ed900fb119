/*
 * Starts a station service for a person on foot, runs the on-foot actions in fixed time steps and
 * checks that the busy time adds up and the service's cure is applied on the way.
 */
#include "ai/on_foot_actions.h"

#include <gtest/gtest.h>

#include <memory>

#include "ai/item_manager.h"
#include "ai/station_service.h"
#include "core/fp_gear.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "tests/ai/item_table_kit.h"

namespace {

TEST(OnFootActions, TheBusyPersonsStationServiceRunsOn)
{
    item_kit::fill_table();
    GAMER_CLASS record;
    gamer = &record;
    record.crew[0] = std::make_unique<MARINE1_CLASS>();
    PERSON_CLASS& me = *record.crew[0];
    me.setHealth(100);
    me.setAilment(0);
    me.setFlags(PERSON_RADIATED);
    dynamic person;
    person.crew_index = 0;
    person.slot = -1;
    dvItemMgr items;
    items.setup(me.inventory, false, 0, &person);
    person.items = &items;
    player_craft = &person;

    fp_station_service_start(person, 0);
    ASSERT_EQ(person.fp_busy, 1);
    // The busy time starts at 1 and grows by 100 a step: 1501 after fifteen steps, 1601 after
    // sixteen, so the cure at 1500 ms has come due.
    for (int step = 0; step < 16; ++step)
        fp_actions(&person, 100);
    EXPECT_EQ(person.fp_busy, 1601);
    EXPECT_EQ(me.getFlags() & PERSON_RADIATED, 0) << "cured at 1500 ms";

    // The globals point at locals of this test and must be cleared before those go out of scope.
    person.items = nullptr;
    player_craft = nullptr;
    gamer = nullptr;
    item_mgr_table_free();
    comm_messages_flush();
}

}  // namespace
