// The LOGISTIX power page's rules: which clicks change an allocation, the colours of its levels
// and the width of its bars.
#include "computers/logistix.h"

#include <gtest/gtest.h>

#include "support/asset_classes.h"
#include "support/crew_record_kit.h"

namespace {

// Drives the raise and lower clicks against a ship class with two consumers, parsed from text,
// then checks the level colours and bar widths from plain arguments. For each table row power()
// writes the allocations and the reactor output, and the test reads the outcome back through
// powerAt. The class sits in the shared asset_manager, so the destructor parses an empty text when
// a test is over.
class PowerClicksTest : public ::testing::Test {
protected:
    PowerClicksTest()
    {
        // Maximum first, minimum second.
        test_support::command_first_asset_class(
            *kit_.record, "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                          "    POWER\n    {\n        engine, 10, 5;\n    }\n"
                          "    POWER\n    {\n        shield control, 8, 0;\n    }\n}\n");
    }
    ~PowerClicksTest() override { asset_manager.parse(""); }

    // Sets the allocations and the reactor so that `spare` power is left over.
    void power(int engine, int shields, int spare)
    {
        kit_.record->powerAllocation[engine_row] = static_cast<int16_t>(engine);
        kit_.record->powerAllocation[shield_row] = static_cast<int16_t>(shields);
        kit_.record->auxPower = 0;
        // With no auxiliary power the balance is the reactor less both allocations: engine 6,
        // shields 2 and 1 spare need a reactor of 9.
        kit_.record->reactorOutput = static_cast<int16_t>(engine + shields + spare);
        ASSERT_EQ(kit_.record->powerBalance(), spare);
    }

    static constexpr int engine_row = 0;
    static constexpr int shield_row = 1;
    test_support::CrewRecordKit kit_;
};

TEST_F(PowerClicksTest, ARaiseNeedsSpareAndRoomALoweringSomethingToTakeAway)
{
    struct Case {
        const char* what;
        bool raise;
        int consumer;
        int engine;
        int spare;
        bool changed;
        int engine_after;
    };
    // With a minimum of 5 and a maximum of 10, a raise from 0 jumps to 5 and a lowering from 5
    // drops to 0; in between a click moves one unit. Consumer 19 lies past the class's two POWER
    // blocks.
    const Case cases[] = {
        {"off below its minimum: the whole minimum must be spare", true, engine_row, 0, 4, false, 0},
        {"off with its minimum spare", true, engine_row, 0, 5, true, 5},
        {"above its minimum one unit is enough", true, engine_row, 6, 1, true, 7},
        {"with nothing spare", true, engine_row, 6, 0, false, 6},
        {"at its maximum", true, engine_row, 10, 20, false, 10},
        {"the place of no consumer", true, 19, 6, 20, false, 6},
        {"lowered above its minimum", false, engine_row, 7, 0, true, 6},
        {"lowered to its minimum switches off", false, engine_row, 5, 0, true, 0},
        {"already off", false, engine_row, 0, 5, false, 0},
        {"lowering no consumer", false, 19, 7, 0, false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        power(c.engine, 2, c.spare);
        const bool changed = c.raise ? logistix_raise_power(c.consumer) : logistix_lower_power(c.consumer);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(kit_.record->powerAt(engine_row), c.engine_after);
        EXPECT_EQ(kit_.record->powerAt(shield_row), 2) << "the other consumer keeps its power";
    }
}

TEST(LogistixLevels, TheColourFollowsTheShareOfTheMaximum)
{
    constexpr uint32_t good = 0xFF00AA00;
    constexpr uint32_t warning = 0xFFFFFF00;
    constexpr uint32_t bad = 0xFFAA0000;
    struct Case {
        int value;
        int maximum;
        uint32_t colour;
    };
    // Both thresholds belong to the better colour: 9 of 10 is good and 1 of 2 a warning. A maximum
    // of 0 has no share to work out, so there 1 is good while 0 and -1 are bad.
    const Case cases[] = {
        {90, 100, good}, {89, 100, warning}, {50, 100, warning}, {49, 100, bad}, {0, 100, bad},
        {9, 10, good},   {1, 2, warning},    {150, 100, good},   {-5, 100, bad},
        {1, 0, good},    {0, 0, bad},        {-1, 0, bad},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logistix_level_colour(c.value, c.maximum), c.colour) << c.value << " of " << c.maximum;
}

TEST(LogistixLevels, ABarFillsItsInnerWidthByPercentPastAFourPixelEdge)
{
    // The width is 104, so past the edge of 4 one percent is one pixel: 33 percent gives 4 + 33 =
    // 37.
    const ui_bitmap fill = {12, 104, 1, 0};
    EXPECT_EQ(logistix_bar_fill_width(fill, 0), 4);
    EXPECT_EQ(logistix_bar_fill_width(fill, 50), 54);
    EXPECT_EQ(logistix_bar_fill_width(fill, 100), 104);
    EXPECT_EQ(logistix_bar_fill_width(fill, 33), 37);
    // An overfull bay has negative room left: its bar shows empty, never a fill drawn backwards.
    EXPECT_EQ(logistix_bar_fill_width(fill, -45), 4);
    EXPECT_EQ(logistix_bar_fill_width(fill, 130), 104);
}

}  // namespace
