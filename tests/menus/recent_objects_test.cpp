/*
 * Checks the three lists of remembered objects, which recent_objects_add selects by number: 0 is
 * recently_observed, 1 is recently_ordered and 2 is priority_targets. The lists are globals that
 * hold plain pointers, so the fixture empties them before and after each test. Tests fill a list
 * from the fixture's own objects and read it back as positions in that array, with the front of
 * the list first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "mission/save_file_globals.h"
#include "objects/dynamic.h"
#include "world/recent_objects.h"

namespace {

class RecentObjects : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        std::fill(std::begin(recently_observed), std::end(recently_observed), nullptr);
        std::fill(std::begin(recently_ordered), std::end(recently_ordered), nullptr);
        std::fill(std::begin(priority_targets), std::end(priority_targets), nullptr);
    }
    // The objects' indices in the list, -1 for a free entry.
    template <size_t N>
    std::vector<int> indices(dynamic* const (&list)[N]) const
    {
        std::vector<int> found;
        // The subtraction gives a valid index only because the entries point into objects.
        for (const dynamic* entry : list)
            found.push_back(entry == nullptr ? -1 : static_cast<int>(entry - objects.data()));
        return found;
    }

    std::array<dynamic, 24> objects;
};

TEST_F(RecentObjects, AListedObjectMovesToTheFrontAndNothingFallsOff)
{
    // Each new object goes in front, so adding 9 first and 0 last makes the list read 0 to 9.
    for (int i = 9; i >= 0; --i)
        recent_objects_add(0, &objects[static_cast<size_t>(i)]);
    recent_objects_add(0, &objects[3]);
    EXPECT_EQ(indices(recently_observed), (std::vector<int>{3, 0, 1, 2, 4, 5, 6, 7, 8, 9}));
}

TEST_F(RecentObjects, ANewObjectOnAFullListDropsTheLast)
{
    for (int i = 9; i >= 0; --i)
        recent_objects_add(1, &objects[static_cast<size_t>(i)]);
    recent_objects_add(1, &objects[20]);
    EXPECT_EQ(indices(recently_ordered), (std::vector<int>{20, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(RecentObjects, HolesCloseBeforeANewObjectGoesInFront)
{
    for (int i = 9; i >= 0; --i)
        recent_objects_add(0, &objects[static_cast<size_t>(i)]);
    // Eight of the ten objects remain, so the new one makes nine and the last entry ends up free.
    recent_objects_forget(&objects[1]);
    recent_objects_forget(&objects[5]);
    recent_objects_add(0, &objects[20]);
    EXPECT_EQ(indices(recently_observed), (std::vector<int>{20, 0, 2, 3, 4, 6, 7, 8, 9, -1}));
    // Adding null must not push the front object back.
    recent_objects_add(0, nullptr);
    EXPECT_EQ(recently_observed[0], &objects[20]);
}

TEST_F(RecentObjects, ThePriorityListHoldsTwentyAndSaysWhenItIsFull)
{
    // Nineteen entries leave one place, and the twentieth takes it.
    for (int i = 0; i < 19; ++i)
        recent_objects_add(2, &objects[static_cast<size_t>(i)]);
    EXPECT_TRUE(priority_targets_has_room());
    recent_objects_add(2, &objects[19]);
    EXPECT_FALSE(priority_targets_has_room());
    EXPECT_TRUE(priority_targets_has(&objects[0]));
    EXPECT_FALSE(recent_objects_contains(0, &objects[0]));
    priority_targets_remove(&objects[0]);
    EXPECT_FALSE(priority_targets_has(&objects[0]));
    EXPECT_TRUE(priority_targets_has_room());
}

}  // namespace
