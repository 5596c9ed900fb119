/*
 * Checks which figure code a person on foot is drawn with and when the weapon in the hand is put
 * back to rest. The player's code comes from career, sex and place, a crew member's from the crew
 * record behind crew_index, and anyone else's from the object type. The pose tests hang a model on
 * the hand node, move it and see whether the reset, called directly or through the object's
 * update, returns it to zero. Bodies made in a test are handed to a manager that outlives them, so
 * each test takes its body back out at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ai/person_figure.h"
#include "model/dv_model.h"
#include "ship/crew_classes.h"
#include "ship/crew_slots.h"
#include "ship/crew_table.h"
#include "support/on_foot_world.h"

namespace on_foot_test {
namespace {

class PersonFigure : public testing::Test, protected OnFootWorld {
protected:
    // A crew member of slot id, of the class given, behind a person on Terra.
    template <class crew_class>
    dynamic* crew_person(int id)
    {
        // The record stores crew by position while the person refers to them by slot id, so the id
        // is converted here and kept as it is in crew_index. A second call with the same id
        // replaces the earlier crew member.
        record->crew[static_cast<size_t>(crew_position_of_slot(id))] = std::make_unique<crew_class>();
        dynamic* const person = make_person({});
        person->crew_index = static_cast<int16_t>(id);
        return person;
    }
};

TEST_F(PersonFigure, ThePlayersFigureFollowsHisCareerAndSex)
{
    struct career_case {
        int16_t career;
        int16_t sex;
        int code;
    };
    // Each row is career, sex and expected code. Career 0 is listed with both sexes because its
    // code differs between them, 1 and 0.
    const career_case cases[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 3}, {2, 1, 3}, {3, 0, 5}, {4, 0, 4},
                                 {5, 0, 7}, {8, 0, 10}, {9, 0, 6}, {10, 0, 13}};
    for (const career_case& c : cases) {
        record->career = c.career;
        record->sex = c.sex;
        EXPECT_EQ(player->fp_character_code(), c.code) << "career " << c.career << " sex " << c.sex;
    }
    // The career is still 10 from the last row, which gave 13 on Terra. In space the same player
    // gets 6.
    player_in(space);
    EXPECT_EQ(player->fp_character_code(), 6) << "off a planet surface";
    player_in(terra);
}

TEST_F(PersonFigure, CrewMembersByTheirPostAndOthersByTheirType)
{
    // The two marines differ in class as well as slot: MARINE4_CLASS gives 7 and MARINE1_CLASS
    // gives 5, so the post alone does not settle the figure.
    EXPECT_EQ(crew_person<MARINE4_CLASS>(crew_slot_marines_first)->fp_character_code(), 7);
    EXPECT_EQ(crew_person<MARINE1_CLASS>(crew_slot_marines_first + 1)->fp_character_code(), 5) << "marine type 2";
    EXPECT_EQ(crew_person<CHIEF_ENGINEER_CLASS>(1)->fp_character_code(), 2);
    EXPECT_EQ(crew_person<SCORPION_CLASS>(crew_slot_pilots_first)->fp_character_code(), 3);
    EXPECT_EQ(crew_person<MEDIC_CLASS>(crew_slot_medics_first)->fp_character_code(), 11);
    EXPECT_EQ(crew_person<SYSTEM_ENGINEER_CLASS>(crew_slot_system_engineers_first)->fp_character_code(), 12);
    EXPECT_EQ(crew_person<GUEST_CLASS>(crew_slot_guests_first)->fp_character_code(), 13);
    dynamic* const stranger = make_person({});
    EXPECT_EQ(stranger->fp_character_code(), 13) << "type 5 has no figure of its own";
    // Only the first medic post was filled above. The one after it is empty, so the lookup finds
    // no crew member and the object type decides again.
    stranger->crew_index = crew_slot_medics_first + 1;
    EXPECT_EQ(stranger->fp_character_code(), 13) << "an empty post counts as no crew record";
}

// The hand's model is put back to rest for the armed figures only.
TEST_F(PersonFigure, TheWeaponPoseIsResetForArmedFiguresOnly)
{
    auto body = test_support::model_node("body");
    dvModel* const hand = test_support::add_child(*body, test_support::model_node("~rweapon"));
    dvModel* const held = test_support::add_child(*hand, test_support::model_node("rifle"));
    // Kept so that the manager can be given its former body back, since the one made here is
    // destroyed when the test ends.
    dvModel* const body_before = items.bodyModel();
    items.setBodyModel(body.get());
    struct pose_case {
        int16_t career;
        bool reset;
    };
    // Career 3 has figure 5, which is armed, and career 10 has figure 13, which is not. The pose
    // is set again for each case because the first one clears it.
    for (const pose_case& c : {pose_case{3, true}, pose_case{10, false}}) {
        record->career = c.career;
        held->setPosition(dvVector(0.1f, 0.2f, 0.3f));
        held->setRotation(dvVector(0.5f, 0.0f, 0.0f));
        player->fp_reset_weapon_pose();
        EXPECT_EQ(held->getPosition().x, c.reset ? 0.0f : 0.1f) << "career " << c.career;
        EXPECT_EQ(held->rotation.x, c.reset ? 0.0f : 0.5f) << "career " << c.career;
    }
    items.setBodyModel(body_before);
}

// Each frame of a person's update puts the hand's model back to rest before the AI aims it.
TEST_F(PersonFigure, TheObjectUpdateResetsTheWeaponPose)
{
    dynamic* const marine = crew_person<MARINE4_CLASS>(crew_slot_marines_first);
    auto body = test_support::model_node("body");
    dvModel* const hand = test_support::add_child(*body, test_support::model_node("~rweapon"));
    marine->items->setBodyModel(body.get());
    // Hangs the marine's weapon on the hand node. The body has to be set first, as that is where
    // the node is found.
    marine->items->attachGear();
    dvModel* const held = hand->getChild(0);
    ASSERT_NE(held, nullptr) << "the rifle hangs in the hand";
    held->setPosition(dvVector(0.1f, 0.2f, 0.3f));
    marine->think_ms = 100000;
    marine->update(40);
    EXPECT_EQ(held->getPosition().x, 0.0f);
    // The rifle's model is the manager's.
    hand->detachChild(held);
    // The marine and his manager belong to the fixture and outlive this local body, so the pointer
    // to it must not stay behind.
    marine->items->setBodyModel(nullptr);
}

}  // namespace
}  // namespace on_foot_test
