/*
 * Checks a crew report's path from the text table to the frame loop, the rules that decide when an
 * officer speaks, and the captain's log on disk. A report id becomes text and voice names, waits
 * in the crew record's queue and leaves oldest first, while a separate list of marks keeps
 * officers from repeating themselves. Officer tests change a stock, system, clock or assignment,
 * run officerReports, then compare the queued ids or the marks. The log tests point the global
 * working_dir at a temporary folder and put it back at the end.
 */
#include "ship/reports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/random.h"
#include "core/working_dir.h"
#include "ship/captains_log.h"
#include "ship/crew_classes.h"
#include "ship/player_frame.h"
#include "support/crew_record_kit.h"
#include "support/temp_dir.h"
#include "support/write_faults.h"

namespace {

using test_support::CrewRecordKit;

TEST(ReportTexts, OnlyTheFirstPercentSTakesTheArgument)
{
    struct Case {
        const char* format;
        const char* text;
    };
    // A %d ahead of the %s is copied as it stands and does not use up the argument, a second %s
    // stays literal, and a lone % at the very end is kept.
    const Case cases[] = {
        {"%s IS UNDER REPAIR", "HULL IS UNDER REPAIR"},
        {"AT 100% FOR %s", "AT 100% FOR HULL"},
        {"%d OF %s", "%d OF HULL"},
        {"%s AND %s", "HULL AND %s"},
        {"NO ARGUMENT", "NO ARGUMENT"},
        {"TRAILING %", "TRAILING %"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(substitute_report_text(c.format, "HULL"), c.text) << c.format;
}

TEST(ReportTexts, EntriesOutsideTheTableGiveNoTextOrVoice)
{
    CrewRecordKit kit;
    // Replaces the kit's own text for entry 14, so that this entry can serve as a format below.
    soundfx_entries[14] = {"%s IS UNDER REPAIR", "DVV15"};
    const COMLST_ENTRY plain = make_report(3, 200);
    EXPECT_EQ(plain.messageId, 200);
    EXPECT_EQ(plain.speaker, 3);
    EXPECT_EQ(plain.text, "REPORT 200");
    EXPECT_EQ(plain.voice, "DVV200");
    EXPECT_TRUE(plain.voice2.empty());

    // The last argument names the format and the middle one its filling: the text of entry 7,
    // "REPORT 7", goes into the %s of entry 14. The first voice comes from entry 7 and the second
    // from entry 14.
    const COMLST_ENTRY formatted = make_formatted_report(1, 7, 14);
    EXPECT_EQ(formatted.text, "REPORT 7 IS UNDER REPAIR");
    EXPECT_EQ(formatted.voice, "DVV7");
    EXPECT_EQ(formatted.voice2, "DVV15");

    // Ids below and beyond the table keep their number in messageId but come back with empty
    // strings.
    for (const int16_t id : {int16_t{-1}, int16_t{483}, int16_t{9999}}) {
        const COMLST_ENTRY outside = make_report(1, id);
        EXPECT_EQ(outside.messageId, id);
        EXPECT_TRUE(outside.text.empty() && outside.voice.empty()) << id;
    }
    // Once the table is freed, even id 0, the lowest index, gives an empty text.
    soundfx_free();
    EXPECT_TRUE(make_report(1, 0).text.empty());
}

TEST(ReportQueue, TheFrameLoopTakesReportsOldestFirst)
{
    CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
    record.queueReport(4, 183);
    record.queueReportFormatted(1, 5, 6);
    // Id 600 lies outside the table, yet the report still takes its place in the queue and is
    // delivered third, with an empty text.
    record.queueReport(2, 600);
    PlayerReport report{};
    ASSERT_TRUE(take_player_report(report));
    EXPECT_EQ(report.speaker, 4);
    EXPECT_STREQ(report.text, "REPORT 183");
    EXPECT_STREQ(report.voice, "DVV183");
    EXPECT_STREQ(report.voice2, "");
    ASSERT_TRUE(take_player_report(report));
    EXPECT_STREQ(report.voice2, "DVV6");
    ASSERT_TRUE(take_player_report(report));
    EXPECT_STREQ(report.text, "");
    EXPECT_FALSE(take_player_report(report));
    EXPECT_EQ(record.commList.count(), 0);
}

TEST(ReportQueue, GivenReportsAreTriplesClearedOneAtATime)
{
    CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
    // Marks are counted, not merged: two marks of the same triple need two clears before
    // reportGiven turns false. A triple that differs in its second number is a different report.
    record.markReportGiven(5, 0, 0);
    record.markReportGiven(5, 0, 0);
    EXPECT_TRUE(record.reportGiven(5, 0, 0));
    EXPECT_FALSE(record.reportGiven(5, 1, 0));
    record.clearReportGiven(5, 0, 0);
    EXPECT_TRUE(record.reportGiven(5, 0, 0));
    record.clearReportGiven(5, 0, 0);
    EXPECT_FALSE(record.reportGiven(5, 0, 0));
    // Clearing a triple that has no mark left is harmless and leaves the list empty.
    record.clearReportGiven(5, 0, 0);
    EXPECT_EQ(record.checkList.count(), 0);
}

TEST(OfficerReports, ArrivalIsAnnouncedOnceAndAgainAfterRest)
{
    CrewRecordKit kit;
    PERSON_CLASS& navigator = kit.place<NAVIGATIONS_OFFICER_CLASS>(4, 4, ASSIGN_ON_STATION, 3);
    // One expected string per round. A repeated assignment is silent, and each change of
    // assignment speaks again, so the 183 of round 0 returns in round 4 after the 182 in between.
    const char* expected[] = {"183", "", "182", "", "183"};
    const int16_t assignments[] = {ASSIGN_ON_STATION, ASSIGN_ON_STATION, ASSIGN_OFF_DUTY, ASSIGN_OFF_DUTY,
        ASSIGN_ON_STATION};
    for (int round = 0; round < 5; ++round) {
        navigator.assignment = assignments[round];
        kit.record->officerReports();
        EXPECT_EQ(kit.takeReports(), expected[round]) << round;
    }
    // Away from his post, or not active, he says nothing.
    kit.record->clearReportGiven(183, 0, 0);
    // With the mark for 183 cleared, an officer on station at his post would speak again; the move
    // from room 3 to room 2 is what silences him.
    kit.room(3).removeOccupant(&navigator);
    kit.room(2).addOccupant(&navigator);
    kit.record->officerReports();
    EXPECT_EQ(kit.takeReports(), "");
    navigator.flags = PERSON_DEAD;
    navigator.assignment = ASSIGN_OFF_DUTY;
    kit.record->officerReports();
    EXPECT_EQ(kit.takeReports(), "");
}

// Places a medical officer on station and fills three stocks to 200, so that a test starts with
// plenty and lowers just what it examines. Marks are queried through given with zeros for the
// triple's other two numbers.
class MedicalReportsTest : public testing::Test {
protected:
    void SetUp() override
    {
        kit.place<MEDICAL_OFFICER_CLASS>(6, 6, ASSIGN_ON_STATION, 17);
        for (const int item : {25, 26, 38})
            kit.record->cargo[item] = 200;
    }

    bool given(int id) { return kit.record->reportGiven(id, 0, 0); }

    CrewRecordKit kit;
};

TEST_F(MedicalReportsTest, TheFoodChainReportsTheLevelReached)
{
    struct Case {
        int food;
        bool empty, low, short_;
    };
    // The rows run on one record and their order counts: every step to another level must also
    // drop the mark of the level before. Going from 0 to 20 sets 323 and clears 324, and the last
    // row shows that 324 can return after a full stock.
    const Case cases[] = {
        {0, true, false, false},
        {20, false, true, false},
        {60, false, false, true},
        {100, false, false, false},
        {0, true, false, false},
    };
    for (const Case& c : cases) {
        kit.record->cargo[26] = static_cast<int16_t>(c.food);
        kit.record->officerReports();
        EXPECT_EQ(given(324), c.empty) << c.food;
        EXPECT_EQ(given(323), c.low) << c.food;
        EXPECT_EQ(given(322), c.short_) << c.food;
    }
}

TEST_F(MedicalReportsTest, TheCloningModuleIsReportedBackOnce)
{
    // The first pass and its drain remove whatever the starting state makes the officer say, so
    // the later comparisons see just the change to system 23.
    kit.record->officerReports();
    kit.takeReports();
    kit.record->systems[23].health = 10;
    kit.record->officerReports();
    EXPECT_EQ(kit.takeReports(), "331");
    kit.record->officerReports();
    EXPECT_EQ(kit.takeReports(), "");
    kit.record->systems[23].health = 60;
    kit.record->officerReports();
    EXPECT_EQ(kit.takeReports(), "332");
    kit.record->officerReports();
    EXPECT_EQ(kit.takeReports(), "");
}

TEST_F(MedicalReportsTest, LifeSupportDamageAddsTheCommonWarning)
{
    kit.record->officerReports();
    kit.takeReports();
    kit.record->systems[14].health = 10;
    kit.record->systems[5].health = 80;
    kit.record->officerReports();
    // One pass queues all three ids, and takeReports lists them in queue order with spaces
    // between.
    EXPECT_EQ(kit.takeReports(), "337 338 340");
}

TEST_F(MedicalReportsTest, TheHalfHourlyHealthCheckRestartsWithAnEarlierClock)
{
    kit.place<SYSTEM_ENGINEER_CLASS>(17, 17, ASSIGN_OFF_DUTY, 9).ailment = 40;
    GAMER_CLASS& record = *kit.record;
    record.clock = 10000;
    record.officerReports();  // sets the reference minute
    kit.takeReports();
    // 29 minutes after the reference minute nothing is checked yet; at 10030 the full 30 have
    // passed and the sick engineer is noticed.
    record.clock = 10029;
    record.officerReports();
    EXPECT_FALSE(given(353));
    record.clock = 10030;
    record.officerReports();
    EXPECT_TRUE(given(353));

    // A profile of an earlier day: the check runs on its own clock.
    record.clearReportGiven(353, 0, 0);
    // The pass at 500 has to take a new reference minute. Measured from 10000 or later, the clock
    // at 530 would give a negative span and the check would not run. The mark was cleared first,
    // so a true result can come only from these passes.
    record.clock = 500;
    record.officerReports();
    record.clock = 530;
    record.officerReports();
    EXPECT_TRUE(given(353));
}

TEST(ResearchReports, ADeviceWithoutItsPartnerNeverAdvances)
{
    CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
    kit.place<RESEARCH_ENGINEER_CLASS>(7, 7, ASSIGN_ON_STATION, 18);
    // Item 438 is one half of a pair with 439. Alone it is announced once, by 482, and fifty
    // passes leave its state at 0.
    record.cargo[438] = 1;
    game_srand(11);
    for (int i = 0; i < 50; ++i)
        record.officerReports();
    EXPECT_EQ(record.deviceState[3], 0);
    EXPECT_EQ(kit.takeReports(), "482");

    record.cargo[439] = 1;
    record.officerReports();
    EXPECT_EQ(record.deviceState[3], 1);
    EXPECT_EQ(kit.takeReports(), "465");
    // The step from state 1 to 2 depends on chance, so passes repeat until it happens, at most
    // fifty times. The seed set above keeps the run repeatable.
    for (int i = 0; i < 50 && record.deviceState[3] == 1; ++i)
        record.officerReports();
    EXPECT_EQ(record.deviceState[3], 2);
    EXPECT_EQ(kit.takeReports(), "475");
}

TEST(ResearchReports, AnEngineerLackingSkillSaysSoOnce)
{
    CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
    kit.place<RESEARCH_ENGINEER_CLASS>(7, 7, ASSIGN_ON_STATION, 18).skill = 60;
    record.cargo[435] = 1;  // needs 75
    record.cargo[440] = 1;  // needs 65
    record.cargo[441] = 1;  // needs 50
    record.officerReports();
    // Two of the three devices are beyond a skill of 60, yet the list has only three ids in all,
    // because the lack of skill is reported once and not per device.
    EXPECT_EQ(kit.takeReports(), "482 471 467");
    EXPECT_EQ(record.deviceState[0], 0);
    EXPECT_EQ(record.deviceState[6], 1);
}

TEST(CaptainsLog, ADateAndAnEntryAreFiveRecords)
{
    test_support::TempDir dir;
    const std::string saved_dir = working_dir;
    working_dir = dir.path().string();
    std::filesystem::create_directories(dir.path() / "save");
    captains_log_write_date(0);
    captains_log_write_entry(61, "System", "Full Save Profile... 3");
    constexpr char records[] = "[01/01/3000]\0 \0    01:01 - System\0    Full Save Profile... 3\0 \0";
    // The explicit length keeps the zero bytes that separate the records, where a plain conversion
    // would stop at the first one. The 1 taken off is the literal's own terminator. Minute 61
    // appears as 01:01.
    const std::string expected(records, sizeof records - 1);
    EXPECT_EQ(dir.read("save/player.log"), expected);

    // Without the folder the log cannot be opened and nothing is written.
    std::filesystem::remove_all(dir.path() / "save");
    captains_log_write_entry(0, "System", "lost");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "save"));
    // A failed EXPECT does not end the test, so this line is still reached and later tests find
    // the usual folder.
    working_dir = saved_dir;
}

// A disk that fills up during an entry leaves the log as it was, whatever part of the entry fit.
TEST(CaptainsLog, AnEntryTheDiskCannotHoldLeavesTheLogAsItWas)
{
    test_support::TempDir dir;
    const std::string saved_dir = working_dir;
    working_dir = dir.path().string();
    std::filesystem::create_directories(dir.path() / "save");
    captains_log_write_date(0);
    const std::string before = dir.read("save/player.log");
    // With 0 bytes nothing of the entry fits; with 10 a part does, and that part must not remain
    // in the file.
    for (const size_t room : {size_t{0}, size_t{10}}) {
        // Declared inside the loop body, so the limit of one round ends before the next is set,
        // and it is still in force while the log is compared.
        const test_support::WriteFault full(room);
        captains_log_write_entry(61, "System", "Full Save Profile... 3");
        EXPECT_EQ(dir.read("save/player.log"), before) << room << " bytes of room";
    }
    working_dir = saved_dir;
}

}  // namespace
