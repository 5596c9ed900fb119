// The minute's checks of the ship: unmanned repairs, the chief engineer's system reports, the
// reactor core, hazardous cargo, the tactical officer's weapon mounts and the condition.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "core/asset_manager.h"
#include "core/data_error_log.h"
#include "core/game_clock_text.h"
#include "core/item_defs.h"
#include "core/random_float.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "ship/craft_crew.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/record_tick.h"
#include "ship/reports.h"
#include "ship/ship_systems.h"

namespace {

constexpr int checks_critical_below = 15;
constexpr int checks_damaged_below = 90;
constexpr int checks_report_critical = 440;
constexpr int checks_report_damaged = 439;
constexpr int checks_report_repairing = 441;
constexpr int checks_report_repaired = 442;
constexpr int checks_first_fc_bay = 34;
constexpr int checks_last_fc_bay = 49;

constexpr int checks_reactor_core = 54;
constexpr int checks_core_failure = 5;
constexpr int checks_core_breach_below = 50;
constexpr int checks_core_meltdown_below = 25;
constexpr int checks_core_safe_from = 90;
constexpr int16_t checks_breach_minutes_max = 100;
constexpr int checks_breach_period = 30;
constexpr int checks_engineer_stops_reactor_skill = 24;
constexpr int checks_report_core_damaged = 415;
constexpr int checks_report_core_breach = 416;
constexpr int checks_report_core_meltdown = 417;
constexpr int checks_report_reactor_stopped = 420;
// The deck the radiation reaches after each half hour of a breach.
constexpr std::array<int, 4> checks_breach_decks{2, 1, 0, 3};

constexpr int checks_cargo_bay_1 = 21;
constexpr int checks_cargo_safe_above = 49;
constexpr int16_t checks_hazard_minutes_max = 16;
constexpr int checks_hazard_warning_minute = 13;
constexpr int checks_report_hazard_leak = 451;
constexpr int checks_hazard_deck = 1;

// A hazardous cargo item and the research engineer's report while it is held.
struct checks_hazard {
    int item;
    int report;
};
constexpr std::array<checks_hazard, 3> checks_hazards{{{85, 448}, {94, 449}, {92, 450}}};

// A mount holds an item index or this mark for empty.
constexpr int16_t checks_mount_empty = 9999;
constexpr int checks_mounts_per_default = 5;
// Each entry serves five mounts in a row: mounts 0-4 take item 269, 5-9 item 277.
constexpr std::array<int, 4> checks_mount_defaults{269, 277, 275, 272};
constexpr int checks_first_weapon_item = 257;
constexpr int checks_last_weapon_item = 414;
constexpr size_t checks_kin_prefix = 3;

// The soundfx entry naming each ship system in the chief engineer's reports.
constexpr std::array<int16_t, gamer_ship_systems> checks_subjects{
    356, 357, 358, 359, 360, 361, 362, 363, 364,  // 0-8
    366, 365, 367,                                // 9-11
    368, 369, 370, 371, 372, 373, 374, 375, 376, 377, 378, 379, 380, 381,  // 12-25
    383, 400, 382,                                // 26-28
    384, 385, 386, 387, 388,                      // 29-33
    389, 389, 389, 389, 389, 389, 389, 389, 389, 389, 389, 389, 389, 389, 389, 389,  // 34-49
    390, 391, 405, 392, 393, 394, 395,            // 50-56
    397, 398, 396, 399,                           // 57-60
    401, 402, 403, 404,                           // 61-64
};

// The fighter bays share one subject, told apart by the third key.
int checks_third_key(int system)
{
    // System 36 gives key 2; a system outside the bays gives 0, since its subject is enough to
    // tell it apart.
    return system >= checks_first_fc_bay && system <= checks_last_fc_bay ? system - checks_first_fc_bay : 0;
}

void checks_log_above_full(const GAMER_CLASS& record, int system)
{
    const SystemDef* const definition = system_def_of(record.systems[system].kind);
    char line[96];
    // A system kind without a definition is logged with an empty name. snprintf cuts a line that
    // does not fit the buffer.
    std::snprintf(line, sizeof line, "%s is above 100%% at %s", definition != nullptr ? definition->name : "",
                  format_game_datetime(static_cast<uint32_t>(record.clock)).c_str());
    log_fatal_error(line);
}

// Repairs nobody works on stand still; a health above 100 is a fault worth a line in the log.
void checks_repairs(GAMER_CLASS& record)
{
    for (int s = 0; s < gamer_ship_systems; ++s) {
        // Suspending keeps the fact that a repair was begun, which checks_report_system uses to
        // tell a pause from a finished repair.
        ship_system& system = record.systems[s];
        if (system.status == system_status_under_repair && record.countEngineersOnJob(s) == 0 &&
            record.countRepairCrew(s) == 0)
            system.status = system_status_suspended;
        if (system.health > 100)
            checks_log_above_full(record, s);
    }
}

// One chief engineer's report about a system, given once while its triple stays listed.
struct checks_system_report {
    GAMER_CLASS& record;
    int subject;
    int key;

    bool given(int kind) const { return record.reportGiven(subject, kind, key); }
    void clear(int kind) const { record.clearReportGiven(subject, kind, key); }
    // Subject, kind and key together form the mark, so each fighter bay reports for itself though
    // the bays share a subject.
    void once(int kind) const
    {
        if (given(kind))
            return;
        record.queueReportFormatted(tick_chief_engineer, subject, kind);
        record.markReportGiven(subject, kind, key);
    }
};

void checks_report_system(GAMER_CLASS& record, int s)
{
    const ship_system& system = record.systems[s];
    const checks_system_report report{record, checks_subjects[static_cast<size_t>(s)], checks_third_key(s)};
    int kind = 0;
    // Health 10 gives the critical report, 60 the damaged one, and 95 clears both marks. Falling
    // below 15 leaves the damaged mark standing, so a system going from 60 to 10 and back to 60 is
    // not reported as damaged a second time.
    if (system.health < checks_critical_below) {
        kind = checks_report_critical;
    } else {
        report.clear(checks_report_critical);
        if (system.health < checks_damaged_below)
            kind = checks_report_damaged;
        else
            report.clear(checks_report_damaged);
    }
    if (kind != 0)
        report.once(kind);
    if (system.status == system_status_under_repair) {
        // The mark of this report doubles as the memory that a repair was running. When the status
        // changes, the mark is dropped, but the repair is reported as finished only if it was not
        // merely suspended. Resuming it announces the repair again.
        report.once(checks_report_repairing);
    } else if (report.given(checks_report_repairing)) {
        report.clear(checks_report_repairing);
        if (system.status != system_status_suspended)
            record.queueReportFormatted(tick_chief_engineer, report.subject, checks_report_repaired);
    }
}

void checks_system_reports(GAMER_CLASS& record)
{
    // While the chief engineer is away, marks are neither set nor cleared, so changes are reported
    // by the state found on his return.
    if (!craft_officer_on_station(record, tick_chief_engineer))
        return;
    for (int s = 0; s < gamer_ship_systems; ++s)
        checks_report_system(record, s);
}

// The breach spreads radiation through a deck every half hour while the core stays below 50.
void checks_core_breach(GAMER_CLASS& record)
{
    // A reference into the record, so counting here is kept from one minute to the next.
    int16_t& minutes = record.coreBreachMinutes;
    // Minutes 0, 30, 60 and 90 fall through and irradiate decks 2, 1, 0 and 3. Counting stops at
    // 100, which is no multiple of 30, so no fifth deck follows.
    if (minutes % checks_breach_period != 0) {
        if (minutes < checks_breach_minutes_max)
            ++minutes;
        return;
    }
    // Dropping this mark lets the core damage report be given again in the next minute, so it
    // comes back with each half hour of the breach.
    record.clearReportGiven(checks_report_core_damaged, 0, 0);
    report_once(record, tick_chief_engineer, checks_report_core_breach);
    // A counter from a damaged profile may stand outside the four half hours.
    const int period = minutes / checks_breach_period;
    if (period >= 0 && period < static_cast<int>(checks_breach_decks.size()))
        record.irradiateDeck(checks_breach_decks[static_cast<size_t>(period)]);
    // Steps off the multiple of 30; without it the same deck would be irradiated every minute.
    ++minutes;
}

void checks_core_damage(GAMER_CLASS& record)
{
    const int core = record.systems[checks_reactor_core].health;
    if (core >= checks_core_breach_below) {
        // From 50 to 89 the counter is kept: a core that falls below 50 for 40 minutes, is
        // repaired to 60 and falls again goes on from minute 40. Only 90 or more starts it over.
        if (core >= checks_core_safe_from)
            record.coreBreachMinutes = 0;
        return;
    }
    report_once(record, tick_chief_engineer, checks_report_core_damaged);
    checks_core_breach(record);
    if (core >= checks_core_meltdown_below)
        return;
    report_once(record, tick_chief_engineer, checks_report_core_meltdown);
    const PERSON_CLASS* const chief = record.crewMember(tick_chief_engineer);
    // The chief needs skill 25 or more and must be at his station to stop the reactor. That is his
    // chance to act while the core is at 15 to 24, before minuteChecks returns the failure code.
    if (chief != nullptr && chief->skill > checks_engineer_stops_reactor_skill &&
        craft_officer_on_station(record, tick_chief_engineer)) {
        craft_slots[0].reactor_stop();
        report_once(record, tick_chief_engineer, checks_report_reactor_stopped);
    }
}

void checks_hazardous_cargo(GAMER_CLASS& record)
{
    // A bay at 50 or more holds the cargo, so the marks and the counter start afresh for the next
    // damage.
    if (record.systems[checks_cargo_bay_1].health > checks_cargo_safe_above) {
        for (const checks_hazard& hazard : checks_hazards)
            record.clearReportGiven(hazard.report, 0, 0);
        record.hazardCargoMinutes = 0;
        return;
    }
    // The loop runs to the end even when one item is missing, because each item's report must be
    // given or cleared. With one missing, the counter pauses and is not reset.
    bool all_held = true;
    for (const checks_hazard& hazard : checks_hazards) {
        if (record.itemCount(hazard.item) > 0) {
            report_once(record, tick_research_engineer, hazard.report);
        } else {
            record.clearReportGiven(hazard.report, 0, 0);
            all_held = false;
        }
    }
    if (!all_held)
        return;
    int16_t& minutes = record.hazardCargoMinutes;
    // With all three items held, minute 0 irradiates the deck, minute 13 warns, and once the
    // counter reaches 16 the cargo is lost. The counter then stays at 16 until the bay is above 49
    // again.
    if (minutes < checks_hazard_minutes_max) {
        if (minutes == checks_hazard_warning_minute)
            record.queueReport(tick_research_engineer, checks_report_hazard_leak);
        if (minutes == 0)
            record.irradiateDeck(checks_hazard_deck);
        ++minutes;
        return;
    }
    for (const checks_hazard& hazard : checks_hazards)
        record.addItems(hazard.item, -record.itemCount(hazard.item));
    // The bay loses 25 points plus a draw scaled to 25.
    record.damageSystem(checks_cargo_bay_1, 25 + static_cast<int>(random_float(25.0f)));
}

bool checks_item_allowed(const GAMER_CLASS& record, int item)
{
    const AssetClass* const asset = record.getAssetClass();
    // Without an asset class nothing is excluded.
    return asset == nullptr ||
           std::find(asset->excluded_items.begin(), asset->excluded_items.end(), item) == asset->excluded_items.end();
}

// The first held weapon whose name starts like the default's; -1 when none.
int checks_kin_weapon(const GAMER_CLASS& record, int default_item)
{
    if (item_defs == nullptr)
        return -1;
    const char* const name = item_defs[default_item].name;
    for (int j = checks_first_weapon_item; j <= checks_last_weapon_item; ++j) {
        // Three equal leading characters make a weapon kin. The items are searched in index order,
        // so the lowest one in store is taken.
        if (std::strncmp(item_defs[j].name, name, checks_kin_prefix) == 0 && record.itemCount(j) > 0)
            return j;
    }
    return -1;
}

// What the tactical officer loads into the mount: its default weapon, else one like it; -1 none.
int checks_mount_candidate(const GAMER_CLASS& record, int mount)
{
    const int default_item = checks_mount_defaults[static_cast<size_t>(mount / checks_mounts_per_default)];
    // An excluded default leaves the mount empty, and no kin is looked for.
    if (!checks_item_allowed(record, default_item))
        return -1;
    return record.itemCount(default_item) > 0 ? default_item : checks_kin_weapon(record, default_item);
}

void checks_weapon_mounts(GAMER_CLASS& record)
{
    if (!craft_officer_on_station(record, tick_tactical_officer))
        return;
    for (int mount = 0; mount < gamer_weapon_mounts; ++mount) {
        if (record.weaponLoad[mount] != checks_mount_empty)
            continue;
        // The stores are looked up anew for each mount, because the one before may have taken the
        // last piece: with a single item 269, mount 0 gets it and mount 1 falls back on a kin
        // weapon.
        const int candidate = checks_mount_candidate(record, mount);
        if (candidate < 0)
            continue;
        record.addItems(candidate, -1);
        record.weaponLoad[mount] = static_cast<int16_t>(candidate);
    }
}

}  // namespace

int GAMER_CLASS::minuteChecks()
{
    // Runs before the reports, so a repair suspended in this minute is already seen as suspended
    // and not reported as finished.
    checks_repairs(*this);
    checks_system_reports(*this);
    // A core below 15 with the reactor giving power ends the checks at once with code 5, and the
    // condition is not updated. With the reactor at zero power the same core goes on through the
    // breach handling.
    if (systems[checks_reactor_core].health < checks_critical_below && reactorPower() != 0)
        return checks_core_failure;
    checks_core_damage(*this);
    checks_hazardous_cargo(*this);
    checks_weapon_mounts(*this);
    // Comes after the other checks, so the condition is worked out from the damage and loads of
    // this minute.
    updateCondition();
    return 0;
}
