// The officers' periodic checks of their posts and departments, and the reports they give.
#include <algorithm>
#include <iterator>

#include "core/asset_manager.h"
#include "core/random.h"
#include "ship/crew_classes.h"
#include "ship/crew_table.h"
#include "ship/gamer.h"
#include "ship/reports.h"

namespace {

// These positions are used twice: `crewMember` takes them to find the officer, and the reports
// take them as the speaker.
constexpr int officer_chief_engineer = 1;
constexpr int officer_flight = 2;
constexpr int officer_comms = 3;
constexpr int officer_navigation = 4;
constexpr int officer_combat = 5;
constexpr int officer_medical = 6;
constexpr int officer_research = 7;
constexpr int officer_tactical = 8;

// Both limits are exclusive: health 14 is critical, 15 to 89 is damaged only, and 90 is neither. A
// critical system therefore also passes the damaged test.
constexpr int8_t system_critical_below = 15;
constexpr int8_t system_damaged_below = 90;
constexpr int launch_control_consumer = 14;
constexpr int medical_check_minutes = 30;
constexpr int8_t crew_unwell_ailment = 16;

// The triple of an officer's report in the given-reports list.
struct officer_report_context {
    // The context is built anew in each check and holds no state of its own; what was already
    // reported is kept in the record.
    GAMER_CLASS& record;
    int speaker;

    // A mark is keyed by the report id with two zeros. The speaker is not part of the key, so two
    // officers using one id would silence each other.
    bool given(int id) const { return record.reportGiven(id, 0, 0); }

    void reportOnce(int id) const { report_once(record, speaker, id); }

    void rearm(int id) const
    {
        if (given(id))
            record.clearReportGiven(id, 0, 0);
    }

    // Announces a change between post and rest once: x now, y again at the next change.
    void stationPair(int x, int y) const
    {
        // x is announced on the first check in a state, and y's mark is cleared only on the next
        // check in that state. With 199 and 200, the first off-duty check queues 199 and the
        // second re-arms 200. An officer who returns after a single off-duty check finds 200 still
        // marked, so his return goes unannounced and only 199 is re-armed.
        if (!given(x)) {
            record.queueReport(speaker, x);
            record.markReportGiven(x, 0, 0);
        } else {
            rearm(y);
        }
    }

    // Empty stock, then the two warning levels below t1 and t2, each given once.
    void levelChain(int count, int l0, int l1, int t1, int l2, int t2) const
    {
        // Only the level that applies is reported, so a fall from plenty straight to zero gives l0
        // alone. The marks of the milder levels stay as they are here and are cleared only once
        // the stock has risen past their own limits.
        if (count == 0) {
            reportOnce(l0);
            return;
        }
        rearm(l0);
        if (count < t1) {
            reportOnce(l1);
            return;
        }
        rearm(l1);
        // With t1 = 25 and t2 = 100, a count of 24 gives l1, 25 to 99 gives l2, and 100 re-arms
        // the last of the three.
        if (count < t2)
            reportOnce(l2);
        else
            rearm(l2);
    }

    // Report once while the condition holds; re-armed when it is gone.
    void reportWhile(bool condition, int id) const
    {
        if (condition)
            reportOnce(id);
        else
            rearm(id);
    }
};

// The officer's person and where he stands, for the officer's check.
struct officer_state {
    // Null when the post has no active holder. All the flags are then false, so callers must test
    // a flag before they use the person.
    PERSON_CLASS* person;
    bool onStation;
    bool offDuty;
    bool inPost;
};

officer_state officer_at(GAMER_CLASS& record, int position, int16_t post_room)
{
    PERSON_CLASS* person = record.crewMember(position);
    if (person == nullptr || !person->isActive())
        return {nullptr, false, false, false};
    const int16_t assignment = person->getAssignment();
    // An assignment other than these two leaves both flags false, and the checks then neither
    // announce a post nor a rest. The room is compared separately, so an officer can be on station
    // while still away from his post.
    return {person, assignment == ASSIGN_ON_STATION, assignment == ASSIGN_OFF_DUTY,
        person->getCurrentLocationId() == post_room};
}

bool system_critical(const ship_system& system)
{
    return ship_system_health(system) < system_critical_below;
}

bool system_damaged(const ship_system& system)
{
    return ship_system_health(system) < system_damaged_below;
}

int asset_entries(int count)
{
    // The count from the asset class is used as an index limit into the record's craft arrays, so
    // it is held to their size, and a negative count gives no passes.
    return std::clamp(count, 0, craft_records_per_kind);
}

// The plain pair of the officers whose post gives no other report.
void post_pair_check(GAMER_CLASS& record, int position, int16_t post_room, int on_post, int off_post)
{
    const officer_state officer = officer_at(record, position, post_room);
    const officer_report_context reports{record, position};
    // On station but not yet in the room matches neither branch, so nothing is announced and no
    // mark changes while he is on his way.
    if (officer.onStation && officer.inPost)
        reports.stationPair(on_post, off_post);
    else if (officer.offDuty)
        reports.stationPair(off_post, on_post);
}

void comms_officer_check(GAMER_CLASS& record)
{
    const officer_state officer = officer_at(record, officer_comms, room_bridge);
    const officer_report_context reports{record, officer_comms};
    if (officer.offDuty) {
        reports.stationPair(199, 200);
        return;
    }
    if (!officer.onStation || !officer.inPost)
        return;
    reports.stationPair(200, 199);
    const AssetClass* asset = player_asset_class();
    if (asset == nullptr)
        return;
    for (int n = 0; n < asset_entries(asset->fighterClassCount()); ++n) {
        const FC_CLASS& fighter = record.fighters[n];
        reports.reportWhile(fighter.state == CRAFT_DEPLOYED && system_critical(fighter.systems[4]), 196);
    }
    for (int n = 0; n < asset_entries(asset->shuttleClassCount()); ++n) {
        const SC_CLASS& shuttle = record.shuttles[n];
        reports.reportWhile(shuttle.state == CRAFT_DEPLOYED && system_critical(shuttle.systems[2]), 197);
    }
    for (int n = 0; n < asset_entries(asset->vehicleClassCount()); ++n) {
        const OC_CLASS& vehicle = record.vehicles[n];
        reports.reportWhile(vehicle.state == CRAFT_DEPLOYED && system_critical(vehicle.systems[3]), 198);
    }
}

void tactical_officer_check(GAMER_CLASS& record)
{
    const officer_state officer = officer_at(record, officer_tactical, room_bridge);
    const officer_report_context reports{record, officer_tactical};
    if (officer.offDuty) {
        reports.stationPair(272, 273);
        return;
    }
    if (!officer.onStation)
        return;
    if (officer.inPost)
        reports.stationPair(273, 272);
    // From here on he need only be on station, not in his post room; the skill limit applies to
    // the lockdown alone.
    if (officer.person->skill < 45)
        return;
    // The flag makes the power cut happen once per intrusion. The first check that sees intruders
    // disarms it and sets the launch control allocation to 0; power given back later stays until a
    // check has found the asset free of intruders and armed it again.
    if (record.countIntrudersAboard() == 0) {
        record.lockdownArmed = 1;
    } else if (record.lockdownArmed != 0) {
        record.lockdownArmed = 0;
        const AssetClass* asset = player_asset_class();
        // Without an asset class the last power slot is used, and the clamp keeps whatever index
        // comes back inside the array.
        const int position = asset != nullptr ? asset->powerIndex(launch_control_consumer) : gamer_power_slots - 1;
        record.powerAllocation[std::clamp(position, 0, gamer_power_slots - 1)] = 0;
    }
}

void combat_officer_check(GAMER_CLASS& record)
{
    // Done before the officer is looked up, so the alerts are cleared even when the post is empty
    // or he is resting.
    if (record.countIntrudersAboard() == 0)
        std::fill(std::begin(record.intruderAlert), std::end(record.intruderAlert), uint8_t{0});
    const officer_state officer = officer_at(record, officer_combat, room_operations);
    const officer_report_context reports{record, officer_combat};
    if (officer.offDuty) {
        reports.stationPair(309, 310);
        return;
    }
    if (!officer.onStation || !officer.inPost)
        return;
    // None left gives 298, 1 to 9 gives 297, and 10 or more re-arms both. At zero the mark of 297
    // is left untouched.
    const int gear = record.itemCount(6);
    if (gear == 0) {
        reports.reportOnce(298);
    } else {
        reports.rearm(298);
        reports.reportWhile(gear < 10, 297);
    }
    reports.stationPair(310, 309);
    for (int i = 0; i < crew_marines.size; ++i) {
        auto* marine = dynamic_cast<MARINE_CLASS*>(record.crewMember(crew_marines.first_slot + i));
        // The cast gives null for an empty slot or a crew member who is not a marine, so those
        // slots are passed over.
        if (marine != nullptr && marine->isPreparing())
            marine->onEvent(7);
    }
    record.marineSecurityStep();
}

bool crew_unwell(GAMER_CLASS& record)
{
    // Runs from slot 0 through the last prisoner slot, so sick prisoners count as well as crew. An
    // ailment of exactly 16 is enough.
    for (int slot = 0; slot < crew_prisoners.first_slot + crew_prisoners.size; ++slot) {
        const PERSON_CLASS* person = record.crewMember(slot);
        if (person != nullptr && person->isReal() && person->getAilment() >= crew_unwell_ailment)
            return true;
    }
    return false;
}

// Every half hour of game time, counted from his first check after the record was built; an
// earlier clock (a profile loaded) starts the count again.
bool medical_check_due(GAMER_CLASS& record)
{
    if (record.medicalCheckMinute < 0 || record.medicalCheckMinute > record.clock) {
        record.medicalCheckMinute = record.clock;
        return false;
    }
    if (record.clock - record.medicalCheckMinute < medical_check_minutes)
        return false;
    // Moves on in whole half hours, so the rhythm keeps its starting minute and a long gap is due
    // only once. Started at 100 and next asked at 195, it moves to 190 and returns true a single
    // time.
    while (record.clock - record.medicalCheckMinute >= medical_check_minutes)
        record.medicalCheckMinute += medical_check_minutes;
    return true;
}

void medical_post_reports(GAMER_CLASS& record, const officer_state& officer, const officer_report_context& reports)
{
    if (officer.person->skill > 24) {
        reports.levelChain(record.itemCount(26), 324, 323, 25, 322, 100);
        reports.levelChain(record.itemCount(25), 327, 326, 3, 325, 6);
        reports.levelChain(record.itemCount(38), 330, 329, 3, 328, 6);
    }
    if (system_critical(record.systems[23])) {
        // Clearing the mark of 331 is what keeps the recovery report 332 from repeating; 332 needs
        // no mark of its own and is queued only if 331 was given before.
        reports.reportOnce(331);
    } else if (reports.given(331)) {
        record.clearReportGiven(331, 0, 0);
        record.queueReport(officer_medical, 332);
    }
    // The two life-support systems: below 90 the first report, critical the one after it.
    constexpr int life_support[][2] = {{14, 336}, {5, 338}};
    bool life_support_hit = false;
    for (const auto& [system, damaged_report] : life_support) {
        const ship_system& support = record.systems[system];
        if (!system_damaged(support))
            continue;
        // System 14 at health 50 gives 336 and at 10 gives 337; system 5 uses 338 and 339
        // likewise. A sudden drop below 15 skips the first report.
        reports.reportOnce(system_critical(support) ? damaged_report + 1 : damaged_report);
        life_support_hit = true;
    }
    if (life_support_hit)
        reports.reportOnce(340);
    if (system_damaged(record.systems[17]))
        reports.reportOnce(341);
    // Each deck has its own id, 312 plus its number, so one deck clearing does not re-arm the
    // report of another.
    if (officer.person->skill > 64) {
        for (int deck = 0; deck < gamer_deck_count; ++deck)
            reports.reportWhile(record.deckIrradiated(deck), 312 + deck);
    }
    reports.stationPair(355, 354);
    if (officer.person->skill > 15)
        record.medicRotation();
}

void medical_officer_check(GAMER_CLASS& record)
{
    const officer_state officer = officer_at(record, officer_medical, room_medibay);
    const officer_report_context reports{record, officer_medical};
    if (officer.offDuty) {
        reports.stationPair(354, 355);
        return;
    }
    if (!officer.onStation)
        return;
    if (officer.inPost)
        medical_post_reports(record, officer, reports);
    // The time test comes first because it also moves the count on, and the crew is searched only
    // when a check is due. He may do this away from the medibay as long as he is on station.
    if (medical_check_due(record) && crew_unwell(record))
        reports.reportOnce(353);
}

void chief_engineer_check(GAMER_CLASS& record)
{
    const officer_state officer = officer_at(record, officer_chief_engineer, room_engineering);
    const officer_report_context reports{record, officer_chief_engineer};
    if (officer.offDuty) {
        reports.stationPair(443, 444);
        return;
    }
    if (!officer.onStation || !officer.inPost)
        return;
    reports.levelChain(record.itemCount(71), 432, 429, 25, 426, 50);
    reports.levelChain(record.itemCount(67), 433, 430, 25, 427, 50);
    const AssetClass* asset = player_asset_class();
    // The warnings for item 58 are left out only when an asset class is known and lacks system 20.
    if (asset == nullptr || asset->hasSystem(20))
        reports.levelChain(record.itemCount(58), 434, 431, 25, 428, 50);
    reports.stationPair(444, 443);
    record.engineerRotation();
}

constexpr int device_first_item = 435;
constexpr int device_paired_item = 438;  // works only with its partner, item 439
constexpr int device_partner_item = 439;
constexpr int device_skill_lacking_report = 471;
// Indexed by item number less 435. The entry for item 439 is not read, since the loop over the
// devices skips that item.
constexpr int device_skill_threshold[gamer_special_devices] = {75, 65, 75, 100, 100, 65, 50, 50, 85, 85};

int device_report(int item)
{
    // Item 439 has no report, so the later items move down by one to keep the ids unbroken: 438
    // gives 465 and 440 gives 466.
    return item <= device_paired_item ? item + 27 : item + 26;
}

void research_device_check(GAMER_CLASS& record, const officer_state& officer, const officer_report_context& reports,
    int item)
{
    // The state goes from 0 to 1 when the device is reported by an officer skilled enough, then
    // from 1 to 2 at a later check. It is a reference, so the assignments below write to the
    // record.
    int32_t& state = record.deviceState[item - device_first_item];
    const int report = device_report(item);
    if (!reports.given(report) && state == 0 && record.itemCount(item) > 0) {
        if (item == device_paired_item && record.itemCount(device_partner_item) <= 0)
            return;
        int given = report;
        // Too little skill leaves the state at 0 and the device's own report unmarked, so a better
        // officer can still start it. Report 471 is shared by all the devices and is not repeated
        // while its mark stands.
        if (officer.person->skill < device_skill_threshold[item - device_first_item]) {
            if (reports.given(device_skill_lacking_report))
                return;
            given = device_skill_lacking_report;
        } else {
            state = 1;
        }
        record.queueReport(officer_research, given);
        record.markReportGiven(given, 0, 0);
    } else if (state == 1 && game_rand() % 5 == 0) {
        state = 2;
        record.queueReport(officer_research, report + 10);
        record.markReportGiven(report + 10, 0, 0);
    }
}

void research_engineer_check(GAMER_CLASS& record)
{
    const officer_state officer = officer_at(record, officer_research, room_research_lab);
    const officer_report_context reports{record, officer_research};
    if (officer.offDuty) {
        reports.stationPair(481, 482);
        return;
    }
    if (!officer.onStation || !officer.inPost)
        return;
    reports.stationPair(482, 481);
    for (int item = device_first_item; item <= 443; ++item) {
        if (item != device_partner_item)
            research_device_check(record, officer, reports, item);
    }
}

}  // namespace

// One call is one step for every officer: re-arming, the marines' step and the device draws
// advance per call, while the medical check goes by the game clock. An officer who is absent does
// not hold up the others.
void GAMER_CLASS::officerReports()
{
    post_pair_check(*this, officer_flight, room_bridge, 164, 163);
    post_pair_check(*this, officer_navigation, room_bridge, 183, 182);
    comms_officer_check(*this);
    tactical_officer_check(*this);
    combat_officer_check(*this);
    medical_officer_check(*this);
    chief_engineer_check(*this);
    research_engineer_check(*this);
}
