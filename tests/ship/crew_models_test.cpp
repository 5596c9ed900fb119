// The model a crew member is put into the world with: the player his own, everyone else his group's.
#include <gtest/gtest.h>

#include <cstdio>

#include "ship/crew_classes.h"
#include "ship/crew_models.h"
#include "ship/crew_table.h"
#include "support/crew_record_kit.h"

namespace {

TEST(CrewModelFileTest, EachCrewMemberIsPutIntoTheWorldAsHisGroupsModel)
{
    test_support::CrewRecordKit kit;
    std::snprintf(kit.record->selfModel, sizeof kit.record->selfModel, "OFFICER_FCMDR.3D");
    // Slot 80 gets a type 3 marine so that the class of the person there shows in his model. Slot
    // 116, where the test places nobody, reads as infantry.
    kit.place<MARINE3_CLASS>(crew_position_of_slot(80), 80, ASSIGN_OFF_DUTY, -1);
    struct Case {
        int id;
        const char* model;
    };
    // The ids are slots, taken mostly at the edges of groups: 36 and 37 part system from flight
    // engineers, 116 and 117 marines from guests. 237 is one past the last slot and gets a model
    // as well.
    const Case cases[] = {
        {0, "OFFICER_FCMDR.3D"},
        {2, "OFFICER_FO.3D"},
        {13, "PILOT_LACE.3D"},
        {36, "CREW_SENGINEER.3D"},
        {37, "CREW_FENGINEER.3D"},
        {57, "CREW_MEDIC.3D"},
        {80, "MARINE_SFORCE.3D"},
        {116, "MARINE_INFANTRY.3D"},
        {117, "OFFICER_GUEST.3D"},
        {196, "OFFICER_GUEST.3D"},
        {236, "OFFICER_GUEST.3D"},
        {237, "OFFICER_M.3D"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(crew_model_file(c.id), c.model) << "id " << c.id;
}

}  // namespace
