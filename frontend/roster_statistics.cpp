/*
 * Draws text blocks about one player record: statistics, medals and crew totals. A block begins
 * with its heading, which also leaves the row colour set, and then prints its rows through a
 * RosterRows that keeps separate counts of labels and values. Nothing ties a value to its label
 * except the order of the calls, so the two sequences must skip the same rows for the same
 * careers. The record is only read, and the rows are measured from the y the caller passes.
 */
#include "frontend/roster_statistics.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "core/game_clock_text.h"
#include "core/item_defs.h"
#include "core/launch_bases.h"
#include "core/text_table.h"
#include "draw/g2d_shapes.h"
#include "frontend/ui_toolkit.h"
#include "ship/gamer.h"
#include "ship/medal_names.h"
#include "ship/new_profile_rules.h"

namespace {

constexpr uint32_t roster_heading_colour = 0xFFFFFFFF;
constexpr uint32_t roster_row_colour = 0xFFAAAAAA;
constexpr int roster_row_height = 16;
constexpr int roster_first_row = 32;
constexpr int crew_totals_left = 550;
constexpr int crew_totals_right = 976;

// Careers other than commander are never given these.
constexpr std::array<int, 2> commander_only_medals{0, 2};

// The order here is the order of the values in draw_statistics_values; a label added, moved or
// removed needs the same change there, or the later values land beside the wrong labels.
constexpr std::array<const char*, 17> statistics_labels{
    "NAME/AGE",        "RACE/CASTE",    "CAREER",           "RANK",
    "STATUS",          "PRIMARY ASSET", "ASSET NAME",       "PRIMARY BASE",
    "ASSIGNMENT",      "VIOLATIONS",    "FINANCES",         "SALARY",
    "INVENTORY VALUE", "EXPERIENCE POINTS", "LAUNCH STATUS", "COMMISSION DATE",
    "CURRENT DATE"};
// Matched by text against statistics_labels, so the spelling must be the same in both tables.
constexpr std::array<const char*, 3> commander_labels{"FINANCES", "SALARY", "INVENTORY VALUE"};

constexpr int16_t status_missing = 4;

bool is_commander_label(const char* label)
{
    for (const char* only : commander_labels) {
        if (std::strcmp(label, only) == 0)
            return true;
    }
    return false;
}

bool has_rank(const GAMER_CLASS& record)
{
    return record.caste == profile_caste_earthcom || record.caste == profile_caste_insurgent ||
           record.caste == profile_caste_military || record.caste == profile_caste_police;
}

// Career 0 gets all 17 statistics rows, other careers 14, and it also decides which medals are
// listed.
bool is_commander(const GAMER_CLASS& record)
{
    return record.career == 0;
}

// The title is centred on the midpoint of x1 and x2, with a double rule 16 and 18 pixels below y.
// The row colour is set last because RosterRows sets none of its own.
void draw_heading(const char* key, int y, int x1, int x2)
{
    set_text_color(roster_heading_colour);
    ui_text_centre(y, (x1 + x2) / 2, text_lookup(key));
    draw_line_colour(x1, y + 16, x2, y + 16, roster_heading_colour, false);
    draw_line_colour(x1, y + 18, x2, y + 18, roster_heading_colour, false);
    set_text_color(roster_row_colour);
}

// The rows of one block: labels at the left edge, values at the right, 16 pixels apart.
class RosterRows {
public:
    // Takes the y of the heading, not of the first row: with y 136 the first row is at 168 and the
    // second at 184.
    RosterRows(int y, int x1, int x2) : y_(y + roster_first_row), x1_(x1), x2_(x2) {}

    void label(const char* text) { ui_text_left(next_label(), x1_, text); }
    // A value takes its row even when it is empty.
    void value(const std::string& text) { ui_text_right(next_value(), x2_, text.c_str()); }

private:
    // Returns the current row and then moves on, so each call uses up a row.
    int next_label() { return y_ + roster_row_height * labels_++; }
    int next_value() { return y_ + roster_row_height * values_++; }

    int y_;
    int x1_;
    int x2_;
    // Counted apart from the values, so a block may draw all its labels first and its values
    // afterwards, or alternate the two.
    int labels_ = 0;
    int values_ = 0;
};

// Text beyond 255 characters is cut. The arguments go straight to snprintf, so they must match the
// format exactly; a std::string has to be passed as c_str().
template <typename... Args>
std::string roster_format(const char* format, Args... args)
{
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// The class "none", in any letter case, becomes an empty string, which the caller also uses as the
// sign that there is no asset to name.
std::string asset_class_text(const GAMER_CLASS& record)
{
    return strcasecmp(record.assetClass, "none") == 0 ? std::string() : std::string(record.assetClass);
}

// The first match wins: missing, then the statuses shown as dashes, then the dock, then the
// current location. Status is tested first, so a dock location still in the record is not shown
// for those statuses. With neither place set the result is empty.
std::string launch_status_text(const GAMER_CLASS& record)
{
    if (record.status == status_missing)
        return "MIA";
    if (record.status == 2 || record.status == 3 || record.status == 5)
        return "- - - - -";
    if (record.dockLocation[0] != '\0') {
        const LaunchBaseDef* base = nullptr;
        // The table ends at its first entry without a name; entries after that are not searched.
        for (const LaunchBaseDef& entry : launch_base_defs) {
            if (entry.name.empty())
                break;
            if (entry.name == record.dockLocation) {
                base = &entry;
                break;
            }
        }
        // A dock that names no base shows empty brackets.
        const std::string career = base != nullptr ? base->career.substr(0, 3) : std::string();
        const std::string label = base != nullptr ? base->label.substr(0, 3) : std::string();
        return roster_format("%s %s [%s/%s]", text_lookup("ROSTER_WHERE1"), record.dockLocation, career.c_str(),
                             label.c_str());
    }
    if (record.currentLocation[0] != '\0')
        return roster_format("%s %s %s", text_lookup("ROSTER_WHERE2"), record.currentLocation,
                             text_lookup("ROSTER_WHERE3"));
    return {};
}

// The statistics values, row by row; an instant-action game ends the block at the assignment.
void draw_statistics_values(const GAMER_CLASS& record, RosterRows& rows)
{
    rows.value(roster_format("%s/%d", record.name, record.age()));
    rows.value(roster_format("%s/%s", record.raceName(), record.casteName()));
    rows.value(record.careerName());
    rows.value(has_rank(record) ? record.rankName() : "N/A");
    rows.value(record.statusText());
    const std::string asset = asset_class_text(record);
    rows.value(asset);
    // Without an asset class the name is left blank too, but the row is still used so that the
    // rows below stay in step.
    rows.value(asset.empty() ? std::string() : std::string(record.assetName));
    const bool roam = record.gameMode == 0;
    // Filled only in game mode 0, where the launch zone takes precedence over the launch base.
    rows.value(!roam ? std::string() : std::string(record.launchZone[0] != '\0' ? record.launchZone : record.launchBase));
    if (record.gameMode == game_mode_instant_action) {
        if (record.instantAction == 0)
            rows.value(text_lookup("ROSTER_INSTANTACTION"));
        return;
    }
    rows.value(record.gameModeName());
    const bool enlisted = record.caste == profile_caste_earthcom || record.caste == profile_caste_military;
    // Violations are counted only for Terrans of the EarthCom or military caste; everyone else
    // gets "N/A".
    const bool counts_violations = enlisted && record.race == profile_race_terran;
    rows.value(counts_violations ? roster_format("%d", record.violations) : "N/A");
    // These three values belong to the labels in commander_labels. Both sides test is_commander,
    // which keeps the experience value beside its label whether it falls on row 11 or row 14.
    if (is_commander(record)) {
        rows.value(roster_format("%" PRId64, record.finances));
        // The casts make the argument match %ld whatever integer type the record uses.
        rows.value(has_rank(record) ? roster_format("%ld", static_cast<long>(record.salary)) : "N/A");
        rows.value(roster_format("%ld", static_cast<long>(record.totalAssetValue())));
    }
    rows.value(roster_format("%d", record.experience));
    rows.value(launch_status_text(record));
    // The commission date is a fixed moment in 3035 at 21:00, the same for every record; only the
    // current date below comes from the record's clock.
    rows.value(format_game_datetime(static_cast<uint32_t>(game_minutes_from_date(4, 4, 3035, 21, 0))));
    rows.value(format_game_datetime(static_cast<uint32_t>(record.clock)));
}

void draw_statistics(const GAMER_CLASS& record, int y, int x1, int x2)
{
    draw_heading("ROSTER_STATISTICS", y, x1, x2);
    RosterRows rows(y, x1, x2);
    // Labels are filtered by career before any value is drawn; the values then start again from
    // the first row.
    for (const char* label : statistics_labels) {
        if (is_commander(record) || !is_commander_label(label))
            rows.label(label);
    }
    draw_statistics_values(record, rows);
}

bool medal_listed(const GAMER_CLASS& record, int medal)
{
    if (is_commander(record))
        return true;
    for (const int only : commander_only_medals) {
        if (medal == only)
            return false;
    }
    return true;
}

void draw_medals(const GAMER_CLASS& record, int y, int x1, int x2)
{
    draw_heading("ROSTER_MEDALS", y, x1, x2);
    RosterRows rows(y, x1, x2);
    for (int medal = 0; medal < gamer_medal_count; ++medal) {
        // A medal left out takes neither a label nor a value, so the following medals close up
        // without a gap.
        if (!medal_listed(record, medal))
            continue;
        rows.label(MEDAL_NAMES[static_cast<size_t>(medal)]);
        rows.value(roster_format("%d", record.medals[medal]));
    }
}

// The item's name without trailing blanks, made plural.
std::string crew_item_plural(int item)
{
    std::string name = item_defs != nullptr ? item_defs[item].name : "";
    // If the name is all blanks or empty, find_last_not_of gives npos, and npos + 1 wraps to 0, so
    // the whole string is erased. "MEDIC  " becomes "MEDIC" and then "MEDICS".
    name.erase(name.find_last_not_of(' ') + 1);
    return name + "S";
}

}  // namespace

void draw_roster_statistics(const GAMER_CLASS& record, int kind, int y, int x1, int x2)
{
    // Any other kind draws nothing.
    if (kind == roster_block_statistics)
        draw_statistics(record, y, x1, x2);
    else if (kind == roster_block_medals)
        draw_medals(record, y, x1, x2);
}

void draw_crew_totals(const GAMER_CLASS& record)
{
    // Pairs an item number, used as an index into item_defs for the label, with the record method
    // that counts that kind of crew.
    struct CrewCount {
        int item;
        int (GAMER_CLASS::*count)() const;
    };
    static constexpr std::array<CrewCount, 7> crew_counts{{
        {454, &GAMER_CLASS::countPilots},
        {455, &GAMER_CLASS::countEngineers},
        {456, &GAMER_CLASS::countFlightEngineers},
        {457, &GAMER_CLASS::countMedics},
        {458, &GAMER_CLASS::countMarines},
        {459, &GAMER_CLASS::countGuests},
        {460, &GAMER_CLASS::countPrisoners},
    }};
    // These castes push the block down to 440, so its nine rows run from 472 to 600; all others,
    // police included, start at 136, with rows from 168 to 296.
    const bool medals_shown = record.caste == profile_caste_earthcom || record.caste == profile_caste_insurgent ||
                              record.caste == profile_caste_military;
    const int y = medals_shown ? 440 : 136;
    draw_heading("ROSTER_CREWSTATS", y, crew_totals_left, crew_totals_right);
    RosterRows rows(y, crew_totals_left, crew_totals_right);
    // The total starts with the officers, who have their own row and are not in crew_counts.
    int total = record.countOfficers();
    rows.label(text_lookup("ROSTER_CMDPERSONNEL"));
    rows.value(roster_format("%d", total));
    for (const CrewCount& crew : crew_counts) {
        const int count = (record.*crew.count)();
        total += count;
        rows.label(crew_item_plural(crew.item).c_str());
        rows.value(roster_format("%d", count));
    }
    rows.label(text_lookup("ROSTER_CREWTOTAL"));
    rows.value(roster_format("%d", total));
}
