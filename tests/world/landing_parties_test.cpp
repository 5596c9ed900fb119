/*
 * Checks how crew members become persons on a surface and how they are taken back aboard. Ids
 * written to a shuttle's away list are landed by deploy_away_team or transit_land_party, while
 * transporter_deploy takes those assigned to the transporter room. The tests then compare three
 * views of one crew member: the person object in the surface's list, the assignment in the crew
 * record and the entry in the away list. The fixture supplies the powered control and the officer
 * on station that the transporter needs, and afterwards releases the persons the calls created.
 */
#include "world/landing_parties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "ship/comm_messages.h"
#include "ship/crew_classes.h"
#include "ship/crew_table.h"
#include "ship/gamer.h"
#include "support/crew_record_kit.h"
#include "support/tactical_kit.h"
#include "world/waypoint_sets.h"

namespace {

using test_support::TACTICAL_SHUTTLE;

constexpr int party_first_engineer = 17;
constexpr int party_space_marine = 80;
constexpr int party_room_transporter = 5;

// The command craft in space, a shuttle standing on the kit's flat surface, crew members of the player record, and a
// transporter ready to send (an officer on station, its control powered).
class LandingPartyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        items_.assign(item_def_count, ItemDef{});
        item_defs = items_.data();
        asset_manager.parse("CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                            "    POWER\n    {\n        transporter control, 10, 5;\n    }\n}\n");
        std::snprintf(record.assetModel, sizeof record.assetModel, "SHIP.3D");
        // Belongs to the single power entry of the class parsed above. The evacuation test sets it
        // to 0 to cut the transporter's power.
        record.powerAllocation[0] = 5;
        crew_.place<EMPTY_OFFICER_CLASS>(1, 1, ASSIGN_ON_STATION, -1);
        comm_messages_init();
        kit_.make_slot(0, test_support::TACTICAL_BODY, kit_.space(), vec3d{});
        shuttle = kit_.make_slot(17, TACTICAL_SHUTTLE, kit_.surface(), vec3d{1000.0, 2000.0, 0.0});
        shuttle->on_ground = 1;
        // The away team is kept in the priority_targets bytes of the shuttle's craft control, so
        // writing through this pointer edits the team directly.
        away = craft_control_of(shuttle)->priority_targets;
        // 255 marks a free entry. Zero would not do, since it can be read as a crew id.
        std::fill(away, away + 64, uint8_t{255});
    }
    void TearDown() override
    {
        // persons() returns a copy of the list, so unlinking and releasing objects does not
        // disturb this loop. An object leaves the region before its memory goes.
        for (dynamic* person : persons()) {
            kit_.surface()->remove_object(person, false);
            person->free_parts(false);
            dynamic_release(person);
        }
        comm_messages_flush();
        // The table is owned by items_, which dies with the fixture, so the global pointer is
        // dropped first.
        item_defs = nullptr;
        asset_manager.parse("");
    }

    PERSON_CLASS& engineer(int id, int16_t assignment, int room)
    {
        return crew_.place<SYSTEM_ENGINEER_CLASS>(crew_position_of_slot(id), static_cast<int16_t>(id), assignment, room);
    }
    PERSON_CLASS& space_marine(int16_t assignment, int room)
    {
        return crew_.place<MARINE3_CLASS>(crew_position_of_slot(party_space_marine), party_space_marine, assignment,
                                          room);
    }

    // The persons the world was given, in the order they were listed.
    std::vector<dynamic*> persons() const
    {
        std::vector<dynamic*> found;
        // Craft share this list with the crew. A negative slot picks out persons that hold no
        // craft slot.
        for (dynamic* o = kit_.surface()->objects; o != nullptr; o = o->next)
            if (o->is_person() && o->slot < 0)
                found.push_back(o);
        return found;
    }
    static dynamic* person_of(const std::vector<dynamic*>& list, int id)
    {
        for (dynamic* p : list)
            if (p->crew_index == id)
                return p;
        return nullptr;
    }

    test_support::CrewRecordKit crew_;
    // Refers into crew_, which must therefore stay declared before it.
    GAMER_CLASS& record = *crew_.record;
    test_support::TacticalKit kit_{{"CREW_SENGINEER.3D"}};
    std::vector<ItemDef> items_;
    dynamic* shuttle = nullptr;
    uint8_t* away = nullptr;
};

TEST_F(LandingPartyTest, APartyStandsInRowsOfThreeBehindItsLeader)
{
    // The first three entries should yield no person: id 0, an id past the crew and a marine. The
    // engineers follow from entry 3, so a landing that stopped at a bad id would leave them
    // behind.
    away[0] = 0;
    away[1] = 250;
    away[2] = party_space_marine;
    space_marine(ASSIGN_ON_STATION, -1);
    for (int n = 0; n < 7; ++n) {
        engineer(party_first_engineer + n, ASSIGN_ON_STATION, -1);
        away[3 + n] = static_cast<uint8_t>(party_first_engineer + n);
    }
    deploy_away_team('4', shuttle);

    const std::vector<dynamic*> party = persons();
    ASSERT_EQ(party.size(), 7u);
    dynamic* const leader = person_of(party, party_first_engineer);
    ASSERT_NE(leader, nullptr);
    // The grid step comes from the leader's own radius, while the grid's starting corner depends
    // on the shuttle's.
    const double spacing = 3.0 * leader->radius;
    for (int n = 0; n < 7; ++n) {
        const int id = party_first_engineer + n;
        SCOPED_TRACE(id);
        dynamic* const p = person_of(party, id);
        ASSERT_NE(p, nullptr);
        // Column is n % 3 and row is n / 3. Engineer 4 stands one step along x and one along y;
        // engineer 6 is back in column 0, in row 2. The corner lies two shuttle radii below the
        // shuttle in x.
        EXPECT_NEAR(p->pos.x, (n % 3) * spacing + 1000.0 - 2.0 * shuttle->radius, 1e-3);
        EXPECT_NEAR(p->pos.y, (n / 3) * spacing + 2000.0, 1e-3);
        EXPECT_EQ(p->landed_mark & 1, 1);
        // The first engineer is the leader and has none himself; the other six point to him.
        EXPECT_EQ(p->leader, n == 0 ? nullptr : leader);
        EXPECT_EQ(person_waypoint_set[static_cast<size_t>(id)], '4') << "the team code is the set";
        EXPECT_EQ(crew_member(id)->getAssignment(), ASSIGN_AWAY);
        EXPECT_EQ(away[3 + n], 255) << "out of the away team";
    }
    EXPECT_EQ(away[1], 250) << "an id past the crew is skipped";
    EXPECT_EQ(away[2], party_space_marine) << "a space force marine stays";
}

TEST_F(LandingPartyTest, TheTransporterPutsEachOneSpacingAlongAndASpaceMarineDiesOnTheSurface)
{
    engineer(party_first_engineer, ASSIGN_TRANSPORTER, party_room_transporter);
    engineer(party_first_engineer + 1, ASSIGN_TRANSPORTER, party_room_transporter);
    PERSON_CLASS& marine = space_marine(ASSIGN_TRANSPORTER, party_room_transporter);
    const vec3d point{3000.0, 4000.0, 0.0};
    // The result is the person placed last, here the second engineer, although the marine was also
    // in the room.
    dynamic* const last = transporter_deploy(kit_.surface(), point);

    const std::vector<dynamic*> arrived = persons();
    ASSERT_EQ(arrived.size(), 2u);
    EXPECT_EQ(last, person_of(arrived, party_first_engineer + 1));
    for (int k = 0; k < 2; ++k) {
        const dynamic* const p = person_of(arrived, party_first_engineer + k);
        ASSERT_NE(p, nullptr);
        // The step is cut to a whole number here, unlike the shuttle's party, whose spacing keeps
        // its fraction.
        const int spacing = static_cast<int>(3.0 * p->radius);
        // Counting starts at one, so the first engineer stands one step from the point and the
        // second two steps. Both stay in row 0, since 1 / 3 and 2 / 3 are 0 in whole numbers.
        EXPECT_NEAR(p->pos.x, point.x + ((k + 1) % 3) * spacing, 1e-3) << k;
        EXPECT_NEAR(p->pos.y, point.y + ((k + 1) / 3) * spacing, 1e-3) << k;
    }
    EXPECT_LE(marine.getHealth(), 0) << "a space force marine does not live on a planet";
}

TEST_F(LandingPartyTest, TheTransporterTakesBackTheMarkedAndHaltsThoseItCannotTake)
{
    for (int n = 0; n < 2; ++n) {
        engineer(party_first_engineer + n, ASSIGN_ON_STATION, -1);
        away[n] = static_cast<uint8_t>(party_first_engineer + n);
    }
    transit_land_party(1, shuttle);
    const std::vector<dynamic*> party = persons();
    ASSERT_EQ(party.size(), 2u);
    dynamic* const marked = person_of(party, party_first_engineer);
    dynamic* const left = person_of(party, party_first_engineer + 1);
    // This bit marks a person for pick-up. The second engineer goes without it, to show that the
    // transporter leaves him alone.
    marked->flags |= 0x08000000;

    // Without power nobody goes: the marked one halts and stays with his party.
    record.powerAllocation[0] = 0;
    transporter_evacuate(kit_.surface());
    EXPECT_EQ(crew_member(party_first_engineer)->getAssignment(), ASSIGN_AWAY);
    EXPECT_EQ(marked->ai_state, AI_STATE_HALT);

    record.powerAllocation[0] = 5;
    // The mark is not set again, so the failed attempt must leave him able to be taken by this
    // one.
    transporter_evacuate(kit_.surface());
    const int16_t taken = crew_member(party_first_engineer)->getAssignment();
    // The new assignment itself is left open; it just has to be neither away nor still waiting for
    // extraction.
    EXPECT_NE(taken, ASSIGN_AWAY);
    EXPECT_NE(taken, ASSIGN_EXTRACT);
    EXPECT_EQ(marked->ai_state, AI_STATE_BEAM_UP);
    EXPECT_EQ(crew_member(party_first_engineer + 1)->getAssignment(), ASSIGN_AWAY);
    EXPECT_NE(left->ai_state, AI_STATE_BEAM_UP);
}

}  // namespace
