/*
 * Turns the player record's experience, violations and clock into rank, salary, pay, age and gear,
 * and its codes into names. Experience drives the rank, the rank sets the salary, and payDay()
 * pays half that salary plus a share of the experience, so a promotion reaches the finances with
 * the next pay. Violations cost experience and can end in a court martial, a status that stops
 * both pay and rank changes. Name lookups test their range and fall back to "UNKNOWN".
 */
#include <array>
#include <cstdint>

#include "core/fp_gear.h"
#include "core/text_table.h"
#include "ship/gamer.h"

namespace {

constexpr int16_t career_race_terran = 1;
// These caste numbers also index caste_names, so the two have to stay in step.
constexpr int16_t caste_earthcom = 0;
constexpr int16_t caste_insurgent = 1;
constexpr int16_t caste_military = 2;
constexpr int16_t caste_police = 6;
constexpr int16_t court_martial_violations = 10;
constexpr int16_t pay_period_minutes = 720;
// Seven days of 1440 minutes.
constexpr int32_t minutes_before_first_birthday = 10080;
constexpr int32_t minutes_per_year = 527040;  // every year counted as 366 days
constexpr int starting_age = 25;
constexpr int rank_count = 5;
constexpr const char* unknown_text = "UNKNOWN";

// One entry fewer than there are ranks, because rank 0 needs no experience; entry 0 is the price
// of rank 1.
constexpr std::array<int32_t, rank_count - 1> commander_thresholds{25000, 50000, 100000, 200000};
constexpr std::array<int32_t, rank_count - 1> crew_thresholds{15000, 50000, 75000, 100000};
constexpr std::array<int32_t, rank_count> campaign_salaries{90000, 150000, 250000, 375000, 600000};
constexpr std::array<int32_t, rank_count> other_salaries{75000, 125000, 200000, 300000, 500000};

constexpr std::array<const char*, rank_count> commander_ranks{"COMMANDER", "FLEET COMMANDER", "STRATEGIC COMMANDER",
                                                              "TACOPS COMMANDER", "SUPREME COMMANDER"};
constexpr std::array<const char*, rank_count> pilot_ranks{"ENSIGN", "LIEUTENANT", "MAJOR", "LT.COMMANDER",
                                                          "COMMANDER"};
constexpr std::array<const char*, rank_count> marine_ranks{"PRIVATE", "LANCE CORPORAL", "CORPORAL", "SERGEANT",
                                                           "COMMAND SERGEANT"};
constexpr std::array<const char*, 6> status_keys{"PAPI_STATUSACT", "PAPI_STATUSCMA", "PAPI_STATUSKIA",
                                                 "PAPI_STATUSRET", "PAPI_STATUSMIS", "PAPI_STATUSINC"};
// The null at index 0 keeps each index equal to its race number and reads as "UNKNOWN".
constexpr std::array<const char*, 13> race_names{nullptr,     "TERRAN",    "EMPIRIAN", "VESPERON", "CREDIAN",
                                                 "KANDORIAN", "MANDORIAN", "ZELON",    "VALKERIE", "FALKERIE",
                                                 "GAMMULAN",  "SYRION",    "DROIDAN"};
// The nulls hold the places of 4, 12 and 14, so that the later castes keep their numbers.
constexpr std::array<const char*, 16> caste_names{"EARTHCOM",  "INSURGENT", "MILITARY",  "EXPLORER",
                                                  nullptr,     "SCIENTIST", "POLICE",    "RAIDER",
                                                  "ASSASSIN",  "DIPLOMAT",  "MERCENARY", "PARAMEDIC",
                                                  nullptr,     "TRADER",    nullptr,     "COMMERCIAL"};
constexpr std::array<const char*, 10> career_names{"COMMANDER",
                                                   "PLANETARY SUPPORT PILOT",
                                                   "ELITE FORCE PILOT",
                                                   "MOBILE INFANTRY MARINE",
                                                   "ELITE FORCE MARINE",
                                                   "ASSAULT FORCE MARINE",
                                                   "RECON FORCE MARINE",
                                                   "ENGINEERING CORPS MARINE",
                                                   "MEDICAL CORPS MARINE",
                                                   "SPACE FORCE MARINE"};
constexpr std::array<const char*, 3> game_mode_names{"ROAM", "CAMPAIGN", "INSTANT ACTION"};

// The table's entry for the index; "UNKNOWN" outside it or for a gap.
template <size_t N>
const char* career_text(const std::array<const char*, N>& table, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= N || table[static_cast<size_t>(index)] == nullptr)
        return unknown_text;
    return table[static_cast<size_t>(index)];
}

bool caste_is_paid(int16_t caste)
{
    return caste == caste_earthcom || caste == caste_insurgent || caste == caste_military || caste == caste_police;
}

bool collects_violations(const GAMER_CLASS& record)
{
    return record.race == career_race_terran && (record.caste == caste_earthcom || record.caste == caste_military);
}

void give_gear(int16_t (&inventory)[item_def_count], const std::vector<GearItem>& list)
{
    // Counts are assigned, not added: an item listed twice ends with the last count.
    for (const GearItem& entry : list) {
        // A code that names no item (or "-1") gives nothing.
        if (entry.item >= 0 && entry.item < item_def_count)
            inventory[entry.item] = static_cast<int16_t>(entry.count);
    }
}

} // namespace

void GAMER_CLASS::addViolations(int16_t n)
{
    if (!collects_violations(*this))
        return;
    // Summed as int, so that a negative result can be raised to 0 before it is narrowed.
    const int count = violations + n;
    violations = static_cast<int16_t>(count < 0 ? 0 : count);
    if (violations == 0)
        return;
    // Each new violation costs 100 experience, down to 0 at the lowest. With 3 violations, 150
    // experience and n of 2, violations become 5, the cost is 200 and experience ends at 0.
    const int32_t cost = 100 * n;
    experience = experience < cost ? 0 : experience - cost;
}

int GAMER_CLASS::checkCourtMartial()
{
    // The result is the limit, not the player's count: 14 violations still return 10, and fewer
    // than 10 return 0.
    if (violations < court_martial_violations)
        return 0;
    status = player_status_court_martial;
    return court_martial_violations;
}

void GAMER_CLASS::payDay()
{
    if (++payCounter < pay_period_minutes)
        return;
    // Taken off before the tests below, so a period without entitlement is lost rather than paid
    // later.
    payCounter = static_cast<int16_t>(payCounter - pay_period_minutes);
    // Half the salary and five halves of the experience are paid, each rounded down: a salary of
    // 90000 and 1001 experience give 45000 + 2502 = 47502.
    if (status == player_status_court_martial || experience < 0 || !caste_is_paid(caste))
        return;
    // In 64 bits: five halves of a large experience overflow 32.
    finances += static_cast<int64_t>(static_cast<uint32_t>(salary) / 2) + static_cast<int64_t>(experience) * 5 / 2;
}

void GAMER_CLASS::updateRank()
{
    // Rank and salary stay frozen at their last values.
    if (status == player_status_court_martial)
        return;
    if (!caste_is_paid(caste)) {
        rank = 0;
        salary = 0;
        return;
    }
    const auto& thresholds = career == 0 ? commander_thresholds : crew_thresholds;
    // Counted from 0 on each call, so lost experience lowers the rank again. A commander with
    // 60000 passes 25000 and 50000 but not 100000, which gives rank 2 and a campaign salary of
    // 250000. The loop bound keeps the index within the four thresholds.
    int16_t earned = 0;
    while (earned < rank_count - 1 && experience >= thresholds[static_cast<size_t>(earned)])
        ++earned;
    rank = earned;
    salary = (gameMode == game_mode_campaign ? campaign_salaries : other_salaries)[static_cast<size_t>(earned)];
}

int GAMER_CLASS::age() const
{
    // A clock below 10080 makes this negative, and the age stays 25.
    int32_t n = clock - minutes_before_first_birthday;
    int years = starting_age;
    // The comparison is strict: the age is 25 up to minute 537120 (10080 + 527040) and 26 from
    // 537121.
    while (n > minutes_per_year) {
        n -= minutes_per_year;
        ++years;
    }
    return years;
}

void GAMER_CLASS::applyGearProfile(const char* gearName, int variant)
{
    const GearCareer* const entry = fp_gear_career(gearName);
    PERSON_CLASS* const self = crewMember(0);
    // Leaves the inventory untouched when there is no gear entry, no profile or no crew member 0.
    if (entry == nullptr || entry->profiles.empty() || self == nullptr)
        return;
    // A variant out of range, such as -1, falls back to profile 0, which the test above has shown
    // to exist.
    const bool has_variant = variant >= 0 && static_cast<size_t>(variant) < entry->profiles.size();
    const GearProfile& profile = entry->profiles[has_variant ? static_cast<size_t>(variant) : 0];
    // Emptied first, so the profile replaces the old gear instead of adding to it.
    for (int16_t& count : self->inventory)
        count = 0;
    // The order decides duplicates: an item in both the standard and the ammo list ends with the
    // ammo count.
    for (const std::vector<GearItem>* list :
         {&profile.standard, &profile.primary, &profile.secondary, &profile.auxiliary, &profile.ammo, &profile.armor})
        give_gear(self->inventory, *list);
}

const char* GAMER_CLASS::rankName() const
{
    // Tested first, because the marine table at the end would otherwise also serve unknown
    // careers.
    if (career < 0 || career >= static_cast<int16_t>(career_names.size()))
        return unknown_text;
    if (career == 0)
        return career_text(commander_ranks, rank);
    // Careers 1 and 2 are the pilots, and 3 to 9 fall through to the marines: career 3 with rank 2
    // reads "CORPORAL".
    if (career == 1 || career == 2)
        return career_text(pilot_ranks, rank);
    return career_text(marine_ranks, rank);
}

const char* GAMER_CLASS::statusText() const
{
    if (status < 0 || static_cast<size_t>(status) >= status_keys.size())
        return unknown_text;
    // Unlike the other tables, this one holds text table keys, so the result is looked up.
    return text_lookup(status_keys[static_cast<size_t>(status)]);
}

const char* GAMER_CLASS::raceName() const
{
    return career_text(race_names, race);
}

const char* GAMER_CLASS::casteName() const
{
    return career_text(caste_names, caste);
}

const char* GAMER_CLASS::careerName() const
{
    return career_code_name(career);
}

const char* career_code_name(int career)
{
    return career_text(career_names, career);
}

const char* GAMER_CLASS::gameModeName() const
{
    return career_text(game_mode_names, gameMode);
}
