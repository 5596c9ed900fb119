/*
 * Runs the energy economy of deployed craft, one frame at a time. Shuttles, fighters and ground
 * vehicles gather requests in their consumer records, burn fuel to top up the pool, and then have
 * the pool shared out as grants that the shield and weapon steps follow. The command craft takes
 * another path: its energy is worked out afresh from the health of its reactor systems, with solar
 * input beside it. charge_meter() is the entry for adding a request, and requests pile up until
 * the next distribution clears them.
 */
#include <algorithm>
#include <cstdint>

#include "core/frame_clock.h"
#include "core/vec3d.h"
#include "draw/scene_view.h"
#include "objects/craft_control.h"
#include "objects/craft_power.h"
#include "objects/craft_systems.h"
#include "objects/dynamic.h"
#include "objects/region_update.h"
#include "ship/gamer.h"
#include "ship/ship_systems.h"

namespace {

// Command-craft systems that feed the pool: the reactor, its cooling and core, the solar panels.
constexpr int energy_reactor_cooling = 50;
constexpr int energy_reactor = 51;
constexpr int energy_reactor_core = 54;
constexpr int energy_solar_panel_1 = 56;
constexpr int energy_solar_panel_2 = 59;

constexpr int32_t energy_fuel_per_gauge_point = 1000000;

// The refill of one frame: energy to top the pool up at the refill consumer's rate, in fuel
// units. A consumer record without a rate (a damaged save) refills nothing rather than divide
// by zero.
int32_t energy_refill_fuel(const craft_control& control)
{
    const energy_consumer& refill = control.consumers[consumer_refill];
    if (control.engine_on == 0 || refill.scale == 0 || refill.period_ms == 0)
        return 0;
    // Turns missing pool energy into fuel: 1000 short at scale 512 needs 500 fuel, and a 50 ms
    // frame of a 1000 ms period burns 25 of it. The 64-bit product keeps the factor 256 from
    // overflowing.
    const int64_t missing = static_cast<int64_t>(craft_energy_most - control.energy) * 256 / refill.scale;
    return static_cast<int32_t>(std::min<int64_t>(missing * frame_ms / refill.period_ms, INT32_MAX));
}

int64_t energy_requested(const craft_control& control)
{
    int64_t sum = 0;
    for (const energy_consumer& consumer : control.consumers)
        sum += consumer.request;
    return sum;
}

// Each consumer gets the same fraction of what it asked for; the fraction is taken a shade low so
// that the grants never add up to more than the pool held, and never below nothing.
void energy_share_out(craft_control& control, int64_t requested)
{
    // With 500 in the pool and requests of 800 and 200, the fraction is 32768 - 1 = 32767, and at
    // scale 256 the grants are 399 and 99. The 2 left over are dropped when the pool is set to 0.
    // An empty pool would give -1, which the max lifts to 0.
    const int64_t fraction = std::max<int64_t>(control.energy * int64_t{65536} / requested - 1, 0);
    for (energy_consumer& consumer : control.consumers)
        consumer.grant = static_cast<int32_t>(((fraction * consumer.request) >> 16) * consumer.scale >> 8);
    control.energy = 0;
}

void energy_grant_all(craft_control& control, int64_t requested)
{
    for (energy_consumer& consumer : control.consumers)
        consumer.grant = consumer.request;
    // This path is taken when the pool covers the whole sum, so the sum fits in 32 bits and the
    // pool stays at zero or above.
    control.energy -= static_cast<int32_t>(requested);
}

void shuttle_systems(dynamic& craft, craft_control& control)
{
    shuttle_identify(craft, control);
    craft_shield_request(craft, control);
    craft_energy_refill(craft, control);
    craft_energy_distribute(control);
    craft_shield_response(craft, control);
}

// Ground vehicles and fighters: the gun charges from the pool beside the shields.
void gunship_systems(dynamic& craft, craft_control& control)
{
    if (control.is_fighter != 0)
        fighter_identify(craft, control);
    // Requests come first, so that this frame's needs are in the sum, and the refill comes before
    // the distribution, so that fuel burnt now can be spent now. The response and grant steps come
    // last because the distribution writes the grants.
    craft_weapon_request(craft, control);
    craft_shield_request(craft, control);
    craft_energy_refill(craft, control);
    craft_energy_distribute(control);
    craft_shield_response(craft, control);
    craft_weapon_grant(control);
}

void command_craft_systems(dynamic& craft, craft_control& control)
{
    command_craft_identify(craft, control);
    command_craft_energy(craft, control);
    command_craft_shields(craft, control);
    command_craft_weapon_charge(craft, control);
}

}  // namespace

int craft_system_percent(int slot, int index)
{
    int count = 0;
    const ship_system* const systems = craft_systems_of(slot, count);
    // A craft without a system list, or an index outside it, counts as 0 percent, the same as a
    // system with no health left.
    return systems != nullptr && index >= 0 && index < count ? ship_system_health(systems[index]) : 0;
}

void dynamic::charge_meter(int consumer, int amount)
{
    craft_control* const control = craft_control_of(this);
    if (control == nullptr || consumer < 0 || consumer >= consumer_count)
        return;
    energy_consumer& meter = control->consumers[consumer];
    if (amount <= 0 || meter.scale == 0)
        return;
    const int64_t units = int64_t{amount} * 256 / meter.scale;
    // Rounded up so that a small charge in a short frame isn't lost: 3 units over a 200 ms period
    // in a 50 ms frame give (150 + 199) / 200 = 1, not 0.
    const int64_t charged =
        meter.period_ms == 0 ? units : (frame_ms * units + meter.period_ms - 1) / meter.period_ms;
    // Requests pile up between updates; they stop at the largest count rather than wrap.
    meter.request = static_cast<int32_t>(std::min<int64_t>(meter.request + charged, INT32_MAX));
}

void craft_energy_refill(const dynamic& craft, craft_control& control)
{
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, so a negative fuel count burns nothing.
    const int32_t used = std::clamp(energy_refill_fuel(control), 0, std::max(control.fuel, 0));
    control.fuel -= used;
    if (int16_t* const gauge = craft_record_charge(craft.slot))
        *gauge = static_cast<int16_t>(control.fuel / energy_fuel_per_gauge_point);
    // Undoes the conversion made in energy_refill_fuel(): 25 fuel at scale 512 adds 50 to the
    // pool.
    const int64_t gained = int64_t{used} * control.consumers[consumer_refill].scale >> 8;
    control.energy = static_cast<int32_t>(std::min<int64_t>(control.energy + gained, craft_energy_most));
}

void craft_energy_distribute(craft_control& control)
{
    const int64_t requested = energy_requested(control);
    // With no requests the pool is left alone and the grants of the last distribution stay in
    // their records.
    if (requested == 0)
        return;
    if (control.energy < requested)
        energy_share_out(control, requested);
    else
        energy_grant_all(control, requested);
    // Cleared once answered, or charge_meter() would add new needs on top of ones already dealt
    // with.
    for (energy_consumer& consumer : control.consumers)
        consumer.request = 0;
    control.energy = std::min(control.energy, craft_energy_most);
}

void command_craft_energy(const dynamic& craft, craft_control& control)
{
    // The three percentages multiply, so one dead system stops all output: 100, 50 and 80 give
    // 400000 / 10000 = 40. The value is assigned, not added, so nothing carries over from the last
    // frame.
    control.energy = craft_system_percent(craft.slot, energy_reactor) *
                     craft_system_percent(craft.slot, energy_reactor_cooling) *
                     craft_system_percent(craft.slot, energy_reactor_core) / 10000;

    vec3d sun_local;
    frame3d_unrotate(sun_local, craft.orient, sun_position);
    // The sun is turned into the craft's own frame, so z tells how far it lies along the craft's z
    // axis; a sun on the negative side gives no light.
    const int sunlight = std::max(static_cast<int>(100.0 * sun_local.z), 0);
    // Each panel supplies half: health 100 and 50 give 50 + 25 = 75, and sunlight 80 makes the
    // input 60.
    const int panels = (craft_system_percent(craft.slot, energy_solar_panel_1) >> 1) +
                       (craft_system_percent(craft.slot, energy_solar_panel_2) >> 1);
    control.solar_input = panels * sunlight / 100;
    if (gamer != nullptr)
        gamer->auxPower = static_cast<int16_t>(control.solar_input);
}

void update_craft_systems(dynamic* craft)
{
    craft_control* const control = craft_control_of(craft);
    if (control == nullptr || !control->is_deployed())
        return;
    if (control->is_shuttle != 0)
        shuttle_systems(*craft, *control);
    else if (control->is_atv != 0 || control->is_fighter != 0)
        gunship_systems(*craft, *control);
    else if (control->is_command_craft != 0)
        command_craft_systems(*craft, *control);
    craft_settle_levels(*craft, *control);
}
