/*
 * Checks when the player's craft can destroy itself, what that does to the player's status and who
 * gets out of a landed shuttle. Each test puts a craft in player_craft, in space or on a planet
 * surface, and calls self_destruct, where 0 only asks whether it is possible and 1 carries it out.
 * The return value is compared with the captured debug log, whose text shows whether a destruction
 * took place. The transition state, the player record and the surface's object list are shared
 * between calls, so they are reset between cases or in TearDown.
 */
#include "world/self_destruct.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/crew_classes.h"
#include "ship/crew_table.h"
#include "ship/gamer.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"
#include "support/tactical_kit.h"
#include "world/transit_state.h"

namespace {

using test_support::TACTICAL_BODY;
using test_support::TACTICAL_FIGHTER;
using test_support::TACTICAL_PERSON;
using test_support::TACTICAL_SHUTTLE;
using test_support::TACTICAL_TANK;

// Differs from 2 and 4, the statuses self_destruct sets in these tests, so a status left alone can
// be told from one that was written.
constexpr int16_t destruct_test_status = 7;

// The player record's own person and whatever craft a case puts him in, in space or on the kit's
// flat surface.
class SelfDestructTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        comm_messages_init();
        crew_.place<MARINE1_CLASS>(0, 0, ASSIGN_ON_STATION, -1);
        record.status = destruct_test_status;
    }
    void TearDown() override
    {
        // persons() returns a separate list, so removing objects from the surface does not disturb
        // the loop. These people have no slot and are released outright.
        for (dynamic* person : persons()) {
            kit_.surface()->remove_object(person, false);
            person->free_parts(false);
            dynamic_release(person);
        }
        // Crew in slots of their own stepped out equipped like any other person.
        for (dynamic* o = kit_.surface()->objects; o != nullptr;) {
            // The next pointer is read before the object is taken off the list. A person in a slot
            // only has its parts freed, since the slot itself is not a separate allocation.
            dynamic* const next = o->next;
            if (o->is_person() && o->slot >= 0) {
                kit_.surface()->remove_object(o, false);
                o->free_parts(false);
            }
            o = next;
        }
        player_craft = nullptr;
        transit_state = TRANSIT_STATE_NONE;
        comm_messages_flush();
    }

    std::vector<dynamic*> persons() const
    {
        std::vector<dynamic*> found;
        // Only people without a slot count, which leaves out a player's person placed in slot 66.
        for (dynamic* o = kit_.surface()->objects; o != nullptr; o = o->next)
            if (o->is_person() && o->slot < 0)
                found.push_back(o);
        return found;
    }

    static bool destroyed(const test_support::CapturedDebugLog& log)
    {
        return log.text().find("destroyed by Self Destruct") != std::string::npos;
    }

    test_support::CrewRecordKit crew_;
    // Bound to the record inside crew_, so crew_ has to be declared first: members are initialised
    // in the order of declaration.
    GAMER_CLASS& record = *crew_.record;
    test_support::TacticalKit kit_{{"CREW_SENGINEER.3D"}};
};

TEST_F(SelfDestructTest, TheCraftAndPlaceDecideWhetherAndWithWhatStatus)
{
    struct destruct_case {
        const char* what;
        int slot;
        int16_t type;
        bool surface;
        bool possible;
        int16_t status;
    };
    // A fighter gives status 2 in either place. The command craft and the player's person give 4
    // in space but leave the status alone on a planet. A ground vehicle in space can't destroy
    // itself, so nothing changes.
    const destruct_case cases[] = {
        {"fighter in space", 1, TACTICAL_FIGHTER, false, true, 2},
        {"command craft in space", 0, TACTICAL_BODY, false, true, 4},
        {"the player's person in space", 66, TACTICAL_PERSON, false, true, 4},
        {"shuttle in space", 17, TACTICAL_SHUTTLE, false, true, 4},
        {"ground vehicle in space", 33, TACTICAL_TANK, false, false, destruct_test_status},
        {"fighter on a planet", 2, TACTICAL_FIGHTER, true, true, 2},
        {"command craft on a planet", 0, TACTICAL_BODY, true, true, destruct_test_status},
        {"the player's person on a planet", 66, TACTICAL_PERSON, true, true, destruct_test_status},
    };
    for (const destruct_case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have changed both values, and a transition still set would make
        // self_destruct refuse, as the next test shows.
        record.status = destruct_test_status;
        transit_state = TRANSIT_STATE_NONE;
        player_craft = kit_.make_slot(c.slot, c.type, c.surface ? kit_.surface() : kit_.space(), vec3d{});
        // A new log for each case keeps an earlier destruction from being counted here.
        const test_support::CapturedDebugLog log(1);
        EXPECT_EQ(self_destruct(0), c.possible);
        EXPECT_EQ(destroyed(log), false) << "asking destroys nothing";
        EXPECT_EQ(self_destruct(1), c.possible);
        EXPECT_EQ(destroyed(log), c.possible);
        EXPECT_EQ(record.status, c.status);
    }
}

TEST_F(SelfDestructTest, NothingWhileATransitionRuns)
{
    // The same fighter in space succeeds in the table above, so the refusal here comes from the
    // transition alone.
    dynamic* const craft = kit_.make_slot(1, TACTICAL_FIGHTER, kit_.space(), vec3d{});
    player_craft = craft;
    transit_state = 1;
    const test_support::CapturedDebugLog log(1);
    EXPECT_FALSE(self_destruct(1));
    EXPECT_FALSE(destroyed(log));
}

TEST_F(SelfDestructTest, ALandedShuttleLandsItsCabinThenItsVehicleCrewFirst)
{
    // The cabin's crew member has the higher index, so going by index would put the vehicle's crew
    // first and give the party the wrong leader.
    constexpr int cabin_id = 18;
    constexpr int vehicle_id = 17;
    constexpr int carried_vehicle = 2;
    crew_.place<SYSTEM_ENGINEER_CLASS>(crew_position_of_slot(vehicle_id), vehicle_id, ASSIGN_OC + carried_vehicle,
                                       91 + carried_vehicle);
    crew_.place<SYSTEM_ENGINEER_CLASS>(crew_position_of_slot(cabin_id), cabin_id, ASSIGN_SC, 75);
    // Ties vehicle 2 to the shuttle. The same number is in the crew member's assignment above,
    // which is how that person counts as the vehicle's crew.
    record.shuttles[0].vehicle = carried_vehicle;
    // This 17 is the craft's slot; vehicle_id has the same value but is compared with crew_index
    // below.
    dynamic* const shuttle = kit_.make_slot(17, TACTICAL_SHUTTLE, kit_.surface(), vec3d{500.0, 0.0, 0.0});
    shuttle->on_ground = 1;
    player_craft = shuttle;
    const test_support::CapturedDebugLog log(1);
    ASSERT_TRUE(self_destruct(1));

    EXPECT_TRUE(destroyed(log));
    const std::vector<dynamic*> party = persons();
    ASSERT_EQ(party.size(), 2u);
    const auto cabin = std::find_if(party.begin(), party.end(), [](const dynamic* p) { return p->crew_index == cabin_id; });
    const auto driver = std::find_if(party.begin(), party.end(), [](const dynamic* p) { return p->crew_index == vehicle_id; });
    // find_if returns end() when nobody matches, so both results are checked before they are
    // dereferenced.
    ASSERT_NE(cabin, party.end());
    ASSERT_NE(driver, party.end());
    EXPECT_EQ((*cabin)->leader, nullptr) << "the cabin's crew leads";
    EXPECT_EQ((*driver)->leader, *cabin);
    EXPECT_EQ(record.status, destruct_test_status);
}

}  // namespace
