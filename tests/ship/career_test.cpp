// The player's career: violations and the court martial, pay, rank and salary, age, starting
// gear and the career texts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/fp_gear.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

// Race and caste codes. Empirian and military are both 2, but they go into different fields of the
// record.
constexpr int16_t career_test_terran = 1;
constexpr int16_t career_test_empirian = 2;
constexpr int16_t career_test_military = 2;
constexpr int16_t career_test_police = 6;
constexpr int16_t career_test_trader = 13;

// Each test gets a fresh player record, so fields it does not set hold the record's own defaults.
// gamer only borrows the record and is cleared before the fixture destroys it.
class CareerTest : public testing::Test {
protected:
    void SetUp() override
    {
        record_ = std::make_unique<GAMER_CLASS>();
        gamer = record_.get();
    }

    void TearDown() override { gamer = nullptr; }

    GAMER_CLASS& record() { return *record_; }

    std::unique_ptr<GAMER_CLASS> record_;
};

TEST_F(CareerTest, RankAndSalaryFollowExperienceCasteAndGameMode)
{
    struct Case {
        int16_t career;
        int16_t caste;
        int16_t mode;
        int32_t experience;
        int16_t rank;
        int32_t salary;
    };
    // The first two rows sit on either side of the 200000 step from rank 3 to rank 4. At rank 4,
    // mode 1 pays 600000 against 500000 in mode 0. Career 3 reaches rank 1 with 15000, while
    // career 0 is still at rank 0 with 24999. One record serves all rows, so the last row must
    // also wipe the rank and salary left by the row before it.
    const Case cases[] = {
        {0, career_test_military, 1, 199999, 3, 375000},
        {0, career_test_military, 1, 200000, 4, 600000},
        {0, career_test_military, 0, 200000, 4, 500000},
        {0, career_test_military, 0, 24999, 0, 75000},
        {3, career_test_military, 0, 15000, 1, 125000},   // crew thresholds are lower
        {3, career_test_police, 1, 100000, 4, 600000},
        {0, career_test_trader, 1, 900000, 0, 0},         // an unranked caste
    };
    for (const Case& c : cases) {
        record().career = c.career;
        record().caste = c.caste;
        record().gameMode = c.mode;
        record().experience = c.experience;
        record().updateRank();
        EXPECT_EQ(record().rank, c.rank) << "career " << c.career << " experience " << c.experience;
        EXPECT_EQ(record().salary, c.salary) << "career " << c.career << " experience " << c.experience;
    }
}

TEST_F(CareerTest, PayEveryTwelveHoursToPaidCastesOnly)
{
    // payDay stands for one game minute here and pays on the 720th call. The odd amounts show that
    // both parts round down: 125001 / 2 gives 62500 and 1001 * 5 / 2 gives 2502, so 10 grows to
    // 65012.
    record().salary = 125001;
    record().experience = 1001;
    record().finances = 10;
    for (int minute = 0; minute < 719; ++minute)
        record().payDay();
    EXPECT_EQ(record().finances, 10);
    record().payDay();
    EXPECT_EQ(record().finances, 10 + 62500 + 2502) << "half the salary and five halves of the experience";
    EXPECT_EQ(record().payCounter, 0);

    record().experience = 400000000;  // five halves of it need more than 32 bits
    record().payCounter = 719;
    const int64_t before = record().finances;
    record().payDay();
    EXPECT_EQ(record().finances - before, 62500 + int64_t{1000000000});

    struct Unpaid {
        int16_t caste;
        int16_t status;
        int32_t experience;
    };
    // Each row breaks one condition for pay: the caste, the status, or experience that is not
    // negative. With the counter at 719 the next call would otherwise pay.
    for (const Unpaid u : {Unpaid{career_test_trader, 0, 1000}, Unpaid{career_test_military, 1, 1000},
                           Unpaid{career_test_military, 0, -1}}) {
        record().caste = u.caste;
        record().status = u.status;
        record().experience = u.experience;
        record().payCounter = 719;
        const int64_t kept = record().finances;
        record().payDay();
        EXPECT_EQ(record().finances, kept) << "caste " << u.caste << " status " << u.status;
    }
}

TEST_F(CareerTest, ViolationsCostExperienceAndTenBringACourtMartial)
{
    record().race = career_test_terran;
    record().caste = career_test_military;
    record().experience = 150;
    // A violation costs 100 experience, so two would take 150 to -50, and it stops at 0. Taking
    // one back gives 100. Removing five from the one left stops the count at 0.
    record().addViolations(2);
    EXPECT_EQ(record().violations, 2);
    EXPECT_EQ(record().experience, 0) << "never below 0";
    record().addViolations(-1);
    EXPECT_EQ(record().experience, 100) << "a pardon gives experience back";
    record().addViolations(-5);
    EXPECT_EQ(record().violations, 0);
    EXPECT_EQ(record().experience, 100) << "a count back at 0 changes nothing else";

    record().race = career_test_empirian;
    record().addViolations(12);
    EXPECT_EQ(record().violations, 0) << "only Terrans of Earthcom and the military collect violations";
    EXPECT_EQ(record().checkCourtMartial(), 0);

    record().race = career_test_terran;
    record().experience = 300000;
    // Nine violations are not enough. The tenth makes the check return the count and leaves the
    // player in court martial status.
    record().addViolations(9);
    EXPECT_EQ(record().checkCourtMartial(), 0);
    record().addViolations(1);
    EXPECT_EQ(record().checkCourtMartial(), 10);
    EXPECT_EQ(record().status, player_status_court_martial);
    const int16_t rank = record().rank;
    const int32_t salary = record().salary;
    const int64_t finances = record().finances;
    // Pay is due on the very next call, so unchanged finances show that the status blocks it.
    record().payCounter = 719;
    record().payDay();
    record().updateRank();
    EXPECT_EQ(record().finances, finances);
    EXPECT_EQ(record().rank, rank);
    EXPECT_EQ(record().salary, salary);
}

TEST_F(CareerTest, AgeCountsWholeLeapYearsAfterTheFirstWeek)
{
    struct Case {
        int32_t clock;
        int age;
    };
    // The clock is in minutes: 10080 is a week and 527040 is a year of 366 days. A year counts
    // once it has been passed, not when it is reached, so one minute separates age 25 from 26.
    for (const Case c : {Case{0, 25}, Case{10080 + 527040, 25}, Case{10080 + 527041, 26},
                         Case{10080 + 3 * 527040 + 1, 28}}) {
        record().clock = c.clock;
        EXPECT_EQ(record().age(), c.age) << "clock " << c.clock;
    }
}

TEST_F(CareerTest, GearProfileReplacesThePersonsInventory)
{
    const std::vector<GearCareer> kept = fp_gear_table;
    GearCareer marine{};
    std::strcpy(marine.career, "Marine");
    GearProfile first{};
    first.standard = {GearItem{"", 0, 3, 0, 10}};
    GearProfile second{};
    second.standard = {GearItem{"", 0, 1, 0, 10}, GearItem{"", 0, 7, 0, 11}};
    // The third value of an item is the amount and the last is its inventory index. Armor is
    // applied after the standard list, so index 11 ends at 2 and not 7.
    second.armor = {GearItem{"", 0, 2, 0, 11}, GearItem{"", 0, 9, 0, -1}, GearItem{"", 0, 9, 0, 462}};
    marine.profiles = {first, second};
    fp_gear_table = {marine};
    record().crew[0] = std::make_unique<EMPTY_OFFICER_CLASS>();
    PERSON_CLASS& self = *record().crew[0];
    // Neither profile has an entry for index 20, so only the clearing can bring it to 0.
    self.inventory[20] = 5;

    record().applyGearProfile("MARINE", 1);
    EXPECT_EQ(self.inventory[20], 0) << "the old inventory is cleared";
    EXPECT_EQ(self.inventory[10], 1);
    EXPECT_EQ(self.inventory[11], 2) << "a later list overwrites an earlier one";
    // The career name is matched without regard to case. There is no variant 5, so first is used;
    // it has nothing for index 11, which must therefore go back to 0.
    record().applyGearProfile("marine", 5);
    EXPECT_EQ(self.inventory[10], 3) << "a missing variant takes the first profile";
    EXPECT_EQ(self.inventory[11], 0);
    record().applyGearProfile("PILOT", 0);
    EXPECT_EQ(self.inventory[10], 3) << "an unknown name changes nothing";
    fp_gear_table = kept;
}

TEST_F(CareerTest, TextsAndUnknownValues)
{
    struct Case {
        int16_t career;
        int16_t rank;
        const char* rank_name;
    };
    // A rank name needs a career and a rank that belong together: career 3 has no name for rank 5,
    // and career 10 has none for rank 0.
    for (const Case c : {Case{0, 4, "SUPREME COMMANDER"}, Case{2, 3, "LT.COMMANDER"}, Case{9, 0, "PRIVATE"},
                         Case{3, 5, "UNKNOWN"}, Case{10, 0, "UNKNOWN"}}) {
        record().career = c.career;
        record().rank = c.rank;
        EXPECT_STREQ(record().rankName(), c.rank_name);
    }
    record().career = 4;
    EXPECT_STREQ(record().careerName(), "ELITE FORCE MARINE");
    record().race = 12;
    EXPECT_STREQ(record().raceName(), "DROIDAN");
    record().race = 0;
    EXPECT_STREQ(record().raceName(), "UNKNOWN");
    record().caste = 13;
    EXPECT_STREQ(record().casteName(), "TRADER");
    record().caste = 4;
    EXPECT_STREQ(record().casteName(), "UNKNOWN") << "a gap in the caste names";
    record().gameMode = 2;
    EXPECT_STREQ(record().gameModeName(), "INSTANT ACTION");
    record().status = 1;
    EXPECT_STREQ(record().statusText(), "PAPI_STATUSCMA") << "the display text, here without a table";
    record().status = 6;
    EXPECT_STREQ(record().statusText(), "UNKNOWN");
}

}  // namespace
