/*
 * Checks the free functions that answer for the commander, the tow service and the ground units
 * through the global record pointer, and their defaults while it is null. The fixture owns a
 * record but leaves the pointer null until a test calls use_record. TearDown clears the pointer
 * before the record is freed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ship/atv_records.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/player_frame.h"
#include "support/definition_files.h"

namespace {

// The frame loop's reads of the player record, with and without a record.
class PlayerRecordReadsTest : public ::testing::Test {
protected:
    void TearDown() override { gamer = nullptr; }

    void use_record() { gamer = record_.get(); }

    const test_support::DefinitionFiles files_;
    std::unique_ptr<GAMER_CLASS> record_ = std::make_unique<GAMER_CLASS>();
};

TEST_F(PlayerRecordReadsTest, WithoutARecordTheCommanderIsAliveWithNothingPending)
{
    EXPECT_EQ(commander_location(), -1);
    // A default of 0 would read as a dead commander.
    EXPECT_GT(commander_health(), 0);
    EXPECT_EQ(player_career(), 0);
    EXPECT_STREQ(player_name(), "");
    EXPECT_EQ(tow_service_state(), 0);
    // Clearing must also be harmless when there is no record to write to.
    tow_service_clear();
    EXPECT_EQ(atv_record_at(0), nullptr);
}

TEST_F(PlayerRecordReadsTest, CareersGroupIntoCommanderPilotAndMarine)
{
    use_record();
    // Indexed by career: 0 is the commander, 1 and 2 are pilots, 3 to 9 marines.
    const int groups[] = {0, 1, 1, 2, 2, 2, 2, 2, 2, 2};
    for (int16_t career = 0; career < 10; ++career) {
        record_->career = career;
        EXPECT_EQ(player_career(), groups[career]) << career;
    }
}

TEST_F(PlayerRecordReadsTest, TheCommanderAndTheTowServiceAnswerFromTheRecord)
{
    use_record();
    std::strcpy(record_->name, "Hale");
    record_->crew[0] = std::make_unique<ALTER_EGO_CLASS>();
    record_->crew[0]->locationId = 3;
    // Zero differs from the default given without a record, so it must come from the crew member.
    record_->crew[0]->health = 0;
    record_->towState = 1;
    record_->towArrivalMinute = 500;
    EXPECT_STREQ(player_name(), "Hale");
    EXPECT_EQ(commander_location(), 3);
    EXPECT_EQ(commander_health(), 0);
    EXPECT_EQ(tow_service_state(), 1);
    EXPECT_EQ(tow_arrival_minute(), 500);
    tow_service_clear();
    EXPECT_EQ(record_->towState, 0);
    EXPECT_EQ(record_->towArrivalMinute, 0);
}

TEST_F(PlayerRecordReadsTest, AGroundUnitsRecordIsItsTeamRecord)
{
    use_record();
    // Index 15 is the last one accepted; 16 and -1 give null and not an address outside the array.
    EXPECT_EQ(atv_record_at(15), &record_->teams[15]);
    EXPECT_EQ(atv_record_at(16), nullptr);
    EXPECT_EQ(atv_record_at(-1), nullptr);
}

}  // namespace
