/*
 * Each fixture test writes a loadouts.ini, mounts the data directory and then checks what
 * load_loadouts_ini leaves in the global loadouts list. The loader reports 0 for success and 1 for
 * failure. The last test needs no file and works on a bare Loadout.
 */
#include "core/loadouts.h"

#include <gtest/gtest.h>

#include <array>

#include "support/game_data_fixture.h"

namespace {

using Values = std::array<int32_t, loadout_size>;

Values values_of(const Loadout& loadout)
{
    Values values;
    for (int i = 0; i < loadout_size; ++i)
        values[static_cast<std::size_t>(i)] = *loadout.at(i);
    return values;
}

class LoadoutsTest : public GameDataFixture {};

TEST_F(LoadoutsTest, ShortLinesAreFilledWithNoItemAndEmptyLinesAddNothing)
{
    // Seven lines give four loadouts: the comment and the two blank lines add none. An empty field
    // inside a line becomes 9999, and the eleventh number of the last line is dropped.
    write_signed("loadouts.ini",
                 "; mission loadouts\r\n"
                 "257,258,259,260,261,262,263,264,265,266\r\n"
                 "300, 301 ,302\r\n"
                 "\r\n"
                 "  \r\n"
                 "1,,-3\r\n"
                 "1,2,3,4,5,6,7,8,9,10,11\r\n");
    mount();
    ASSERT_EQ(load_loadouts_ini(), 0);
    const Values expected[] = {
        {257, 258, 259, 260, 261, 262, 263, 264, 265, 266},
        // Not the previous line's numbers.
        {300, 301, 302, 9999, 9999, 9999, 9999, 9999, 9999, 9999},
        {1, 9999, -3, 9999, 9999, 9999, 9999, 9999, 9999, 9999},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
    };
    ASSERT_EQ(loadouts.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(values_of(loadouts[i]), expected[i]) << "loadout " << i;
}

TEST_F(LoadoutsTest, EveryLoadEmptiesTheListFirst)
{
    write_signed("loadouts.ini", "1,2,3,4,5,6,7,8,9,10\n");
    mount();
    ASSERT_EQ(load_loadouts_ini(), 0);
    // A load that appended would leave two entries here.
    ASSERT_EQ(load_loadouts_ini(), 0);
    EXPECT_EQ(loadouts.size(), 1u);
    // The failing load must also drop the entry left by the load before it.
    std::filesystem::remove(dir.path() / "loadouts.ini");
    EXPECT_EQ(load_loadouts_ini(), 1);
    EXPECT_TRUE(loadouts.empty());
}

TEST(LoadoutTest, AtGivesTheValueAddressAndNullOutsideTheTen)
{
    Loadout loadout;
    *loadout.at(9) = 42;
    EXPECT_EQ(loadout.values[9], 42);
    EXPECT_EQ(loadout.at(0), &loadout.values[0]);
    EXPECT_EQ(loadout.at(-1), nullptr);
    EXPECT_EQ(loadout.at(10), nullptr);
}

}  // namespace
