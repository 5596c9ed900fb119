/*
 * Checks the bars worked out for a crew slot and what drawing the card puts on the screen. The
 * tests place a crew member through the record kit, set its fields, then read the bars back as
 * strings or look through recorded draw calls. Drawing with a portrait raises the shared flag
 * comm_portrait_busy, so tests that draw put it down again themselves.
 */
#include "hud/crew_card.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ship/comm_messages.h"
#include "ship/crew_classes.h"
#include "support/crew_record_kit.h"
#include "support/hud_recorder.h"

namespace {

class CrewCardTest : public testing::Test {
protected:
    // Label and percent of each bar, then its text.
    static std::vector<std::string> card(int slot, int flags)
    {
        // The caller owns the array and only the first count entries are filled; an empty slot
        // gives a count of 0.
        crew_card_bar bars[crew_card_max_bars];
        const int count = crew_card_bars(slot, flags, bars);
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i)
            lines.push_back(std::string(bars[i].label) + " " + std::to_string(bars[i].percent) + " " + bars[i].text);
        return lines;
    }

    test_support::CrewRecordKit kit_;
};

TEST_F(CrewCardTest, APilotWithNoKillsOrMissionsHasEmptyBarsAndDraws)
{
    SCORPION_CLASS& pilot = kit_.place<SCORPION_CLASS>(9, 9, ASSIGN_OFF_DUTY, -1, 80);
    pilot.ratingBA = 40;
    pilot.ratingDF = 55;
    // Ailment is shown inverted: 12 leaves the FF bar at 100 - 12 = 88 while its text keeps the
    // 12. A hunger of 240 puts HF at 50.
    pilot.ailment = 12;
    pilot.hunger = 240;
    EXPECT_EQ(card(9, crew_card_skill),
        (std::vector<std::string>{"CK 0 ", "CM 0 ", "BA 40 ", "DF 55 ", "AI 100 ", "FF 88 12", "LF 80 80%",
            "HF 50 50%"}));
    // Without the skill flag the AI bar is missing, and hiding values empties the texts but leaves
    // the percentages alone.
    EXPECT_EQ(card(9, crew_card_hide_values),
        (std::vector<std::string>{"CK 0 ", "CM 0 ", "BA 40 ", "DF 55 ", "FF 88 ", "LF 80 ", "HF 50 "}));
    // Cleared first, so the check below proves that this draw call raised it.
    comm_portrait_busy = false;
    crew_card_draw(9, 1, 0, 0, 4, 10, crew_card_portrait | crew_card_name, 15);
    EXPECT_TRUE(comm_portrait_busy);
    comm_portrait_busy = false;
    EXPECT_TRUE(card(30, 0).empty()) << "nobody at the slot";
}

TEST_F(CrewCardTest, EachLineShowsItsLabelBarAndText)
{
    SCORPION_CLASS& pilot = kit_.place<SCORPION_CLASS>(9, 9, ASSIGN_OFF_DUTY, -1, 80);
    pilot.ratingBA = 40;
    test_support::HudRecorder recorder;
    crew_card_draw(9, 0, 0, 100, 4, 10, 0, 15);
    comm_portrait_busy = false;
    const std::vector<std::string> shown = recorder.texts();
    for (const char* text : {"CK", "BA", "LF", "80%"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text;
    // Seven lines; a bar with something to show shades at least its first half.
    EXPECT_GE(recorder.of(test_support::hud_op::shaded_triangle).size(), 2u * 5u);
    const test_support::hud_call* ba = recorder.text("BA");
    ASSERT_NE(ba, nullptr);
    // BA is the third line: the card starts at 100 and its lines are 10 apart, so 100 + 2 * 10 =
    // 120.
    EXPECT_EQ(ba->at[1], 120);
}

TEST_F(CrewCardTest, CountsFillTheirBarsByWholeDecades)
{
    struct decade_case {
        int16_t kills;
        int32_t experience;
        int kill_bar;
        int experience_bar;
    };
    // Kills have four decades of 25 percent: 999 has passed two, giving 50. Experience has six:
    // 999999 has passed five, 5 / 6 = 83. Negative counts stay at 0, and 50000000 is held at 100.
    const decade_case cases[] = {
        {0, 0, 0, 0},
        {-3, -50, 0, 0},
        {9, 9, 0, 0},
        {10, 100, 25, 33},
        {999, 999999, 50, 83},
        {10000, 1000000, 100, 100},
        {32767, 50000000, 100, 100},
    };
    SCORPION_CLASS& pilot = kit_.place<SCORPION_CLASS>(10, 10, ASSIGN_OFF_DUTY, -1);
    // The experience bar is read from slot 0, the player's, whose figure comes from the record and
    // not from the crew object.
    kit_.place<SCORPION_CLASS>(0, 0, ASSIGN_OFF_DUTY, -1);
    for (const decade_case& c : cases) {
        SCOPED_TRACE(c.kills);
        pilot.kills = c.kills;
        kit_.record->experience = c.experience;
        crew_card_bar bars[crew_card_max_bars];
        ASSERT_GT(crew_card_bars(10, 0, bars), 0);
        EXPECT_EQ(bars[0].percent, c.kill_bar);
        // The experience flag puts EP at index 4, so the count must exceed 4 before that entry is
        // read.
        ASSERT_GT(crew_card_bars(0, crew_card_experience, bars), 4);
        EXPECT_STREQ(bars[4].label, "EP");
        EXPECT_EQ(bars[4].percent, c.experience_bar);
    }
}

}  // namespace
