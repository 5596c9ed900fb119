/*
 * Checks the roster's table rows as plain text, without drawing anything. Tests put crew objects
 * straight into a staging record, and a helper walks a category's slots through roster_row and
 * keeps the rows that have cells. The last test reads only the layout table and the paging
 * functions, so it needs no record.
 */
#include "frontend/roster_layout.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

class RosterLayoutTest : public ::testing::Test {
protected:
    // The texts of the category's rows in table order, empty slots packed away.
    std::vector<std::vector<std::string>> rows(int category) const
    {
        std::vector<std::vector<std::string>> shown;
        for (int index = 0; index < ROSTER_LAYOUTS[category].rows; ++index) {
            // No cells means nothing to list in this slot; skipping it moves the later rows up, so
            // an index into the result is not a slot index.
            const std::vector<RosterCell> cells = roster_row(record_, category, index);
            if (cells.empty())
                continue;
            std::vector<std::string> texts;
            for (const RosterCell& cell : cells)
                texts.push_back(cell.text);
            shown.push_back(texts);
        }
        return shown;
    }

    GAMER_CLASS record_{GAMER_CLASS::staging{}};
};

TEST_F(RosterLayoutTest, FlightEngineersArePackedButKeepTheirNumbers)
{
    // The number shown counts from the category's first slot, 47: position 50 gives 50 - 47 + 1 =
    // 4, and 55 gives 9.
    for (const int position : {47, 50, 55}) {
        record_.crew[static_cast<std::size_t>(position)] = std::make_unique<FLIGHT_ENGINEER_CLASS>();
        record_.crew[static_cast<std::size_t>(position)]->health = 80;
    }
    // A placeholder object must be left out like a vacant slot, so three rows are expected, not
    // four.
    record_.crew[48] = std::make_unique<EMPTY_FLIGHT_ENGINEER_CLASS>();
    const auto shown = rows(3);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0][0], "1.");
    EXPECT_EQ(shown[1][0], "4.");
    EXPECT_EQ(shown[2][0], "9.");
    EXPECT_EQ(shown[0][1], "80%");
}

TEST_F(RosterLayoutTest, ADeadPilotsValuesReadNotAvailable)
{
    auto pilot = std::make_unique<SCORPION_CLASS>();
    pilot->health = 55;
    pilot->ratingDF = 70;
    pilot->sorties = 4;
    record_.crew[9] = std::move(pilot);
    auto dead = std::make_unique<NIGHTWING_CLASS>();
    dead->flags = PERSON_DEAD;
    record_.crew[10] = std::move(dead);
    const auto shown = rows(1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0][1], "55%");
    EXPECT_EQ(shown[0][4], "70%");
    EXPECT_EQ(shown[0][6], "4");
    // Starts at 1 because the first column is not one of the values that death replaces.
    for (std::size_t column = 1; column < shown[1].size(); ++column)
        EXPECT_EQ(shown[1][column], "N/A") << column;
}

TEST(RosterLayouts, RowsPerPageAndScrolling)
{
    // Forty marines fill two halves of twenty: no scroll arrows.
    EXPECT_EQ(roster_rows_per_page(ROSTER_LAYOUTS[5]), ROSTER_LAYOUTS[5].rows);
    // Officers and pilots list every row in one column.
    EXPECT_EQ(roster_rows_per_page(ROSTER_LAYOUTS[0]), 9);
    // Guests show twenty of forty: the arrows scroll them.
    EXPECT_EQ(roster_rows_per_page(ROSTER_LAYOUTS[6]), 20);
    EXPECT_EQ(roster_first_slot(3), 47);
    EXPECT_EQ(roster_first_slot(7), 167);
}

}  // namespace
