// The career page: the campaign step's times by the sequencer's state, and the player's record.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hud/mfd_pages.h"
#include "hud/page_career.h"
#include "mission/campaign.h"
#include "ship/gamer.h"
#include "support/hud_recorder.h"
#include "support/screen_size.h"

namespace {

// Draws the career page into a recorder instead of a screen and checks the text, colour and place
// of its rows. SetUp makes a player record and a campaign of one step. The tests then set the
// sequencer's state, the step's due time or the record's numbers, draw, and look up a value by the
// label drawn just before it. The record, the clock and the campaign are reached through globals,
// so TearDown puts the globals back for the next test.
class CareerPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The page finds the record through this global. The fixture keeps ownership, and TearDown
        // clears the pointer before the fixture's destructor frees the record.
        gamer = record.get();
        record->clock = 10000;
        CampaignStep step;
        // No region has index -1, so the theatre row is expected to show dashes in each state.
        step.region = -1;
        step.stage_minutes[0] = 1500;
        step.stage_minutes[1] = 3000;
        step.stage_minutes[2] = 4500;
        // The list, the index and the count are separate globals and have to agree: one step,
        // index 0, count 1.
        campaign_steps = {step};
        campaign_step_index = 0;
        campaign_step_count = 1;
    }

    void TearDown() override
    {
        gamer = nullptr;
        campaign_state = 0;
        campaign_steps.clear();
        campaign_step_index = -1;
        campaign_step_count = 0;
        campaign_step_due = 0;
    }

    // The value drawn after a label: the next text call.
    const test_support::hud_call& value_of(const std::string& label) const
    {
        // Writing the bound as i + 1 keeps the returned neighbour inside the list, so a label
        // drawn last counts as not found.
        for (size_t i = 0; i + 1 < recorder.calls.size(); ++i) {
            if (recorder.calls[i].op == test_support::hud_op::text && recorder.calls[i].text == label)
                return recorder.calls[i + 1];
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, so some reference
        // must still be returned.
        ADD_FAILURE() << "no row " << label;
        return recorder.calls.front();
    }

    std::unique_ptr<GAMER_CLASS> record = std::make_unique<GAMER_CLASS>(GAMER_CLASS::staging{});
    test_support::ScreenSizeScope screen{640, 480};
    test_support::HudRecorder recorder;
};

TEST(CareerPageTimes, GameMinutesReadAsDaysHoursAndMinutes)
{
    char text[16];
    // 1500 minutes are one day of 1440 and 60 more, hence one hour and no minutes.
    format_days_hours_minutes(text, sizeof text, 1500);
    EXPECT_STREQ(text, "001:01:00");
    format_days_hours_minutes(text, sizeof text, 0);
    EXPECT_STREQ(text, "000:00:00");
}

TEST_F(CareerPageTest, TheStepsTimesFollowTheSequencersState)
{
    struct Case {
        int state;
        int32_t due;
        const char* start;
        uint32_t start_colour;
        const char* end;
        uint32_t end_colour;
        const char* next;
        uint32_t next_colour;
    };
    // The time left is due minus the clock of 10000, so 11500 gives 1500 minutes, or 001:01:00.
    // Stages still to come match their own stage_minutes: 3000 reads 002:02:00 and 4500 reads
    // 003:03:00. Due at 9000 would give -1000 and is shown as zero.
    const Case cases[] = {
        {0, 0, "---:--:--", 8, "---:--:--", 8, "---:--:--", 8},
        {4, 0, "---:--:--", 8, "---:--:--", 8, "---:--:--", 8},
        // 1500 minutes left of the start stage.
        {1, 11500, "001:01:00", 79, "002:02:00", 95, "003:03:00", 95},
        {2, 11500, "000:00:00", 8, "001:01:00", 79, "003:03:00", 95},
        {3, 11500, "000:00:00", 8, "000:00:00", 8, "001:01:00", 99},
        // A step already due shows no time left.
        {3, 9000, "000:00:00", 8, "000:00:00", 8, "000:00:00", 99},
    };
    for (const Case& c : cases) {
        // value_of takes the first matching label, so calls left from the previous case would hide
        // the new ones.
        recorder.clear();
        campaign_state = c.state;
        campaign_step_due = c.due;
        career_page_draw(442, 637, 346, 475);
        EXPECT_EQ(value_of("HUD_A_START").text, c.start) << c.state;
        EXPECT_EQ(value_of("HUD_A_START").colour, c.start_colour) << c.state;
        EXPECT_EQ(value_of("HUD_A_END").text, c.end) << c.state;
        EXPECT_EQ(value_of("HUD_A_END").colour, c.end_colour) << c.state;
        EXPECT_EQ(value_of("HUD_A_NEXT").text, c.next) << c.state;
        EXPECT_EQ(value_of("HUD_A_NEXT").colour, c.next_colour) << c.state;
        EXPECT_EQ(value_of("HUD_A_THEATRE").text, "--------") << "the step's region is not in the table";
    }
}

TEST_F(CareerPageTest, TheRowsStandInTheirColumnAndTheRecordsNumbersFollow)
{
    // The 16 bits of -1 are 0xFFFF, which is why the row reads 65535.
    record->violations = -1;  // read as unsigned
    record->experience = 250;
    career_page_draw(442, 637, 346, 475);
    // Column 442 + 97 - 24; ten rows of 12 centred in the page, the status taking two.
    const test_support::hud_call& first = *recorder.text("HUD_A_ACM");
    // The page is 129 high and the rows take 120, so the first starts at 346 + 4 = 350. The
    // theatre is two rows down at 374, the last row nine down at 350 + 108 = 458, and values begin
    // three pixels right of the label column.
    EXPECT_EQ(first.at, (std::vector<int>{515, 350}));
    EXPECT_EQ(value_of("HUD_A_ACM").at, (std::vector<int>{518, 350}));
    EXPECT_EQ(recorder.text("HUD_A_THEATRE")->at, (std::vector<int>{515, 374}));
    EXPECT_EQ(value_of("HUD_A_VIO").text, "65535");
    EXPECT_EQ(value_of("HUD_A_EXP").text, "250");
    EXPECT_EQ(recorder.text("HUD_A_CAREER")->at, (std::vector<int>{515, 458}));
}

}  // namespace
