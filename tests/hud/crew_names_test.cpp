// The fixed vocabularies of people and peoples: race and caste names, crew slot groups with their
// persons, models, portraits and class ids, speakers, careers and ranks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/race_names.h"
#include "core/text_table.h"
#include "hud/rank_names.h"
#include "objects/craft_slots.h"
#include "ship/crew_classes.h"
#include "ship/crew_models.h"
#include "ship/crew_slots.h"
#include "ship/gamer.h"
#include "ship/speaker_names.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"
#include "support/temp_dir.h"

namespace {

// The name tables and the player's craft are globals, while the temporary folder and crew records
// belong to the fixture and are new for each test.
class CrewNamesTest : public testing::Test {
protected:
    // Without a text table every name reads as its key.
    void SetUp() override { names_init(); }

    // The text table goes first and the names are filled again after it. In the other order the
    // names would still be filled from the loaded texts, and later tests would not read plain
    // keys.
    void TearDown() override
    {
        text_table_free();
        names_init();
        player_craft = nullptr;
    }

    // The three tables take their texts from whatever text table is loaded at the moment of the
    // call, so this must be repeated after a load or a free.
    static void names_init()
    {
        race_names_init();
        caste_names_init();
        post_names_init();
    }

    // Loads a text table of "KEY text" lines and fills the localised tables from it.
    void load_texts(const std::string& lines)
    {
        const std::string path = (dir.path() / "names.lng").string();
        std::FILE* const file = std::fopen(path.c_str(), "wb");
        // A failed ASSERT in a helper leaves only the helper; the calling test runs on with the
        // names it had.
        ASSERT_NE(file, nullptr);
        std::fputs(lines.c_str(), file);
        // Closing writes out the buffered lines, so it has to come before the loader opens the
        // same path.
        std::fclose(file);
        ASSERT_EQ(text_table_load_file(path.c_str()), 0);
        names_init();
    }

    test_support::TempDir dir;
    test_support::CrewRecordKit kit;
};

TEST_F(CrewNamesTest, RaceAndCasteNamesOutsideTheirTablesAreDashes)
{
    struct Case {
        const char* got;
        const char* expected;
    };
    // Race ids end at 14 and caste abbreviations at 22; one past the end and -1 give dashes
    // instead of a null pointer. Race 14 reads UNEXPLORED even with no text table, while race 1
    // and caste 20 fall back to their keys.
    const Case cases[] = {
        {race_abbrev(1), "TER"},       {race_abbrev(14), "UXP"},    {race_abbrev(15), "---"},
        {race_abbrev(-1), "---"},      {caste_abbrev(22), "ANY"},   {caste_abbrev(23), "---"},
        {caste_name(-1), "---"},       {race_name(15), "---"},      {race_name(14), "UNEXPLORED"},
        {race_name(1), "INFO_R_TER"},  {caste_name(20), "INFO_U_HARMLESS"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.got, c.expected);
}

TEST_F(CrewNamesTest, NamesAreFoundInAnyLetterCase)
{
    load_texts("INFO_R_MIX Mixed\nINFO_R_TER Terran\nINFO_U_MIL Military\nINFO_U_EXP Explorer\n");
    EXPECT_STREQ(race_name(1), "Terran");
    EXPECT_EQ(race_from_name("tERRAN"), 1);
    // A name that is not found gives 0, as a null name does for castes, so callers cannot tell a
    // failed search from id 0.
    EXPECT_EQ(race_from_name("Nobody"), 0);
    // This name is not among the loaded lines: it is matched against the fixed text of race 14.
    EXPECT_EQ(race_from_name("unexplored"), 14);
    EXPECT_EQ(caste_from_name("EXPLORER"), 1);
    EXPECT_EQ(caste_from_name(nullptr), 0);
}

TEST_F(CrewNamesTest, SlotIdsFallIntoTheirGroups)
{
    struct Case {
        int id;
        bool (*test)(int);
        bool expected;
    };
    // The rows test the ends of the groups, which follow each other without gaps: officers stop at
    // 8 and pilots start at 9, and so on up to intruders at 236. Changing one boundary therefore
    // moves two groups. -1 and 237 lie outside.
    const Case cases[] = {
        {0, is_officer_slot, true},           {8, is_officer_slot, true},        {9, is_officer_slot, false},
        {9, is_pilot_slot, true},             {16, is_pilot_slot, true},         {17, is_system_engineer_slot, true},
        {36, is_system_engineer_slot, true},  {37, is_flight_engineer_slot, true}, {56, is_flight_engineer_slot, true},
        {57, is_medic_slot, true},            {76, is_medic_slot, true},         {77, is_marine_slot, true},
        {116, is_marine_slot, true},          {117, is_guest_slot, true},        {156, is_guest_slot, true},
        {157, is_prisoner_slot, true},        {196, is_prisoner_slot, true},     {197, is_intruder_slot, true},
        {236, is_intruder_slot, true},        {237, is_intruder_slot, false},    {-1, is_officer_slot, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.test(c.id), c.expected) << "id " << c.id;
}

TEST_F(CrewNamesTest, CrewMembersSkipTheTenHiddenEngineers)
{
    kit.place<MEDICAL_OFFICER_CLASS>(36, 36, ASSIGN_OFF_DUTY, -1);
    // The first number is the post, the second the id that finds it. From id 37 on, ten posts are
    // skipped, so id 37 is found at post 37 + 10 = 47.
    auto& engineer = kit.place<MEDICAL_OFFICER_CLASS>(47, 37, ASSIGN_OFF_DUTY, -1);
    EXPECT_EQ(crew_member(37), &engineer);
    EXPECT_EQ(crew_member(237), nullptr);
    EXPECT_EQ(crew_member(-1), nullptr);
}

TEST_F(CrewNamesTest, MarinesTakePortraitModelAndClassFromTheirKind)
{
    // Marines lie behind the skipped posts too, so ids 77 and 78 are placed at 87 and 88. Id 79
    // gets nobody, which the loop below uses to reach the default.
    kit.place<MARINE3_CLASS>(87, 77, ASSIGN_OFF_DUTY, -1);
    kit.place<MARINE1_CLASS>(88, 78, ASSIGN_OFF_DUTY, -1);
    EXPECT_TRUE(is_space_force_marine(77));
    EXPECT_FALSE(is_space_force_marine(78));
    EXPECT_STREQ(crew_portrait_file(77), "MARINE_SFORCE.BMP");
    EXPECT_STREQ(crew_model_of_group(77), "MARINE_SFORCE.3D");
    EXPECT_EQ(crew_class_id(77), 4107);
    // Type 2 and an empty post both read as infantry.
    for (const int id : {78, 79}) {
        EXPECT_STREQ(crew_portrait_file(id), "MARINE_INFANTRY.BMP");
        EXPECT_STREQ(crew_model_of_group(id), "MARINE_INFANTRY.3D");
        EXPECT_EQ(crew_class_id(id), 4106);
    }
}

TEST_F(CrewNamesTest, EachGroupHasItsModelPortraitAndClass)
{
    struct Case {
        int id;
        const char* model;
        const char* portrait;  // null: none
        int class_id;
    };
    // Officers and pilots have files of their own by slot or squadron, while the larger groups
    // share one. Guests, prisoners and intruders look alike and differ only in class id, 4114 to
    // 4116. Id 237, past the last slot, still gets a model but no portrait and class 0.
    const Case cases[] = {
        {1, "OFFICER_CE.3D", "OFFICER_CE.BMP", 4103},
        {8, "OFFICER_TO.3D", "OFFICER_TO.BMP", 4103},
        {9, "PILOT_SCORPION.3D", "PILOT_SCORPION.BMP", 4104},
        {16, "PILOT_STARFIRE.3D", "PILOT_STARFIRE.BMP", 4104},
        {17, "CREW_SENGINEER.3D", "SENGINEER.BMP", 4112},
        {37, "CREW_FENGINEER.3D", "FENGINEER.BMP", 4113},
        {76, "CREW_MEDIC.3D", "MEDIC.BMP", 4117},
        {117, "OFFICER_GUEST.3D", "OFFICER_GUEST.BMP", 4114},
        {157, "OFFICER_GUEST.3D", "OFFICER_GUEST.BMP", 4115},
        {236, "OFFICER_GUEST.3D", "OFFICER_GUEST.BMP", 4116},
        {237, "OFFICER_M.3D", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(crew_model_of_group(c.id), c.model);
        // EXPECT_STREQ accepts null on both sides, so the row without a portrait needs no branch
        // of its own.
        EXPECT_STREQ(crew_portrait_file(c.id), c.portrait);
        EXPECT_EQ(crew_class_id(c.id), c.class_id);
    }
}

TEST_F(CrewNamesTest, ThePlayerIsNamedAndDressedByHisRecord)
{
    std::snprintf(kit.record->name, sizeof kit.record->name, "Jo Kade");
    std::snprintf(kit.record->selfModel, sizeof kit.record->selfModel, "PLAYER_F.3D");
    // The player's class id depends on the career: 4 gives 4105, while 12 gives 4103, the same id
    // as the officers at slots 1 and 8. Name and model are copied from the record, but the
    // portrait file is not taken from the model.
    kit.record->career = 4;
    EXPECT_STREQ(speaker_name(0), "Jo Kade");
    EXPECT_STREQ(crew_model_file(0), "PLAYER_F.3D");
    EXPECT_STREQ(crew_portrait_file(0), "MOTHER.BMP");
    EXPECT_EQ(crew_class_id(0), 4105);
    kit.record->career = 12;
    EXPECT_EQ(crew_class_id(0), 4103);
}

TEST_F(CrewNamesTest, SpeakersAndTheirPortraits)
{
    // Only these two names go through the text table; the other speakers checked here read the
    // same without an entry of their own.
    load_texts("INFO_CE Chief Engineer\nINFO_EXTERNAL Outside\n");
    EXPECT_STREQ(speaker_name(1), "Chief Engineer");
    EXPECT_STREQ(speaker_name(12), "Roamer");
    EXPECT_STREQ(speaker_name(-22), "EF Marine");
    EXPECT_STREQ(speaker_name(-33), "Female Cmdr");
    EXPECT_STREQ(speaker_name(-34), "Outside");
    // While this is set, id 40 speaks under the script's name. It is a global pointer, so it is
    // put back to null before other tests run.
    script_speaker_name = "Station Control";
    EXPECT_STREQ(speaker_name(40), "Station Control");
    script_speaker_name = nullptr;
    EXPECT_STREQ(crew_portrait_file(-33), "OFFICER_F.BMP");
    // Speaker -34 has a name but no portrait, so callers must be ready for null here.
    EXPECT_EQ(crew_portrait_file(-34), nullptr);
    EXPECT_STREQ(pilot_voice_code(5), "RG");
    EXPECT_STREQ(pilot_voice_code(8), "");
}

TEST_F(CrewNamesTest, PortraitsNameTheirSpeakers)
{
    struct Case {
        const char* file;
        int speaker;
    };
    // This is the search from picture back to speaker, in any letter case. A null or unknown file
    // gives 0, the same answer as for the player's own pictures. The row for -7 goes both ways,
    // from speaker to file and back.
    const Case cases[] = {
        {nullptr, 0}, {"fcmdr.bmp", 0}, {"MCMDR.BMP", 0}, {"Player_Img07.bmp", 0},
        {"OFFICER_CE.BMP", 1}, {"officer_to.bmp", 8}, {"PILOT_LACE.BMP", 13}, {"MARINE_EFORCE.BMP", -22},
        {"OFFICER_F.BMP", -33}, {crew_portrait_file(-7), -7}, {"UNKNOWN.BMP", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(portrait_slot_of(c.file), c.speaker) << (c.file != nullptr ? c.file : "null");
}

TEST_F(CrewNamesTest, CareersAndRanks)
{
    struct Case {
        const char* got;
        const char* expected;
    };
    // The first argument is the career, the second the rank. Careers end at 9 and ranks at 4, so
    // (10, 0) and (0, 5) are just outside and give an empty string, not null.
    const Case cases[] = {
        {rank_name(1, 3), "LT. CMDR"}, {rank_name(5, 4), "CMD. SERGEANT"}, {rank_name(0, 5), ""},
        {rank_name(10, 0), ""},        {rank_name(0, 0), "CMDR"},         {career_abbrev(9), "SFM"},
        {career_abbrev(10), ""},       {career_abbrev(-1), ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.got, c.expected);
    kit.record->career = 2;
    kit.record->rank = 1;
    EXPECT_STREQ(player_rank_name(), "LIEUTENANT");
}

TEST_F(CrewNamesTest, TheCopilotAboardThePlayersFighter)
{
    test_support::ObjectKit objects;
    // The slots must be set up before player_craft is pointed at one of them.
    objects.craft_slots();
    player_craft = &craft_slots[0];
    // A result of 0 means no copilot; craft slot 0 gives it as well as slot 3 with an empty seat.
    EXPECT_EQ(copilot_slot_of_player_craft(), 0);
    player_craft = &craft_slots[3];
    EXPECT_EQ(copilot_slot_of_player_craft(), 0) << "no copilot aboard";
}

}  // namespace
