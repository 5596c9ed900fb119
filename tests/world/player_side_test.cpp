// The player's race and caste spread to every object of the player's side.
#include <gtest/gtest.h>

#include "objects/craft_slots.h"
#include "objects/object_lifetime.h"
#include "region_fixture.h"
#include "world/player_side.h"

namespace region_test {
namespace {

using PlayerSideTest = RegionFixture;

// Slots 0 and 66 stand for the whole craft-slot table, and the probe and the unit are reached
// through the command slot that holds them.
TEST_F(PlayerSideTest, SlotsProbesUnitsAndCrewOutsideJoinTheSide)
{
    region_load(sol_, false, false);
    dynamic* const crewman = spawn(sol_, type_fighter);
    // An index of 4 marks a crew member, while -1 marks the stranger, whose race of 9 must survive
    // the spread.
    crewman->crew_index = 4;
    dynamic* const stranger = spawn(sol_, type_fighter);
    stranger->crew_index = -1;
    stranger->race = 9;
    dynamic* const probe = light(type_probe);
    dynamic* const unit = light(type_rock);
    craft_slot& command = craft_slots[0];
    command.probe_slots[3].object = probe;
    command.atv_units[15] = unit;

    player_race = 7;
    player_caste = 3;
    set_player_race_caste();
    for (const dynamic* const object : {static_cast<dynamic*>(&craft_slots[0]), static_cast<dynamic*>(&craft_slots[66]),
                                        probe, unit, crewman}) {
        EXPECT_EQ(object->race, 7);
        EXPECT_EQ(object->side, 3);
    }
    EXPECT_EQ(stranger->race, 9) << "only crew members out in the world join";

    // The light objects are in no region's list, so the fixture's teardown would not free them.
    // The slots drop their pointers first, so that none is left to a released object.
    command.probe_slots[3].object = nullptr;
    command.atv_units[15] = nullptr;
    for (dynamic* const object : {probe, unit}) {
        object->free_parts(false);
        dynamic_release(object);
    }
    player_race = 0;
    player_caste = 0;
}

}  // namespace
}  // namespace region_test
