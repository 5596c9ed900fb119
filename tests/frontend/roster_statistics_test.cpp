/*
 * Draws the roster's statistics and medal blocks into the recording gfx and checks the texts that
 * arrive there. The fixture fills a record, and draw() clears earlier texts before drawing one
 * block between two fixed x positions. Labels are then recognised by their left edge and values by
 * their right edge, so tests can count rows or pick a value by its position from the top. The
 * launch bases are global and are emptied after each test.
 */
#include "frontend/roster_statistics.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/launch_bases.h"
#include "ship/gamer.h"
#include "tests/frontend/ui_fixture.h"

namespace {

constexpr int roster_x1 = 100;
constexpr int roster_x2 = 500;
constexpr int roster_y = 50;

class RosterStatisticsTest : public frontend_test::UiTest {
protected:
    RosterStatisticsTest()
    {
        gamer = record_.get();
        std::snprintf(record_->name, sizeof record_->name, "JOHN");
        std::snprintf(record_->assetClass, sizeof record_->assetClass, "CARRIER");
        std::snprintf(record_->assetName, sizeof record_->assetName, "ENDEAVOUR");
        record_->gameMode = 1;
    }
    ~RosterStatisticsTest() override
    {
        gamer = nullptr;
        launch_base_defs.clear();
    }

    // The texts drawn right-aligned at x2 (the values), top to bottom.
    std::vector<std::string> values() const
    {
        std::vector<std::string> drawn;
        for (const frontend_test::Text& text : gfx.texts) {
            // Left edge plus text width gives the right edge: at a charWidth of 10, a three-letter
            // value drawn at 470 ends at 500 and counts.
            if (text.x + static_cast<int>(text.text.size()) * gfx.charWidth == roster_x2)
                drawn.push_back(text.text);
        }
        return drawn;
    }

    int rows_at_x1() const
    {
        int rows = 0;
        for (const frontend_test::Text& text : gfx.texts)
            rows += text.x == roster_x1 ? 1 : 0;
        return rows;
    }

    void draw(int kind)
    {
        // Without this, the counts would include the rows of an earlier draw in the same test.
        gfx.texts.clear();
        draw_roster_statistics(*record_, kind, roster_y, roster_x1, roster_x2);
    }

    std::unique_ptr<GAMER_CLASS> record_ = std::make_unique<GAMER_CLASS>();
};

TEST_F(RosterStatisticsTest, APilotShowsFourteenRowsAndSixMedalsACommanderAllOfThem)
{
    struct Case {
        int16_t career;
        int statistics_rows;
        int medal_rows;
        bool commander_medals;
    };
    // Career 1 is the pilot and career 0 the commander, who has three more statistics rows and two
    // more medals, the two looked up by name below.
    for (const Case c : {Case{1, 14, 6, false}, Case{0, 17, 8, true}}) {
        record_->career = c.career;
        draw(roster_block_statistics);
        EXPECT_EQ(rows_at_x1(), c.statistics_rows) << "career " << c.career;
        EXPECT_EQ(values().size(), static_cast<size_t>(c.statistics_rows));
        draw(roster_block_medals);
        EXPECT_EQ(rows_at_x1(), c.medal_rows);
        EXPECT_EQ(gfx.lastText("ORDER OF THE UNIVERSE") != nullptr, c.commander_medals);
        EXPECT_EQ(gfx.lastText("EYE OF ANDROMEDA") != nullptr, c.commander_medals);
    }
}

TEST_F(RosterStatisticsTest, TheLaunchStatusFollowsTheCareerStatusAndTheDock)
{
    launch_base_defs = {{"LUNA BASE", "Luna Base", "MILITARY", "military", "", "", ""}, {}};
    struct Case {
        int16_t status;
        const char* dock;
        const char* current;
        std::string shown;
    };
    // Status 4 and 2 win over the dock, which is set in both cases. A dock that matches a base
    // adds three letters each of its type and its name; an unknown one leaves both sides of the
    // slash empty. The current location is shown when there is no dock, and with neither the value
    // is empty but still drawn.
    const Case cases[] = {
        {4, "LUNA BASE", "", "MIA"},
        {2, "LUNA BASE", "", "- - - - -"},
        {0, "LUNA BASE", "", "ROSTER_WHERE1 LUNA BASE [MIL/Lun]"},
        {0, "NOWHERE", "", "ROSTER_WHERE1 NOWHERE [/]"},
        {0, "", "VEGA", "ROSTER_WHERE2 VEGA ROSTER_WHERE3"},
        {0, "", "", ""},
    };
    for (const Case& c : cases) {
        record_->status = c.status;
        std::snprintf(record_->dockLocation, sizeof record_->dockLocation, "%s", c.dock);
        std::snprintf(record_->currentLocation, sizeof record_->currentLocation, "%s", c.current);
        draw(roster_block_statistics);
        const std::vector<std::string> shown = values();
        ASSERT_EQ(shown.size(), 17u);
        // Index 14 is the launch status, the fifteenth value from the top.
        EXPECT_EQ(shown[14], c.shown) << "status " << c.status << " dock " << c.dock;
    }
}

TEST_F(RosterStatisticsTest, InstantActionEndsTheValuesAtTheAssignment)
{
    record_->gameMode = game_mode_instant_action;
    record_->instantAction = 1;
    draw(roster_block_statistics);
    // With instantAction set, the values stop after eight; with it at 0, a ninth, the instant
    // action text, is the last one.
    EXPECT_EQ(values().size(), 8u);
    EXPECT_EQ(rows_at_x1(), 17) << "every label is still drawn";

    record_->instantAction = 0;
    draw(roster_block_statistics);
    ASSERT_EQ(values().size(), 9u);
    EXPECT_EQ(values().back(), "ROSTER_INSTANTACTION");
}

TEST_F(RosterStatisticsTest, RankSalaryAndViolationsAreShownOnlyWhereTheCasteHasThem)
{
    record_->race = 1;
    record_->violations = 3;
    record_->salary = 75000;
    struct Case {
        int16_t caste;
        const char* rank;
        const char* violations;
        const char* salary;
    };
    // The record holds the same rank data, violations and salary throughout, so only the caste
    // makes a value read N/A: caste 6 hides the violations alone, caste 13 all three.
    const Case cases[] = {
        {2, "COMMANDER", "3", "75000"},
        {6, "COMMANDER", "N/A", "75000"},
        {13, "N/A", "N/A", "N/A"},
    };
    for (const Case& c : cases) {
        record_->caste = c.caste;
        draw(roster_block_statistics);
        const std::vector<std::string> shown = values();
        ASSERT_EQ(shown.size(), 17u);
        // Values are picked by row, counted from 0: rank 3, violations 9, salary 11. A row added
        // above them shifts these indices.
        EXPECT_EQ(shown[3], c.rank) << "caste " << c.caste;
        EXPECT_EQ(shown[9], c.violations);
        EXPECT_EQ(shown[11], c.salary);
    }
}

}  // namespace
