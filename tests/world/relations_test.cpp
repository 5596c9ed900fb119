// Who is hostile or friendly to whom: the relation tables built at start-up, the relation lists of
// meetings, the picks of races and castes and the script conditions on them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/random.h"
#include "objects/dynamic.h"
#include "support/object_kit.h"
#include "support/random_draws.h"
#include "support/temp_dir.h"
#include "world/alliance.h"
#include "world/caste_picks.h"
#include "world/relations.h"

namespace {

// Caste codes, as an object carries them in its side field and as the caste table is indexed.
constexpr uint8_t relations_military = 0;
constexpr uint8_t relations_explorer = 1;
constexpr uint8_t relations_police = 5;
constexpr uint8_t relations_raider = 6;
constexpr uint8_t relations_insurgent = 7;
constexpr uint8_t relations_assassin = 8;
constexpr uint8_t relations_mercenary = 10;

// Start-up tables of a seeded game; objects are not the player's unless a test says so.
class RelationsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // alliance_init draws from the game's random numbers, so the seed has to come first; it
        // gives every test of this fixture the same tables.
        game_srand(1234);
        alliance_init();
    }

    void TearDown() override
    {
        // Frees what the objects hold while they still exist. The objects themselves go later,
        // when the fixture and its vector are destroyed.
        for (const std::unique_ptr<dynamic>& object : objects_)
            object->free_parts(false);
    }

    // Makes a live, placed object of the given codes. Each one is allocated separately, so the
    // returned pointer stays valid when the vector grows; the fixture keeps ownership.
    dynamic* object(uint8_t race, uint8_t caste)
    {
        objects_.push_back(std::make_unique<dynamic>());
        dynamic* const made = objects_.back().get();
        made->flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
        // -1 means no player slot. A test that needs the player's craft sets the slot to 0.
        made->slot = -1;
        made->race = race;
        made->side = caste;
        return made;
    }

    // Every relation between the races 1 to 12 at one value, race 1 to itself as well.
    static void flat_races(uint8_t value)
    {
        // Codes 0, 13 and 14 are left out and keep the values they got at start-up.
        for (int a = 1; a <= 12; ++a) {
            for (int b = 1; b <= 12; ++b)
                race_relations[a][b] = value;
        }
    }

    std::vector<std::unique_ptr<dynamic>> objects_;
};

TEST_F(RelationsTest, SameCasteIsFriendlyWhateverTheRacesAndMilitaryGoesByRace)
{
    // Races 1 and 10 are at war (0 both ways).
    for (uint8_t caste = 1; caste < caste_code_count; ++caste) {
        // The races of the pair are enemies, so a friendly answer can only come from the shared
        // caste.
        const dynamic* const a = object(1, caste);
        const dynamic* const b = object(10, caste);
        EXPECT_TRUE(is_friendly(a, b)) << "caste " << int(caste);
        EXPECT_TRUE(is_friendly(b, a)) << "caste " << int(caste);
        EXPECT_FALSE(is_hostile(a, b, false)) << "caste " << int(caste);
        EXPECT_FALSE(is_hostile(b, a, false)) << "caste " << int(caste);
    }
    // For the military a shared caste is not enough: the same caste is hostile across races 1 and
    // 10 and friendly within race 1.
    const dynamic* const terran = object(1, relations_military);
    const dynamic* const gammulan = object(10, relations_military);
    const dynamic* const other_terran = object(1, relations_military);
    EXPECT_TRUE(is_hostile(terran, gammulan, false));
    EXPECT_FALSE(is_friendly(terran, gammulan));
    EXPECT_FALSE(is_hostile(terran, other_terran, false));
    EXPECT_TRUE(is_friendly(terran, other_terran));
}

TEST_F(RelationsTest, InsurgentsAndTerranMilitaryAreEnemiesBothWays)
{
    // Both are of race 1, which is its own ally, so the hostility comes from the castes and
    // overrides the race relation.
    const dynamic* const insurgent = object(1, relations_insurgent);
    const dynamic* const military = object(1, relations_military);
    EXPECT_TRUE(is_hostile(insurgent, military, false));
    EXPECT_TRUE(is_hostile(military, insurgent, false));
    EXPECT_FALSE(is_friendly(insurgent, military));
    EXPECT_FALSE(is_friendly(military, insurgent));
    // The check by codes has to agree with the check by objects, for the same pair.
    EXPECT_TRUE(insurgent->hostile_to_codes(1, relations_military));
    EXPECT_FALSE(insurgent->friendly_to_codes(1, relations_military));
}

TEST_F(RelationsTest, CasteTableIsReadInTheRightDirections)
{
    struct Case {
        uint8_t race, caste;              // the judging object
        uint8_t other_race, other_caste;  // the pair judged
        bool hostile, friendly, codes;    // hostile_to_codes, friendly_to_codes, codes_hostile
    };
    // The first two rows are one pair turned round. hostile_to_codes is true from both sides, as
    // either side's hostility counts, while codes_hostile is true only with the military judging:
    // it reads a single direction.
    const Case cases[] = {
        // An assassin does not mind the military, but the military's hostility counts for it.
        {2, relations_assassin, 2, relations_military, true, false, false},
        {2, relations_military, 2, relations_assassin, true, false, true},
        // The police like explorers; explorers are indifferent to the police.
        {2, relations_police, 2, relations_explorer, false, true, false},
        {2, relations_explorer, 2, relations_police, false, false, false},
        // Raiders and mercenaries leave it to their races: 1 and 10 are at war, 1 and 1 allied.
        {1, relations_raider, 10, relations_mercenary, true, false, true},
        {1, relations_raider, 1, relations_mercenary, false, true, false},
        {10, relations_mercenary, 1, relations_raider, true, false, true},
    };
    // Both races are given per row, so the same judge can be tried where the caste table decides
    // and where it leaves the answer to the races.
    for (const Case& c : cases) {
        const dynamic* const judge = object(c.race, c.caste);
        const std::string label = std::to_string(c.caste) + " on " + std::to_string(c.other_caste);
        EXPECT_EQ(judge->hostile_to_codes(c.other_race, c.other_caste), c.hostile) << label;
        EXPECT_EQ(judge->friendly_to_codes(c.other_race, c.other_caste), c.friendly) << label;
        EXPECT_EQ(codes_hostile(c.race, c.caste, c.other_race, c.other_caste), c.codes) << label;
    }
}

TEST_F(RelationsTest, CodesOutsideTheTablesAreIndifferentAndEngageNothing)
{
    const dynamic* const terran = object(1, relations_military);
    const dynamic* const stray_race = object(200, relations_military);
    const dynamic* const stray_caste = object(1, 50);
    // The stray code is tried on each side: as the race or caste judged, and as the judging
    // object's own. None may reach into a table beyond its end, and the answer is neither hostile
    // nor friendly.
    for (const auto& [judge, race, caste] : {std::tuple{terran, 200, 0}, std::tuple{terran, 1, 50},
                                             std::tuple{terran, 15, 20}, std::tuple{stray_race, 1, 0},
                                             std::tuple{stray_caste, 1, 0}, std::tuple{stray_caste, 1, 255}}) {
        EXPECT_FALSE(judge->hostile_to_codes(race, caste)) << race << "/" << caste;
        EXPECT_FALSE(judge->friendly_to_codes(race, caste)) << race << "/" << caste;
        EXPECT_FALSE(codes_hostile(judge->race, judge->side, race, caste)) << race << "/" << caste;
    }
    // A race outside the table, too high or negative, reads as 100, the neutral value; an unknown
    // caste reads as 0.
    EXPECT_EQ(race_relation(1, 200), 100);
    EXPECT_EQ(race_relation(-1, 1), 100);
    EXPECT_EQ(caste_relation(0, 20), 0);
    // 19 is the last caste with an entry and 20 the first without one, so these two lines pin the
    // bound.
    EXPECT_EQ(caste_threat_level(19), 1);
    EXPECT_EQ(caste_threat_level(20), 0);
    EXPECT_EQ(caste_threat_level(255), 0);
    for (const auto& [a, b] : {std::pair{43, 1}, std::pair{1, 43}, std::pair{-1, 1}, std::pair{1, -1}})
        EXPECT_FALSE(type_may_engage(a, b)) << a << " on " << b;
}

// The first type is the one that engages, the second its target, and the order matters: 33 engages
// 17 but 17 does not engage 33, while 17 and 32 engage each other. A type's own kind gets no
// special rule: 1 engages 1, 2 does not engage 2.
TEST_F(RelationsTest, TypeEngagementIsOneWayAndSharedRowsAgree)
{
    struct Case {
        int type_a, type_b;
        bool engages;
    };
    const Case cases[] = {
        {33, 17, true}, {17, 33, false}, {7, 5, true},   {7, 8, false},  {8, 14, true},  {9, 14, true},
        {17, 32, true}, {32, 17, true},  {35, 37, true}, {37, 14, true}, {36, 19, false}, {34, 19, true},
        {1, 33, true},  {1, 1, true},    {2, 2, false},  {0, 1, false},  {22, 20, false}, {19, 33, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(type_may_engage(c.type_a, c.type_b), c.engages) << c.type_a << " on " << c.type_b;
}

TEST_F(RelationsTest, ObjectStatesDecideBeforeTheTables)
{
    // An enemy pair (races 1 and 10, both military) and an allied one (races 1 and 1).
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, so each row can carry
        // its own change to the pair.
        void (*change)(dynamic& a, dynamic& b);
        bool include_derelict;
        bool hostile;   // a on its enemy
        bool friendly;  // a on its ally
    };
    // Only the lowest bit of derelict counts: 1 makes both answers false, 2 changes nothing.
    // Asking for derelicts brings back hostility towards a derelict b, but not friendship with it.
    const Case cases[] = {
        {"nothing changed", [](dynamic&, dynamic&) {}, false, true, true},
        {"a dormant", [](dynamic& a, dynamic&) { a.dormant_ms = 5; }, false, false, false},
        {"a derelict", [](dynamic& a, dynamic&) { a.derelict = 1; }, false, false, false},
        {"a derelict, other bits only", [](dynamic& a, dynamic&) { a.derelict = 2; }, false, true, true},
        {"b stealthy", [](dynamic&, dynamic& b) { b.stealth = 1; }, false, false, false},
        {"b stealthy, a the player's",
         [](dynamic& a, dynamic& b) {
             // The player's craft is not fooled by stealth, so with slot 0 the same stealthy b is
             // judged by the tables again.
             a.slot = 0;
             b.stealth = 1;
         },
         false, true, true},
        {"b derelict", [](dynamic&, dynamic& b) { b.derelict = 1; }, false, false, false},
        {"b derelict, derelicts included", [](dynamic&, dynamic& b) { b.derelict = 1; }, true, true, false},
        {"b towed", [](dynamic& a, dynamic& b) { b.towed_by = &a; }, false, false, false},
        {"b dormant", [](dynamic&, dynamic& b) { b.dormant_ms = 1; }, false, false, false},
        // Only live objects are checked for hiding; the tables still decide for the rest.
        {"b not live, stealthy and towed",
         [](dynamic& a, dynamic& b) {
             // Clearing the flags takes away the live flag, and with it the checks for stealth and
             // towing that would otherwise hide b.
             b.flags = 0;
             b.stealth = 1;
             b.towed_by = &a;
         },
         false, true, true},
    };
    for (const Case& c : cases) {
        dynamic* const a = object(1, relations_military);
        dynamic* const enemy = object(10, relations_military);
        dynamic* const ally = object(1, relations_military);
        // Copied before the change is made, so that each pair starts from an untouched a and is
        // changed once. A towed b then points to the judge of its own pair.
        dynamic a_for_ally = *a;
        c.change(*a, *enemy);
        c.change(a_for_ally, *ally);
        EXPECT_EQ(is_hostile(a, enemy, c.include_derelict), c.hostile) << c.what;
        EXPECT_EQ(is_friendly(&a_for_ally, ally), c.friendly) << c.what;
    }
    const dynamic* const a = object(1, relations_military);
    // A missing partner is neither an enemy nor a friend, even when derelicts are included.
    EXPECT_FALSE(is_hostile(a, nullptr, true));
    EXPECT_FALSE(is_friendly(a, nullptr));
}

TEST_F(RelationsTest, AHostileNodeOutweighsFriendlyTablesButNotDormancy)
{
    dynamic* const a = object(1, relations_explorer);
    dynamic* const b = object(1, relations_explorer);
    // Makes sure the tables alone call the two friendly, so that the hostility below can only come
    // from the node.
    ASSERT_TRUE(is_friendly(a, b));
    ASSERT_NE(alliance_link(a, b, true), nullptr);
    EXPECT_TRUE(is_hostile(a, b, false));
    EXPECT_FALSE(is_friendly(a, b));
    // Derelict or hidden, b stays an enemy once met as one.
    a->derelict = 1;
    b->stealth = 1;
    EXPECT_TRUE(is_hostile(a, b, false));
    // Dormancy is decided before the nodes are looked at, so it silences even a recorded enemy.
    a->dormant_ms = 1;
    EXPECT_FALSE(is_hostile(a, b, false));
}

TEST_F(RelationsTest, AllianceLinkRecordsBothSidesButChangesOnlyA)
{
    dynamic* const a = object(1, relations_explorer);
    dynamic* const b = object(1, relations_explorer);
    // b already knows a as no enemy: the new hostility is a's alone.
    relation_node* const known_by_b = alliance_link(b, a, false);
    ASSERT_NE(known_by_b, nullptr);
    // a's view of b turns hostile, but b's existing node must be left as it was: still the only
    // one in its list and still not hostile. Hostility is therefore one-sided here.
    relation_node* const node = alliance_link(a, b, true);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->other, b);
    EXPECT_EQ(node->hostile, 1);
    EXPECT_EQ(node->tally, 0);
    EXPECT_EQ(b->relations, known_by_b);
    EXPECT_EQ(known_by_b->next, nullptr) << "b got a second node about a";
    EXPECT_EQ(known_by_b->hostile, 0);
    EXPECT_TRUE(is_hostile(a, b, false));
    EXPECT_FALSE(is_hostile(b, a, false));
    // Once hostile, a node never turns back; the same node comes back.
    EXPECT_EQ(alliance_link(a, b, false), node);
    EXPECT_EQ(node->hostile, 1);
    EXPECT_EQ(node->next, nullptr);

    // A first meeting marked hostile makes both sides enemies.
    dynamic* const c = object(1, relations_explorer);
    // Neither of these two has met the other, so the one call files a hostile node on both sides.
    alliance_link(c, a, true);
    EXPECT_TRUE(is_hostile(a, c, false));
    EXPECT_TRUE(is_hostile(c, a, false));

    // Nothing is recorded about an object that is not live.
    dynamic* const shell = object(1, relations_explorer);
    // Still placed but no longer live: the link is refused with null, and no node is left on the
    // shell either.
    shell->flags = DYN_FLAG_PLACED;
    EXPECT_EQ(alliance_link(a, shell, true), nullptr);
    EXPECT_EQ(shell->relations, nullptr);
    EXPECT_EQ(alliance_link(a, nullptr, true), nullptr);
}

TEST_F(RelationsTest, RacePickKeepsPlainCodesAndPicksFromCategories)
{
    // Codes that are neither a category nor a wildcard come back unchanged, even 200, which is
    // outside the table.
    for (const uint16_t code : {1, 5, 12, 13, 14, 19, 200})
        EXPECT_EQ(race_pick(code), code) << code;
    for (const uint16_t code : {0, 18}) {
        // Fixes the value of the first coming draw. The pick is the draw modulo 12, plus 1, so 35
        // gives 11 + 1 = race 12.
        set_coming_draw(1, 35);
        EXPECT_EQ(race_pick(code), 35 % 12 + 1) << code;
    }

    // Starts with every race neutral, so that just the entries set below move a race into another
    // category.
    flat_races(100);
    race_relations[1][1] = 200;
    race_relations[1][3] = 170;   // allied as race 1 sees it
    race_relations[7][1] = 166;   // allied as race 7 sees it
    race_relations[9][1] = 65;    // hostile as race 9 sees it
    race_relations[1][12] = 0;
    struct Case {
        uint16_t code;
        std::vector<int> candidates;
    };
    // One direction is enough to make a race an ally or an enemy of race 1: race 7 is allied
    // through its own entry, race 12 hostile through that of race 1. The seven races left over are
    // neutral.
    const std::vector<Case> cases = {
        {RACE_ALLIED, {1, 3, 7}},
        {RACE_NEUTRAL, {2, 4, 5, 6, 8, 10, 11}},
        {RACE_HOSTILE, {9, 12}},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.candidates.size(); ++i) {
            // Adding the number of candidates makes the draw wrap round: for the three allies and
            // i = 1 the draw is 4, and 4 % 3 = 1 picks race 3. Candidates are thus counted in
            // rising order of race.
            set_coming_draw(1, static_cast<int>(i + c.candidates.size()));
            EXPECT_EQ(race_pick(c.code), c.candidates[i]) << "category " << c.code << " candidate " << i;
        }
    }
}

TEST_F(RelationsTest, RacePickOfAnEmptyCategoryPicksAnyRace)
{
    flat_races(100);
    race_relations[1][1] = 100;
    // With all relations at 100 there is no ally and no enemy, so the pick falls back to all
    // twelve races: 30 % 12 + 1 = 7.
    for (const uint16_t code : {RACE_ALLIED, RACE_HOSTILE}) {
        set_coming_draw(1, 30);
        EXPECT_EQ(race_pick(code), 30 % 12 + 1) << code;
    }
    // Now every race is an ally and the neutral category is the empty one; a draw of 11 gives race
    // 12.
    flat_races(200);
    set_coming_draw(1, 11);
    EXPECT_EQ(race_pick(RACE_NEUTRAL), 12);
}

TEST_F(RelationsTest, CastePickDrawsFromItsCategory)
{
    struct Case {
        uint16_t code;
        int draw;
        int caste;
    };
    // The draw is taken modulo the size of the category: 11 harmless castes, 8 aggressive ones and
    // 20 in all. A harmless draw of 15 picks the entry at index 4, caste 11, and a draw of 27 from
    // any caste gives 7.
    const Case cases[] = {
        {CASTE_HARMLESS, 0, 1},    {CASTE_HARMLESS, 10, 18},  {CASTE_HARMLESS, 11 + 4, 11},
        {CASTE_AGGRESSIVE, 0, 0},  {CASTE_AGGRESSIVE, 7, 14}, {CASTE_AGGRESSIVE, 8 + 3, 6},
        {CASTE_ANY, 19, 19},       {CASTE_ANY, 20 + 7, 7},    {CASTE_ANY, 32767, 32767 % 20},
    };
    for (const Case& c : cases) {
        set_coming_draw(1, c.draw);
        EXPECT_EQ(caste_pick(c.code), c.caste) << c.code << " with draw " << c.draw;
    }
    // Codes that name no category are returned as they are; 99 shows that they are not checked
    // against the number of castes.
    for (const uint16_t code : {0, 4, 19, 23, 99})
        EXPECT_EQ(caste_pick(code), code) << code;
}

TEST_F(RelationsTest, AssignKeepsCaste4ForRace1Only)
{
    struct Case {
        uint16_t race_code, caste_code;
    };
    // A fixed race code other than 1 can never satisfy the redraw; it must still end.
    for (const Case c : {Case{5, 4}, Case{13, 4}, Case{0, 4}, Case{RACE_HOSTILE, 4}, Case{5, CASTE_AGGRESSIVE},
                         Case{RACE_HOSTILE, CASTE_AGGRESSIVE}}) {
        dynamic* const made = object(0, 0);
        // Wildcards and categories are drawn anew in each call, so every pair is assigned
        // repeatedly to meet different draws.
        for (int round = 0; round < 20; ++round) {
            assign_race_and_caste(made, c.race_code, c.caste_code);
            // Caste 4 may only go with race 1. Together with the next check this settles a fixed
            // pair such as 5 and 4: the caste asked for is kept, and the race gives way to 1.
            EXPECT_TRUE(made->side != 4 || made->race == 1)
                << c.race_code << "/" << c.caste_code << ": race " << int(made->race) << " with caste 4";
            EXPECT_TRUE(made->caste_matches(c.caste_code)) << c.caste_code;
        }
    }
    dynamic* const made = object(0, 0);
    // A pair without a conflict is stored exactly as asked.
    assign_race_and_caste(made, 5, relations_explorer);
    EXPECT_EQ(made->race, 5);
    EXPECT_EQ(made->side, relations_explorer);
}

TEST_F(RelationsTest, RaceAndCasteConditionsOfScripts)
{
    // At start-up race 1 is its own ally and at war with race 10 (0 both ways).
    const dynamic* const terran = object(1, relations_military);
    const dynamic* const gammulan = object(10, relations_explorer);
    // Its race and caste are both outside the tables. It still matches its own code 40 and the
    // wildcards, and its race counts as neutral, but its caste is neither harmless nor aggressive.
    const dynamic* const stray = object(40, 40);
    struct Case {
        int code;
        bool terran, gammulan, stray;
    };
    // For races both 0 and 18 are wildcards and match every object, even the stray one.
    const Case race_cases[] = {
        {0, true, true, true},          {18, true, true, true},        {RACE_ALLIED, true, false, false},
        {RACE_NEUTRAL, false, false, true}, {RACE_HOSTILE, false, true, false}, {1, true, false, false},
        {10, false, true, false},       {40, false, false, true},      {5, false, false, false},
    };
    for (const Case& c : race_cases) {
        EXPECT_EQ(terran->race_matches(c.code), c.terran) << "race code " << c.code;
        EXPECT_EQ(gammulan->race_matches(c.code), c.gammulan) << "race code " << c.code;
        EXPECT_EQ(stray->race_matches(c.code), c.stray) << "race code " << c.code;
    }
    // Unlike race code 0, caste code 0 is no wildcard: it is the military and matches that caste
    // alone.
    const Case caste_cases[] = {
        {CASTE_HARMLESS, false, true, false}, {CASTE_AGGRESSIVE, true, false, false},
        {CASTE_ANY, true, true, true},        {0, true, false, false},
        {1, false, true, false},              {40, false, false, true},
    };
    for (const Case& c : caste_cases) {
        EXPECT_EQ(terran->caste_matches(c.code), c.terran) << "caste code " << c.code;
        EXPECT_EQ(gammulan->caste_matches(c.code), c.gammulan) << "caste code " << c.code;
        EXPECT_EQ(stray->caste_matches(c.code), c.stray) << "caste code " << c.code;
    }
}

TEST(AllianceInitTest, SetEntriesMoveByTheirOwnDrawsAndTheRestKeepTheirValues)
{
    game_srand(77);
    alliance_init();
    for (int i = 0; i < race_code_count; ++i) {
        EXPECT_EQ(race_relations[i][i], 200) << i;
        // The rows and columns of these codes are not varied at start-up: they stay at 100 in both
        // directions, while the diagonal is 200 throughout.
        for (const int other : {0, 13, 14}) {
            if (other != i) {
                EXPECT_EQ(race_relations[i][other], 100) << i << " on " << other;
                EXPECT_EQ(race_relations[other][i], 100) << other << " on " << i;
            }
        }
    }
    // The war between 1 and 10 is exact, not a start value that the draws may move.
    EXPECT_EQ(race_relations[1][10], 0);
    EXPECT_EQ(race_relations[10][1], 0);
    // An entry moves up or down by a draw modulo 25, so by at most 24 from its start value.
    for (const auto& [a, b, start] : {std::tuple{1, 2, 166}, std::tuple{10, 12, 33}, std::tuple{5, 3, 100}}) {
        EXPECT_GE(race_relations[a][b], start - 24) << a << " on " << b;
        EXPECT_LE(race_relations[a][b], start + 24) << a << " on " << b;
    }

    // The first set entry is 1 on 2: its size comes first, then its direction (odd adds).
    set_coming_draw(2, 1);
    // Saves the generator's state to look ahead at the size alliance_init will draw first, then
    // puts it back so that the call meets the same draws.
    const uint32_t seeded = game_rand_state;
    const int size = game_rand() % 25;
    game_rand_state = seeded;
    alliance_init();
    // The second draw was fixed at 1, which is odd, so the size is added: a first draw of 40 would
    // give 40 % 25 = 15 and a relation of 181.
    EXPECT_EQ(race_relations[1][2], 166 + size);
    // Two draws for each relation between two different races of the twelve, except the wars of 1
    // and 10.
    game_rand_state = seeded;
    // Twelve races give 12 * 11 = 132 ordered pairs; without the two war entries 130 remain, which
    // makes 260 draws.
    for (int i = 0; i < 2 * (12 * 11 - 2); ++i)
        game_rand();
    const uint32_t expected_after = game_rand_state;
    game_rand_state = seeded;
    alliance_init();
    // Equal states after equal starts show that alliance_init consumed exactly that many draws.
    // One more or fewer would shift whatever the game draws next from the same seed.
    EXPECT_EQ(game_rand_state, expected_after);
}

TEST(AllianceInitTest, LogsTheRaceTableOnlyWithTheDebugLog)
{
    const test_support::TempDir dir;
    // The log is opened by a relative name, so the test works inside its own directory. Declared
    // after dir, this is destroyed first, so the directory is left before dir goes.
    const test_support::ScopedWorkingDir in_dir(dir.path());
    alliance_init();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "race_alliance.log"));

    // Old content longer than the whole table, which takes 15 lines of 73 characters, or 1095: if
    // the file were appended to or overwritten in place, some of it would remain and break the
    // checks below.
    dir.write("race_alliance.log", std::string(5000, 'x'));
    {
        // The debug log is on only within this block, and it is closed before the file is read.
        const test_support::CapturedDebugLog log(0);
        alliance_init();
    }
    std::istringstream in(dir.read("race_alliance.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 15u) << dir.read("race_alliance.log");
    EXPECT_EQ(lines[0], std::string(15, ' ') + ":MUL TER EMP VES CRE KAN MAN ZEL VAL FAL GAM SYR DRO GAL ");
    for (int a = 0; a < 14; ++a) {
        const std::string& line = lines[static_cast<size_t>(a) + 1];
        // A row is a 15 character name field, a colon and 14 cells of four characters: three
        // digits and a space.
        ASSERT_EQ(line.size(), 16u + 14u * 4u) << line;
        EXPECT_EQ(line[15], ':') << line;
        for (int b = 0; b < 14; ++b) {
            char cell[8];
            // Formats the cell from the live table, padded with zeros, so the check holds whatever
            // the draws made of the entry.
            std::snprintf(cell, sizeof cell, "%03d ", race_relations[a][b]);
            EXPECT_EQ(line.substr(16 + 4 * static_cast<size_t>(b), 4), cell) << a << " on " << b;
        }
    }
    EXPECT_EQ(lines[2].substr(16 + 40, 4), "000 ") << "Terrans on Gammulans";
}

}  // namespace
