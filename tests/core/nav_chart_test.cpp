/*
 * Covers two loaders: load_navchart_ini, which fills the global system, planet and base tables
 * from fixed-column lines, and load_navdata_ini, which builds a binary tree of texts looked up by
 * number. In the chart file the order of lines carries ownership, as a planet belongs to the
 * system line above it and a base to the planet line above it. The tests write a file, mount it,
 * load it and then read the globals and the fatal log. The helpers place text at exact columns so
 * that a test can leave single fields blank.
 */
#include "core/nav_chart.h"

#include <gtest/gtest.h>

#include <string>

#include "support/game_data_fixture.h"

namespace {

// The values text starts at column 14, where the first value sits, so leading spaces in it push a
// number into a later column.
std::string planet_line(std::string_view name, std::string_view values)
{
    return columns_line({{0, "."}, {1, name}, {12, "P"}, {14, values}});
}

std::string full_planet_line()
{
    return columns_line({{0, "."}, {1, "Terra"}, {12, "P"}, {14, "1"}, {17, "22"}, {20, "133"}, {23, "255"},
                         {26, "2.5"}, {31, "A"}, {34, "B"}, {36, "7"}, {39, "8"}, {42, "9"}, {45, "TERRA"},
                         {55, "-300"}, {60, "4000"}});
}

// The kind letter decides between station and starbase: the tests use 's' or 'S' for a station and
// 'b' for a starbase.
std::string base_line(std::string_view name, char kind, std::string_view supply, std::string_view type,
                      std::string_view bias, std::string_view special)
{
    return columns_line({{0, ","}, {1, name}, {16, std::string(1, kind)}, {19, supply}, {21, type},
                         {25, bias}, {28, special}});
}

class NavChartTest : public GameDataFixture {};

TEST_F(NavChartTest, ReadsSystemsPlanetsAndBasesInTheirColumns)
{
    // Lines after the "$" are not read, so the third system must not be counted. The stations use
    // both an upper and a lower case kind letter, and one supply value has a leading space.
    const std::string text = ":Sol,Terran,Earthcom,Core,3,1,2,SOL,120,-80\r\n" +
                             full_planet_line() + "\r\n" +
                             base_line("Terra Station", 'S', "40", "WP", "2", "1") + "\r\n" +
                             base_line("Terra Dock", 'b', " 5", "MI", "10", "0") + "\r\n" +
                             "; a comment line is ignored\r\n" +
                             ":Vega,Vegan,Free,Rim,1,0,1,VEGA,-5,7\r\n" +
                             planet_line("VegaPrime", "") + "\r\n" +
                             base_line("Vega Yard", 's', "1", "X", "", "") + "\r\n" +
                             "$\r\n" +
                             ":After,the,end,,0,0,0,,0,0\r\n";
    write_signed("navchart.ini", text);
    mount();
    ASSERT_EQ(load_navchart_ini(), 0);

    ASSERT_EQ(nav_system_count, 2);
    ASSERT_EQ(nav_planet_count, 2);
    ASSERT_EQ(nav_base_count, 3);
    const NavSystem& sol = nav_systems[0];
    EXPECT_STREQ(sol.name, "Sol");
    EXPECT_STREQ(sol.species, "Terran");
    EXPECT_STREQ(sol.alliance, "Earthcom");
    EXPECT_STREQ(sol.location, "Core");
    EXPECT_EQ(sol.planets, 3);
    EXPECT_EQ(sol.starstations, 1);
    EXPECT_EQ(sol.starbases, 2);
    EXPECT_STREQ(sol.image_file, "SOL");
    EXPECT_EQ(sol.x, 120);
    EXPECT_EQ(sol.y, -80);

    const NavPlanet& terra = nav_planets[0];
    EXPECT_STREQ(terra.name, "Terra");
    EXPECT_STREQ(terra.system_name, "Sol");
    EXPECT_EQ(terra.kind, 'P');
    EXPECT_EQ(terra.values[0], 1);
    EXPECT_EQ(terra.values[1], 22);
    EXPECT_EQ(terra.values[2], 133);
    EXPECT_EQ(terra.values[3], 255);
    // The column holds "2.5" and the field keeps tenths as a whole number, so 2.5 becomes 25.
    EXPECT_EQ(terra.decimal_value, 25);
    EXPECT_EQ(terra.letters[0], 'A');
    EXPECT_EQ(terra.letters[1], 'B');
    EXPECT_EQ(terra.more_values[0], 7);
    EXPECT_EQ(terra.more_values[1], 8);
    EXPECT_EQ(terra.more_values[2], 9);
    EXPECT_STREQ(terra.code, "TERRA");
    EXPECT_EQ(terra.number1, -300);
    EXPECT_EQ(terra.number2, 4000);
    // One of Terra's two bases lands in each list, which shows that the lists split by kind while
    // nav_bases keeps both in file order.
    ASSERT_EQ(terra.stationCount(), 1);
    ASSERT_EQ(terra.starbaseCount(), 1);
    EXPECT_EQ(terra.station(0).name, "Terra Station");
    EXPECT_EQ(terra.starbase(0).name, "Terra Dock");

    const NavBase& station = nav_bases[0];
    EXPECT_EQ(station.is_station, 1);
    EXPECT_EQ(station.supplyLevel(), 40);
    EXPECT_STREQ(station.typeCode(), "WP");
    EXPECT_EQ(station.priceBias(), 2);
    EXPECT_TRUE(station.specialGoods());
    const NavBase& dock = nav_bases[1];
    EXPECT_EQ(dock.is_station, 0);
    EXPECT_EQ(dock.supplyLevel(), 5);
    EXPECT_EQ(dock.priceBias(), 10);
    EXPECT_FALSE(dock.specialGoods());

    // A planet line of only a name, and a base whose fields end early.
    const NavPlanet& vega_prime = nav_planets[1];
    EXPECT_STREQ(vega_prime.name, "VegaPrime");
    EXPECT_STREQ(vega_prime.system_name, "Vega");
    EXPECT_EQ(vega_prime.values[0], 0);
    EXPECT_EQ(vega_prime.number2, 0);
    EXPECT_STREQ(vega_prime.code, "");
    ASSERT_EQ(vega_prime.stationCount(), 1);
    EXPECT_EQ(vega_prime.station(0).name, "Vega Yard");
    EXPECT_STREQ(nav_bases[2].typeCode(), "X");
    EXPECT_EQ(nav_bases[2].priceBias(), 0);
}

TEST_F(NavChartTest, AnEmptyColumnNeverTakesItsNeighboursNumber)
{
    // Value 1 and the price bias are blank; the next columns hold numbers.
    const std::string text = ":Sol,,,,0,0,0,,0,0\n" + planet_line("Terra", "   7") + "\n" +
                             base_line("Terra Station", 's', "4", "WP", "", "1") + "\n";
    // Three spaces before the 7 move it from column 14 to column 17, the second value. Skipping
    // blanks while reading the first value would wrongly give 7 for both.
    write_signed("navchart.ini", text);
    mount();
    ASSERT_EQ(load_navchart_ini(), 0);
    EXPECT_EQ(nav_planets[0].values[0], 0);
    EXPECT_EQ(nav_planets[0].values[1], 7);
    EXPECT_EQ(nav_bases[0].priceBias(), 0);
    EXPECT_TRUE(nav_bases[0].specialGoods());
}

TEST_F(NavChartTest, LinesWithoutTheirOwnerRefuseTheFile)
{
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"planet first", planet_line("Terra", "") + "\n:Sol,,,,0,0,0,,0,0\n",
         "NAVCHART.INI: planet line before any system line"},
        {"base before a planet", ":Sol,,,,0,0,0,,0,0\n" + base_line("Dock", 's', "1", "WP", "1", "1") + "\n",
         "NAVCHART.INI: base line before any planet line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is compared as a whole, so messages from the previous case must go first.
        files.clearDataErrors();
        write_signed("navchart.ini", c.text);
        mount();
        EXPECT_EQ(load_navchart_ini(), 1);
        EXPECT_EQ(fatal_log(), std::string(c.message) + "\n");
        // In the second case the system line has already been read when the base line is refused,
        // so the loader has to undo what it stored. An empty chart also lets the next case read
        // its own file, because a loaded chart is kept.
        EXPECT_TRUE(nav_systems.empty());
        EXPECT_TRUE(nav_planets.empty());
        EXPECT_TRUE(nav_bases.empty());
        EXPECT_EQ(nav_system_count, 0);
        EXPECT_EQ(nav_planet_count, 0);
        EXPECT_EQ(nav_base_count, 0);
    }
}

TEST_F(NavChartTest, ASecondLoadKeepsTheChartUntilItIsFreed)
{
    write_signed("navchart.ini", ":Sol,,,,0,0,0,,0,0\n" + planet_line("Terra", "") + "\n");
    mount();
    ASSERT_EQ(load_navchart_ini(), 0);
    // With the file gone, a second load can succeed only by keeping the chart already in memory.
    // After nav_chart_free the same call has to read the file again, and fails.
    std::filesystem::remove(dir.path() / "navchart.ini");
    EXPECT_EQ(load_navchart_ini(), 0);
    EXPECT_EQ(nav_planet_count, 1);
    EXPECT_EQ(fatal_log(), "");

    nav_chart_free();
    EXPECT_EQ(nav_planet_count, 0);
    EXPECT_EQ(load_navchart_ini(), 1);
}

TEST_F(NavChartTest, PlanetMarksAreZeroForEveryPlanetAndOutsideTheChart)
{
    write_signed("navchart.ini", ":Sol,,,,0,0,0,,0,0\n" + planet_line("Terra", "") + "\n" + planet_line("Luna", "") + "\n");
    mount();
    ASSERT_EQ(load_navchart_ini(), 0);
    // The chart has two planets, so 0 and 1 are real indexes, while 2 and -1 lie just outside and
    // must give 0 as well.
    for (const int planet : {0, 1, 2, -1}) {
        EXPECT_EQ(planet_station_mark(planet), 0) << planet;
        EXPECT_EQ(planet_starbase_mark(planet), 0) << planet;
    }
    EXPECT_EQ(planet_station_marks.size(), 2u);
}

class NavdataTest : public GameDataFixture {};

TEST_F(NavdataTest, FindsTheFirstOfEqualKeysAndSpaceForUnknownKeys)
{
    // The insertion order shapes the tree: 20 is the root, 10 goes left and 30 right. The second
    // 20 goes right of the root and then left of 30, where a search that stops at the first match
    // never reaches it. Key 40 comes after the "$" and is therefore unknown.
    write_signed("navdata.ini",
                 ":header line\r\n"
                 "LOC_TERRA,Terra,20\r\n"
                 "LOC_SOL,Sol System,10\r\n"
                 "LOC_LUNA,Luna,30\r\n"
                 "LOC_TERRA2,Terra Orbit,20\r\n"
                 "LOC_DEEP,Deep Space,-5\r\n"
                 "$\r\n"
                 "LOC_LATE,Late,40\r\n");
    mount();
    ASSERT_EQ(load_navdata_ini(), 0);
    ASSERT_TRUE(navdata_root);
    struct Case {
        int16_t key;
        const char* text;
    };
    const Case cases[] = {
        {20, "Terra"}, {10, "Sol System"}, {30, "Luna"}, {-5, "Deep Space"}, {40, "SPACE"}, {0, "SPACE"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(navdata_root->find(c.key), c.text) << c.key;
    // The second node of key 20 is kept, to the right of the first.
    ASSERT_TRUE(navdata_root->right);
    EXPECT_EQ(navdata_root->right->text, "Luna");
    ASSERT_TRUE(navdata_root->right->left);
    EXPECT_EQ(navdata_root->right->left->text, "Terra Orbit");
    EXPECT_EQ(fatal_log(), "");
}

TEST_F(NavdataTest, AnEmptyTreeAndLinesWithoutAKey)
{
    write_signed("navdata.ini", "LOC_A,Alpha\n\nno fields\nLOC_B,Beta,7\n");
    mount();
    ASSERT_EQ(load_navdata_ini(), 0);
    EXPECT_STREQ(navdata_root->find(7), "Beta");
    EXPECT_STREQ(navdata_root->find(0), "SPACE");
    // "LOC_A,Alpha" and "no fields" are the two lines counted; the blank line is not. Key 0 still
    // gives SPACE, so a missing key is not stored as 0.
    EXPECT_EQ(fatal_log(), "NAVDATA.INI: 2 lines without a key skipped\n");

    NavdataNode empty;
    // A node that was never filled must not answer for key 0.
    EXPECT_STREQ(empty.find(0), "SPACE");
}

TEST_F(NavdataTest, AFailedLoadKeepsNoTreeSoTheNextLoadTriesAgain)
{
    mount();
    EXPECT_EQ(load_navdata_ini(), 1);
    EXPECT_FALSE(navdata_root);
    EXPECT_EQ(load_navdata_ini(), 1);
    // The message appears twice because the second call tries the file again instead of reporting
    // an earlier result.
    EXPECT_EQ(fatal_log(), "unable to access NAVDATA.INI\nunable to access NAVDATA.INI\n");
}

TEST(NavdataNodeTest, ALongChainIsFreedWithoutExhaustingTheStack)
{
    auto root = std::make_unique<NavdataNode>();
    root->text = "root";
    // A plain pointer to the last node makes each append a single step; ownership stays in the
    // chain of unique_ptr members.
    NavdataNode* tail = root.get();
    for (int i = 0; i < 500000; ++i) {
        tail->right = std::make_unique<NavdataNode>();
        tail = tail->right.get();
        tail->text = "x";
    }
    // Default member destruction would nest one call per node, 500000 deep here. The test passes
    // by getting through this reset without running out of stack.
    root.reset();
}

}  // namespace
