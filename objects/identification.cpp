/*
 * Builds up scan progress on the target a craft has selected. Each of the three identify functions
 * works out a rate from its craft's system percentages and sensor settings, two of them also from
 * crew skill, and passes it, limited to 32 bits, to dynamic::add_identification. That scales the
 * rate by the target's size and activity, the frame time and the distance, and adds the result to
 * the target's ident. Progress is kept on the scanned object, so all observers add to one count,
 * and INT_MAX marks it finished.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "objects/craft_control.h"
#include "objects/craft_power.h"
#include "objects/dynamic.h"
#include "objects/object_identification.h"
#include "ship/craft_crew.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "world/contact_list.h"
#include "world/relations.h"

namespace {

// The scanning systems among each vehicle's own: video display, main computer, tactical scan.
struct scan_systems {
    int display;
    int main_computer;
    int tacscan;
};
constexpr scan_systems scan_fighter{3, 10, 14};
constexpr scan_systems scan_shuttle{1, 8, 7};
// The command craft's tactical, main and weapons computers.
constexpr int scan_tactical_computer = 12;
constexpr int scan_main_computer = 3;
constexpr int scan_weapons_computer = 13;

// Progress must exceed this value, so the debug start, one higher, completes a scan even when the
// frame's gain is 0.
constexpr int32_t scan_identified_above = 0x7FFFFF;
// While the debug log is open every scan finishes at once.
constexpr int32_t scan_debug_start = 0x800000;
constexpr double scan_near_distance = 31.0;
constexpr int scan_friendly_slowdown = 8;
constexpr int scan_shuttle_amount = 2500;
constexpr int scan_shuttle_debug_amount = 12500;
constexpr int scan_debug_factor = 5;
constexpr int scan_probe_bonus_divisor = 25;
constexpr int scan_crew_fit_health = 30;
constexpr int scan_officer_force_skill = 75;
constexpr int16_t scan_pilot_absent = 255;

bool scan_wanted(const craft_control& control)
{
    // The callers read control.target without a null check of their own once this returns true.
    return control.target != nullptr && object_identified_percent(control.target) < 100;
}

// The sensor settings' factor: the long radar range and the sensor boost each speed the scan.
int scan_sensor_factor(const craft_control& control)
{
    return (control.radar_range_mode != 0 ? 10 : 3) * (control.sensor_boost != 0 ? 3 : 2);
}

int scan_small_craft_rate(const dynamic& craft, const craft_control& control, const scan_systems& systems)
{
    // With all three systems at 100 the bracket gives 130 * 120 * 110 / 10000 = 171; with only the
    // display at 0 it gives 39, and with all three at 0 it truncates to 0.
    return scan_sensor_factor(control) * ((craft_system_percent(craft.slot, systems.display) + 30) *
                                          (craft_system_percent(craft.slot, systems.main_computer) + 20) *
                                          (craft_system_percent(craft.slot, systems.tacscan) + 10) / 10000);
}

int32_t scan_saturate(int64_t amount)
{
    // The limit is applied while the value is still 64 bits wide, since narrowing first could turn
    // a huge rate negative.
    return static_cast<int32_t>(std::min<int64_t>(amount, INT32_MAX));
}

// A fit crew member aboard multiplies the rate by his skill.
int64_t scan_crew_factor(int16_t aboard)
{
    if (aboard == scan_pilot_absent || gamer == nullptr)
        return 1;
    const PERSON_CLASS* const person = gamer->pilotPerson(aboard);
    // A factor of 1 leaves the rate unchanged; health of exactly 30 still counts as unfit.
    return person != nullptr && person->getHealth() > scan_crew_fit_health ? person->skill : 1;
}

int32_t scan_distance(const dynamic& scanned, const dynamic& observer)
{
    vec3d offset;
    // The added 31 keeps the divisor at 31 or more, even for two objects at the same spot.
    const double d = std::floor(vec3d_length(vec3d_sub(offset, scanned.pos, observer.pos)) + scan_near_distance);
    // Beyond the 32-bit range the distance would turn into a negative divisor.
    return d >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(d);
}

bool scan_blocked(const dynamic& scanned, bool force)
{
    // Force overrides the cloak alone; the other two conditions stop a forced scan too.
    return (scanned.is_cloaked() && !force) || scanned.fp_is_prone() || (scanned.fx_flags & FX_UNTARGETABLE) != 0;
}

}  // namespace

void dynamic::add_identification(dynamic* scanned, const dynamic* observer, int amount, bool force)
{
    if (scanned == nullptr || observer == nullptr || scanned->ident == INT_MAX)
        return;
    // This follows the INT_MAX test so that a finished scan is not pulled back to the start value.
    if (debug_log != nullptr)
        scanned->ident = scan_debug_start;
    if (scan_blocked(*scanned, force))
        return;
    const int k = is_friendly(observer, scanned) ? scan_friendly_slowdown : 1;
    // Radius 200, activity 0 and a 40 ms frame give 200 * 40 / 1000 = 8, or 1 for a friendly
    // target, whose time is first divided by 8. The + 1 keeps an inactive object scannable.
    const int32_t exposure = muldiv(static_cast<int32_t>(scanned->radius), muldiv(scanned->activity + 1, frame_ms, k), 1000);
    const int32_t gained = muldiv(amount, exposure, scan_distance(*scanned, *observer));
    // The sum is widened because ident plus a large gain could overflow 32 bits.
    if (int64_t{scanned->ident} + gained > scan_identified_above) {
        scanned->ident = INT_MAX;
        contact_count = -1;
    } else {
        scanned->ident += gained;
    }
}

void shuttle_identify(const dynamic& craft, const craft_control& control)
{
    if (!scan_wanted(control))
        return;
    int64_t amount = int64_t{scan_small_craft_rate(craft, control, scan_shuttle)} *
                     (debug_log != nullptr ? scan_shuttle_debug_amount : scan_shuttle_amount);
    ::region* const where = control.target->region;
    // Integer division makes this a step: coverage below 25 gives 0 and is skipped, 25 to 49 gives
    // 1 and changes nothing, and 50 is the first value that doubles the amount.
    const int bonus = where != nullptr ? where->probe_coverage_bonus() / scan_probe_bonus_divisor : 0;
    if (bonus != 0)
        amount *= bonus;
    dynamic::add_identification(control.target, &craft, scan_saturate(amount), false);
}

void fighter_identify(const dynamic& craft, const craft_control& control)
{
    if (!scan_wanted(control))
        return;
    int64_t rate = scan_small_craft_rate(craft, control, scan_fighter);
    if (debug_log != nullptr)
        rate *= scan_debug_factor;
    if (gamer != nullptr) {
        // Slots count from 1 here and the pilot lookups from 0. The two skills multiply, so 60 and
        // 50 speed the scan 3000 times, while 60 beside an empty seat gives 60.
        const int fighter = craft.slot - 1;
        rate *= scan_crew_factor(gamer->fcPilotAboard(fighter)) * scan_crew_factor(gamer->fcCopilotAboard(fighter));
    }
    dynamic::add_identification(control.target, &craft, scan_saturate(rate), false);
}

void command_craft_identify(const dynamic& craft, const craft_control& control)
{
    if (!scan_wanted(control))
        return;
    // The larger offsets keep this bracket above zero: 20 * 20 * 50 / 1000 = 20 with all three
    // computers at 0, against 2160 at 100.
    int64_t rate = int64_t{scan_sensor_factor(control)} *
                   ((craft_system_percent(craft.slot, scan_tactical_computer) + 20) *
                    (craft_system_percent(craft.slot, scan_main_computer) + 20) *
                    (craft_system_percent(craft.slot, scan_weapons_computer) + 50) / 1000);
    if (debug_log != nullptr)
        rate *= scan_debug_factor;
    bool force = false;
    const PERSON_CLASS* const officer = gamer != nullptr ? gamer->crewMember(craft_tactical_officer) : nullptr;
    if (officer != nullptr && officer->isActive() && officer->getAssignment() == ASSIGN_ON_STATION) {
        // Even an officer with skill 0 multiplies the rate by 100 compared with an empty station.
        rate *= officer->skill + 100;
        force = officer->skill > scan_officer_force_skill;
    }
    dynamic::add_identification(control.target, &craft, scan_saturate(rate), force);
}
