/*
 * Writes lbases.ini files in fixed columns, loads them and checks the global launch_base_defs
 * table and the lookup by name. A line that starts with a blank continues the base before it, and
 * the table ends with an empty closing entry. Each test signs the file, mounts and only then
 * loads. The lookup also depends on nav_base_count, which the tests set by hand.
 */
#include "core/launch_bases.h"

#include <gtest/gtest.h>

#include <string>

#include "core/nav_chart.h"
#include "support/game_data_fixture.h"

namespace {

// Label and name have 16 columns each, so longer texts would run into the next field. Career,
// affiliation, scene and pad are fixed, which makes values taken from this line easy to tell from
// those of a continuation line.
std::string main_line(std::string_view label, std::string_view name, std::string_view zone)
{
    return columns_line({{0, label}, {16, name}, {32, "MIXED"}, {42, "earthcom"}, {54, zone},
                         {86, "PAD_SCENE"}, {118, "PAD01"}});
}

std::string continuation_line(std::string_view zone, std::string_view scene, std::string_view pad)
{
    // The blank in front marks the continuation, and the three columns are counted from the
    // character after it.
    return " " + columns_line({{0, zone}, {32, scene}, {64, pad}});
}

class LaunchBasesTest : public GameDataFixture {};

TEST_F(LaunchBasesTest, ContinuationLinesOfferTheBaseAgainWithOtherZones)
{
    const std::string text = "; launch bases\r\n" + main_line("Terra Sta", "Terra Station", "TERRA_ZONE") + "\r\n" +
                             continuation_line("TERRA_NORTH", "NORTH_SCENE", "PAD02") + "\r\n" +
                             "\r\n" +
                             continuation_line("TERRA_SOUTH", "SOUTH_SCENE", "PAD03") + "\r\n" +
                             main_line("Luna B", "Luna Base", "LUNA_ZONE") + "\r\n";
    write_signed("lbases.ini", text);
    mount();
    ASSERT_EQ(load_lbases_ini(), 0);

    // Three bases and the closing entry. The first continuation line takes the place of the main
    // line's zone, so TERRA_ZONE is not in the table, and the second adds another entry for the
    // same base. The empty line between them changes nothing.
    ASSERT_EQ(launch_base_defs.size(), 4u);
    struct Expected {
        const char* name;
        const char* zone;
        const char* scene;
        const char* instance_file;
    };
    const Expected expected[] = {
        {"Terra Station", "TERRA_NORTH", "NORTH_SCENE", "PAD02"},
        {"Terra Station", "TERRA_SOUTH", "SOUTH_SCENE", "PAD03"},
        {"Luna Base", "LUNA_ZONE", "PAD_SCENE", "PAD01"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const LaunchBaseDef& base = launch_base_defs[i];
        EXPECT_EQ(base.name, expected[i].name) << i;
        EXPECT_EQ(base.zone, expected[i].zone) << i;
        EXPECT_EQ(base.scene, expected[i].scene) << i;
        EXPECT_EQ(base.instance_file, expected[i].instance_file) << i;
        // Continuation lines have no career or affiliation, so both come from the main line.
        EXPECT_EQ(base.career, "MIXED") << i;
        EXPECT_EQ(base.affiliation, "earthcom") << i;
    }
    EXPECT_EQ(launch_base_defs[0].label, "Terra Sta");
    const LaunchBaseDef& closing = launch_base_defs.back();
    EXPECT_TRUE(closing.name.empty() && closing.label.empty() && closing.zone.empty() && closing.instance_file.empty());
}

TEST_F(LaunchBasesTest, ColumnsPastTheEndOfAShortLineAreEmpty)
{
    // The line ends at column 42, where the affiliation would begin. Trailing blanks of a field
    // are dropped.
    write_signed("lbases.ini", "Short           Short Base      MILITARY  \n");
    mount();
    ASSERT_EQ(load_lbases_ini(), 0);
    const LaunchBaseDef& base = launch_base_defs[0];
    EXPECT_EQ(base.label, "Short");
    EXPECT_EQ(base.name, "Short Base");
    EXPECT_EQ(base.career, "MILITARY");
    EXPECT_EQ(base.affiliation, "");
    EXPECT_EQ(base.zone, "");
    EXPECT_EQ(base.instance_file, "");
}

TEST_F(LaunchBasesTest, AContinuationLineBeforeAnyBaseRefusesTheFileAndKeepsTheOldTable)
{
    write_signed("lbases.ini", main_line("Old", "Old Base", "ZONE") + "\n");
    mount();
    ASSERT_EQ(load_lbases_ini(), 0);
    // The first load succeeded, so there is a table to lose. The file is replaced under the same
    // name and mounted again before the second load.
    write_signed("lbases.ini", continuation_line("ZONE", "SCENE", "PAD") + "\n" + main_line("New", "New Base", "Z") + "\n");
    mount();
    EXPECT_EQ(load_lbases_ini(), 1);
    EXPECT_EQ(fatal_log(), "LBASES.INI: continuation line before any base\n");
    // The old base and its closing entry: the refused file leaves nothing of itself, not even the
    // valid base on its second line.
    ASSERT_EQ(launch_base_defs.size(), 2u);
    EXPECT_EQ(launch_base_defs[0].name, "Old Base");
}

TEST_F(LaunchBasesTest, IndexLooksOnlyAmongTheChartBasesThatHaveALaunchBase)
{
    write_signed("lbases.ini", main_line("A", "Terra Station", "Z") + "\n" + main_line("B", "Luna Base", "Z") + "\n");
    mount();
    ASSERT_EQ(load_lbases_ini(), 0);
    struct Case {
        int chart_bases;
        const char* name;
        int index;
    };
    // Names match whole and without regard to case. "Luna Base" is entry 1, so a count of 1 hides
    // it. The empty name must not find the closing entry, whose own name is empty.
    const Case cases[] = {
        {2, "terra station", 0},
        {2, "LUNA BASE", 1},
        {2, "Luna", -1},
        {2, "", -1},
        {1, "Luna Base", -1},
        // More chart bases than launch bases: the search ends with the launch bases.
        {10, "Nowhere", -1},
        {0, "Terra Station", -1},
    };
    for (const Case& c : cases) {
        nav_base_count = c.chart_bases;
        EXPECT_EQ(launch_base_index(c.name), c.index) << c.chart_bases << " " << c.name;
    }
    launch_bases_free();
    // The chart still counts two bases, so the lookup itself has to cope with the freed table.
    nav_base_count = 2;
    EXPECT_EQ(launch_base_index("Terra Station"), -1);
}

}  // namespace
