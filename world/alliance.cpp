/*
 * Answers how one race or caste regards another and whether one type code may engage another. Race
 * relations are filled at run time by alliance_init from fixed settings plus random jitter, while
 * the caste and engagement tables are constants. The lookups check their codes first and give a
 * neutral or negative answer for a code outside the table. Call alliance_init before
 * race_relation: until then the race table is all zeros, which reads as enmity everywhere.
 */
#include "world/alliance.h"

#include <array>
#include <cstdio>

#include "core/diagnostics.h"
#include "core/race_names.h"
#include "core/random.h"
#include "ship/speaker_names.h"

// Indexed by the judging race, then the judged one. The two directions are separate entries:
// before jitter race 4 regards 5 at 166, while 5 regards 4 at 100.
uint8_t race_relations[race_code_count][race_code_count] = {};

namespace {

constexpr int race_indifferent = 100;
constexpr int race_self = 200;
// Jitter leaves entries of exactly 0 or 200 alone, so these two values also mark relations that
// stay fixed.
constexpr int race_enemy = 0;

// Races 13 and 14 keep their start values; the log shows races 0 to 13.
constexpr int jittered_races = 13;
constexpr int logged_races = 14;
constexpr int jitter_span = 25;

constexpr const char* race_log_name = "race_alliance.log";

// How one race regards a few others, in the order they are set.
struct race_setting {
    int8_t from;
    uint8_t value;
    int8_t to[5];  // 0 ends the list
};

// Each row sets one direction only: {1, 166, {2, 3}} writes [1][2] and [1][3]. Pairs not listed
// stay at 100.
constexpr race_setting race_settings[] = {
    {1, 166, {2, 3}},         {1, 0, {10}},           {1, 33, {8, 4}},    {2, 166, {1, 11, 12}},
    {2, 33, {10, 3}},         {3, 166, {1, 7}},       {3, 33, {4, 2}},    {4, 166, {5}},
    {4, 33, {7, 1}},          {5, 166, {6}},          {5, 33, {10, 8}},   {6, 166, {5}},
    {6, 33, {10, 8}},         {7, 166, {3}},          {7, 33, {4}},       {8, 166, {10}},
    {8, 33, {1, 5, 6}},       {9, 166, {5, 6}},       {9, 33, {10, 8}},   {10, 166, {8}},
    {10, 0, {1}},             {10, 33, {5, 6, 11, 12, 9}}, {11, 166, {12, 2}}, {11, 33, {10, 8}},
    {12, 166, {11, 2}},       {12, 33, {10, 8}},
};

// Rows judge, columns are judged.
constexpr uint8_t caste_relations[caste_code_count][caste_code_count] = {
    {1, 0, 0, 0, 0, 0, 5, 5, 5, 0, 0, 0, 0, 4, 5, 0, 0, 0, 0, 0},
    {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 4, 4, 4, 0, 2, 5, 5, 0, 4, 0, 4, 4, 4, 10, 4, 4, 4, 4, 0},
    {5, 6, 6, 6, 5, 9, 2, 5, 2, 7, 1, 6, 6, 6, 2, 7, 7, 6, 6, 0},
    {5, 1, 1, 1, 5, 9, 5, 2, 1, 10, 9, 1, 1, 1, 1, 1, 1, 1, 1, 0},
    {0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 9, 9, 0, 2, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0},
    {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3, 3, 3, 3, 0},
    {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3, 3, 3, 0},
    {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3, 3, 0},
    {8, 6, 6, 6, 8, 8, 2, 0, 2, 0, 1, 6, 6, 6, 2, 0, 0, 6, 6, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
};

// Type codes that may engage the listed type codes; type code 0 neither engages nor is engaged.
struct engage_row {
    int8_t types[3];     // 0 ends the list
    int8_t targets[20];  // 0 ends the list
};

// Engagement is one-way: 33 may engage 17, but the row for 17 lists only 17 and 32. A type without
// a row, such as 10, engages nothing, though others may engage it.
constexpr engage_row engage_rows[] = {
    {{1}, {1, 10, 12, 14, 15, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28, 32, 33}},
    {{3}, {3, 5, 7, 8, 9, 18, 28, 34, 35, 36, 37}},
    {{5}, {5, 7, 8, 9, 34, 35, 36, 37}},
    {{7}, {5, 7, 10}},
    {{8, 9}, {5, 7, 8, 9, 14, 18, 27, 28, 34, 35, 36, 37}},
    {{11}, {3, 5, 7, 8, 9, 11, 18, 19, 20, 21, 22, 23, 24, 28, 34, 35, 36, 37}},
    {{14}, {14, 19, 20, 21, 22, 23, 24}},
    {{15}, {12, 15, 20, 21, 22, 23, 24}},
    {{17, 32}, {17, 32}},
    {{18}, {3, 11, 13, 14, 18, 25, 27, 28}},
    {{19}, {3, 5, 7, 8, 9, 11, 13, 14, 17, 18, 19, 25, 27, 28, 33, 34, 35, 36, 37}},
    {{22}, {3, 10, 11, 12, 13, 14, 15, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 33}},
    {{23}, {3, 10, 12, 13, 14, 15, 18, 21, 22, 23, 24, 25, 26, 27, 28}},
    {{24}, {3, 13, 14, 21, 23, 24, 25, 26, 27, 28}},
    {{25}, {3, 5, 7, 8, 9, 18, 19, 20, 21, 22, 23, 24, 25, 28, 34, 35, 36, 37}},
    {{26}, {10, 12, 21, 22, 23, 24, 26}},
    {{28}, {3, 11, 14, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28}},
    {{33}, {17, 33}},
    {{34}, {5, 7, 8, 9, 14, 18, 19, 27, 28, 34, 35, 36, 37}},
    {{35, 36, 37}, {5, 7, 8, 9, 14, 18, 27, 28, 34, 35, 36, 37}},
};

using engage_table = std::array<std::array<bool, engage_type_count>, engage_type_count>;

// Expands the rows into a flat table, so a query is one array read. Unfilled places in a row are
// zero, hence the skipped type 0; the bound of 20 covers a target list with no closing 0.
constexpr engage_table make_engage_table()
{
    engage_table table{};
    for (const engage_row& row : engage_rows) {
        for (const int8_t type : row.types) {
            for (int i = 0; type != 0 && i < 20 && row.targets[i] != 0; ++i)
                table[static_cast<size_t>(type)][static_cast<size_t>(row.targets[i])] = true;
        }
    }
    return table;
}

// Being constexpr, this is built at compile time, and a code in the rows too large for the table
// stops the build.
constexpr engage_table type_engage_table = make_engage_table();

bool in_table(int code, int count)
{
    return code >= 0 && code < count;
}

// Writes the base values over the whole table, so calling it again discards earlier jitter instead
// of adding to it.
void race_relations_start()
{
    for (int a = 0; a < race_code_count; ++a) {
        for (int b = 0; b < race_code_count; ++b)
            race_relations[a][b] = static_cast<uint8_t>(a == b ? race_self : race_indifferent);
    }
    for (const race_setting& setting : race_settings) {
        for (const int8_t to : setting.to) {
            // Zeros are skipped, not taken as an end mark; the list of five for race 10 has no
            // zero at all.
            if (to != 0)
                race_relations[setting.from][to] = setting.value;
        }
    }
}

// Each game sees slightly different races: every set relation between two of the twelve races
// moves by up to 24 either way. Draws: the size, then the direction (odd adds).
void race_relations_jitter()
{
    for (int a = 0; a < jittered_races; ++a) {
        for (int b = 0; b < jittered_races; ++b) {
            uint8_t& entry = race_relations[a][b];
            if (entry == race_enemy || entry == race_self)
                continue;
            // Race 0 takes no random draws, so these entries do not shift the sequence for the
            // others.
            if (a == 0 || b == 0) {
                entry = race_indifferent;
                continue;
            }
            const int size = game_rand() % jitter_span;
            const bool adds = (game_rand() & 1) != 0;
            // The set values leave room for the largest step: 33 can fall to 9 and 166 can rise to
            // 190. No entry wraps round a byte or lands on 0 or 200.
            entry = static_cast<uint8_t>(entry + (adds ? size : -size));
        }
    }
}

// Replaces any earlier log in the working directory; if the file cannot be opened, it is skipped
// silently.
void race_relations_log()
{
    FILE* const log = std::fopen(race_log_name, "w");
    if (log == nullptr)
        return;
    std::fprintf(log, "%15s:", "");
    for (int race = 0; race < logged_races; ++race)
        std::fprintf(log, "%s ", race_abbrev(race));
    for (int a = 0; a < logged_races; ++a) {
        // The line break comes before each row, ending the header or the previous row, so the last
        // row needs its own after the loop.
        std::fprintf(log, "\n%15s:", race_name(a));
        for (int b = 0; b < logged_races; ++b)
            std::fprintf(log, "%03d ", race_relations[a][b]);
    }
    std::fputs("\n", log);
    std::fclose(log);
}

}  // namespace

// The order matters: jitter moves the values the start step wrote, and the log prints the result
// with the race names. Jitter draws from game_rand, so the generator's state at this call decides
// the relations.
void alliance_init()
{
    race_names_init();
    caste_names_init();
    post_names_init();
    race_relations_start();
    race_relations_jitter();
    if (debug_log != nullptr)
        race_relations_log();
}

int race_relation(int a, int b)
{
    if (!in_table(a, race_code_count) || !in_table(b, race_code_count))
        return race_indifferent;
    return race_relations[a][b];
}

// Gives 0 for a code outside the table, which is also a common entry inside it. Order of arguments
// counts: (5, 14) gives 10, (14, 5) gives 8.
int caste_relation(int a, int b)
{
    if (!in_table(a, caste_code_count) || !in_table(b, caste_code_count))
        return 0;
    return caste_relations[a][b];
}

// Both range checks come before the read, so a negative or too large code gives false and never
// indexes the table.
bool type_may_engage(int type_a, int type_b)
{
    return in_table(type_a, engage_type_count) && in_table(type_b, engage_type_count) &&
           type_engage_table[static_cast<size_t>(type_a)][static_cast<size_t>(type_b)];
}
