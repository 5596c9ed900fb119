/*
 * Answers how one race regards another from a 13 by 13 table and a few fixed rules. The tests in
 * race_affinity run in order, and the first that fits decides: range, same race, table, neutral
 * row, then 0.
 */
#include "core/race_affinity.h"

namespace {

constexpr int known_race_count = 13;
// Every race regards itself with 200 and row 13 the known races neutrally; every other entry of
// the full table is 0.
constexpr int own_race_affinity = 200;
constexpr int neutral_row = 13;
constexpr int neutral_affinity = 100;

// The row is the race that regards, the column the race regarded, and the two directions differ:
// [1][4] is 41 but [4][1] is 14. The diagonal is answered by the a == b test before the table is
// read.
constexpr int known_affinity[known_race_count][known_race_count] = {
    {200, 117, 114, 98, 92, 110, 100, 85, 110, 102, 83, 109, 124},
    {89, 200, 174, 145, 41, 100, 87, 92, 22, 85, 0, 111, 106},
    {82, 180, 200, 10, 100, 106, 119, 112, 123, 100, 18, 142, 163},
    {124, 149, 122, 200, 29, 99, 79, 180, 123, 108, 121, 77, 80},
    {76, 14, 80, 106, 200, 142, 122, 42, 86, 106, 105, 94, 77},
    {107, 116, 81, 108, 81, 200, 157, 102, 51, 111, 12, 76, 111},
    {106, 84, 100, 101, 124, 170, 200, 120, 17, 82, 43, 119, 103},
    {118, 123, 85, 166, 33, 89, 96, 200, 118, 90, 118, 77, 107},
    {85, 40, 99, 87, 100, 28, 34, 83, 200, 94, 158, 124, 122},
    {98, 92, 96, 79, 77, 176, 189, 88, 10, 200, 25, 79, 103},
    {118, 0, 97, 119, 99, 50, 46, 123, 166, 57, 200, 55, 30},
    {122, 96, 171, 117, 81, 120, 77, 78, 20, 84, 22, 200, 183},
    {91, 93, 152, 107, 97, 79, 115, 98, 30, 99, 46, 165, 200},
};

}  // namespace

int race_affinity(int a, int b)
{
    if (a < 0 || a >= race_count || b < 0 || b >= race_count)
        return -1;
    if (a == b)
        return own_race_affinity;
    if (a < known_race_count && b < known_race_count)
        return known_affinity[a][b];
    // This holds in one direction only: race 13 regards race 5 with 100, while race 5 regards race
    // 13 with 0.
    if (a == neutral_row && b < known_race_count)
        return neutral_affinity;
    return 0;
}
