/*
 * Shares the ship's power among its consumers. The asset's power list gives each consumer a
 * position with a maximum and a minimum, and powerAllocation holds what it gets at the same
 * position. Supply comes from the reactor and the solar reactor, scaled by the health of their
 * systems, and the balance is supply less allocations. setPower changes one allocation and then
 * calls balancePower, which cuts from the end of the list while the balance is negative, so the
 * position just changed can be cut as well.
 */
#include <algorithm>
#include <array>

#include "core/asset_manager.h"
#include "ship/gamer.h"
#include "ship/power_reports.h"
#include "ship/reports.h"
#include "ship/ship_systems.h"

namespace {

constexpr int power_chief_engineer = 1;
constexpr int power_launch_control = 14;
constexpr int power_report_surplus = 422;
constexpr int power_report_cut_to_minimum = 412;
constexpr int power_report_switched_off = 413;
constexpr int power_report_still_short = 414;
constexpr int power_reactor_cooling = 50;
constexpr int power_reactor = 51;
constexpr int power_solar_reactor = 53;
constexpr int power_reactor_core = 54;

constexpr std::array<PowerReportRow, 11> power_report_table{{
    {6, 4, power_no_report, 178},
    {7, 8, 248, 231},
    {13, 8, power_no_report, 238},
    {10, 8, power_no_report, 257},
    {11, 8, power_no_report, 258},
    {12, 8, power_no_report, 259},
    {9, 8, 260, power_no_report},
    {4, 8, power_no_report, 264},
    {8, 8, power_no_report, 271},
    {16, 5, power_no_report, 281},
    {15, 5, power_no_report, 282},
}};

// In assets.ini an entry gives the maximum first; the record keeps the minimum second.
int power_minimum(const PowerEntry& entry)
{
    return entry.second;
}

int power_maximum(const PowerEntry& entry)
{
    return entry.first;
}

// Without an asset this is 0 and the loops over positions do nothing. They index powerAllocation
// by positions below this count, so the asset's list must not be longer than that array.
int power_positions(const GAMER_CLASS& record)
{
    const AssetClass* const asset = record.getAssetClass();
    return asset != nullptr ? static_cast<int>(asset->power_list.size()) : 0;
}

bool power_position_valid(int position)
{
    return position >= 0 && position < power_index_absent;
}

// The last row whose consumer sits at the position; null when none does.
const PowerReportRow* power_row_at(const GAMER_CLASS& record, int position)
{
    const PowerReportRow* found = nullptr;
    for (const PowerReportRow& row : power_report_table) {
        if (record.powerIndex(row.consumer) == position)
            found = &row;
    }
    return found;
}

// The allocation after a change by delta: a raise brings a consumer at least to its minimum and
// at most to its maximum; a cut below the minimum switches it off.
int power_changed(int old_value, int delta, const PowerEntry& entry)
{
    // With a minimum of 10 and a maximum of 40, raising 0 by 5 gives 10 and raising 38 by 5 gives
    // 40, while cutting 12 by 5 gives 7, which is below the minimum and becomes 0.
    const int value = old_value + delta;
    if (delta < 0)
        return value < power_minimum(entry) ? 0 : value;
    return std::min(std::max(value, power_minimum(entry)), power_maximum(entry));
}

// Lowers allocations from the last position to the first while the balance is negative: each to
// the floor, or to 0 when switch_off is set.
void power_cut_from_the_end(GAMER_CLASS& record, bool switch_off)
{
    // A consumer gives up everything above its floor, not just what is missing. With a balance of
    // -5 and a last allocation of 20 over a floor of 8, it drops to 8, the balance becomes 7 and
    // the loop stops.
    for (int position = power_positions(record) - 1; position >= 0 && record.powerBalance() < 0; --position) {
        const int floor = switch_off ? 0 : power_minimum(record.powerEntryAt(position));
        // Only ever lowers, so a consumer that is switched off is not brought back up to its
        // minimum here.
        if (record.powerAllocation[position] > floor)
            record.powerAllocation[position] = static_cast<int16_t>(floor);
    }
}

// Launch control gets its minimum, the others giving up what they have above theirs, from the
// end of the list, until the balance covers it.
void power_launch_control_first(GAMER_CLASS& record)
{
    const int launch = record.powerIndex(power_launch_control);
    // Outside the list powerEntryAt answers with the default entry, so this can be read before the
    // position is tested.
    const int needed = power_minimum(record.powerEntryAt(launch));
    if (!power_position_valid(launch) || record.powerAt(launch) >= needed)
        return;
    // Frees power until the unallocated rest alone covers the minimum. If 10 is needed and the
    // balance is 3, a consumer with 20 and a minimum of 12 gives up 8, the balance becomes 11 and
    // the loop ends.
    for (int position = power_positions(record) - 1; position >= 0 && record.powerBalance() < needed; --position) {
        const int minimum = power_minimum(record.powerEntryAt(position));
        if (position != launch && record.powerAllocation[position] > minimum)
            record.powerAllocation[position] = static_cast<int16_t>(minimum);
    }
    // When the others cannot free enough, launch control keeps what it had, while their cuts
    // remain.
    if (record.powerBalance() >= needed)
        record.powerAllocation[launch] = static_cast<int16_t>(needed);
}

int16_t lowest_health(const GAMER_CLASS& record, std::initializer_list<int> systems)
{
    // Starting at 100 also caps the result at 100.
    int lowest = 100;
    for (const int system : systems)
        lowest = std::min<int>(lowest, ship_system_health(record.systems[system]));
    return static_cast<int16_t>(lowest);
}

} // namespace

std::span<const PowerReportRow> power_report_rows()
{
    return power_report_table;
}

int16_t GAMER_CLASS::powerIndex(int consumer) const
{
    const AssetClass* const asset = getAssetClass();
    return static_cast<int16_t>(asset != nullptr ? asset->powerIndex(consumer) : power_index_absent);
}

int16_t GAMER_CLASS::powerFor(int consumer) const
{
    // Without an asset the position is power_index_absent, which powerAt answers with 0.
    return powerAt(powerIndex(consumer));
}

int16_t GAMER_CLASS::powerAt(int position) const
{
    return power_position_valid(position) ? powerAllocation[position] : 0;
}

const PowerEntry& GAMER_CLASS::powerEntryAt(int position) const
{
    const AssetClass* const asset = getAssetClass();
    if (asset == nullptr || position < 0 || position >= static_cast<int>(asset->power_list.size()))
        return power_default_entry;
    return asset->power_list[static_cast<size_t>(position)];
}

const PowerEntry& GAMER_CLASS::powerEntryOf(int consumer) const
{
    return powerEntryAt(powerIndex(consumer));
}

int16_t GAMER_CLASS::reactorPower() const
{
    // The weakest of the three systems decides: an output of 200 with healths 90, 50 and 80 gives
    // 200 * 50 / 100 = 100.
    const int health = lowest_health(*this, {power_reactor_cooling, power_reactor, power_reactor_core});
    // The multiplication must come first, as whole-number division of the health by 100 would give
    // 0 for any health below 100.
    return static_cast<int16_t>(reactorOutput * health / 100);
}

int16_t GAMER_CLASS::solarPower() const
{
    return static_cast<int16_t>(auxPower * ship_system_health(systems[power_solar_reactor]) / 100);
}

int16_t GAMER_CLASS::totalPower() const
{
    return static_cast<int16_t>(reactorPower() + solarPower());
}

int16_t GAMER_CLASS::allocatedPower() const
{
    int sum = 0;
    for (int position = 0; position < power_positions(*this); ++position)
        sum += powerAllocation[position];
    return static_cast<int16_t>(sum);
}

int16_t GAMER_CLASS::powerBalance() const
{
    return static_cast<int16_t>(totalPower() - allocatedPower());
}

// Taken from the asset's list alone, so it does not change with the current allocations.
int16_t GAMER_CLASS::sumMinimumPower() const
{
    int sum = 0;
    for (int position = 0; position < power_positions(*this); ++position)
        sum += power_minimum(powerEntryAt(position));
    return static_cast<int16_t>(sum);
}

int16_t GAMER_CLASS::sumMaximumPower() const
{
    int sum = 0;
    for (int position = 0; position < power_positions(*this); ++position)
        sum += power_maximum(powerEntryAt(position));
    return static_cast<int16_t>(sum);
}

void GAMER_CLASS::setPower(int position, int delta)
{
    const PowerReportRow* const row = power_row_at(*this, position);
    if (!power_position_valid(position))
        return;
    const int old_value = powerAllocation[position];
    const PowerEntry& entry = powerEntryAt(position);
    const int new_value = power_changed(old_value, delta, entry);
    powerAllocation[position] = static_cast<int16_t>(new_value);
    balancePower();
    const int minimum = power_minimum(entry);
    // Compares the value before the change with the one asked for, not with what balancePower
    // left. With a minimum of 10, going from 0 to 10 or from 12 to 0 crosses it, going from 12 to
    // 15 does not.
    const bool crossed = std::min(old_value, new_value) < minimum && std::max(old_value, new_value) >= minimum;
    if (row == nullptr || !crossed)
        return;
    const int report = new_value > old_value ? row->raised : row->lowered;
    if (report != power_no_report)
        report_once_on_station(*this, row->speaker, report);
}

void GAMER_CLASS::balancePower()
{
    // Comes before the general cuts. The first of these stops at the minimums, so only the
    // switching-off pass can take launch control's minimum away again.
    if (condition == condition_evacuate)
        power_launch_control_first(*this);
    int report = power_report_surplus;
    if (powerBalance() <= 0) {
        clearReportGiven(power_report_surplus, 0, 0);
        power_cut_from_the_end(*this, false);
        report = power_report_cut_to_minimum;
        // Reached with a negative balance only after the first pass has gone through the whole
        // list, so nobody is switched off while another consumer still has more than its minimum.
        if (powerBalance() < 0) {
            power_cut_from_the_end(*this, true);
            report = powerBalance() < 0 ? power_report_still_short : power_report_switched_off;
        }
    }
    report_once_on_station(*this, power_chief_engineer, report);
}
