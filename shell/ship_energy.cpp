/*
 * Charges the craft in slot 0 for the energy it uses in one frame. Each step scales its cost by
 * frame_ms, reads power or system health from the player's record, and may use up an item there to
 * keep going. The order matters: heat is worked out after the cloak may have been dropped, and
 * fuel after the tractor may have let go of its load.
 */
#include <algorithm>

#include "core/frame_clock.h"
#include "objects/craft_slots.h"
#include "objects/craft_voices.h"
#include "shell/elapse_tick.h"
#include "ship/gamer.h"
#include "sound/frame_sound.h"

namespace {

constexpr int energy_officer = 1;
constexpr int energy_tractor_consumer = 17;
constexpr int energy_cloak_consumer = 13;
constexpr int energy_shield_consumer = 8;
constexpr int energy_engine_consumer = 3;
constexpr int16_t energy_tractor_least = 5;
constexpr int16_t energy_cloak_least = 10;
constexpr int energy_cloak_item = 58;
constexpr int32_t energy_cloak_item_ms = 24000;
constexpr int32_t energy_cloak_item_ms_unready = 6000;
constexpr int32_t energy_heat_warning_low = 300000;
constexpr int32_t energy_heat_warning_high = 379980;
constexpr int32_t energy_heat_max = 480000;
constexpr int energy_cooling_system = 20;
constexpr int energy_shield_system = 64;
constexpr int energy_shield_cell = 67;
constexpr int32_t energy_shield_cell_power = 5000;
constexpr int energy_shield_saver_item = 436;
// These are divisors, so the larger one drains more slowly.
constexpr int32_t energy_shield_drain_slow = 6000000;
constexpr int32_t energy_shield_drain = 1000000;
constexpr int energy_fuel_item = 71;
constexpr int32_t energy_fuel_item_amount = 10000;
constexpr int energy_engine_draw_max = 20;
constexpr int energy_engine_draw_least = 10;
constexpr int energy_tow_draw = 25;

bool cloaking(const dynamic& ship)
{
    return ship.cloak == 1 || ship.cloak == 2;
}

void tractor_step(craft_slot& ship, const GAMER_CLASS& record)
{
    // A power of 5 still holds the load; 4 lets it go.
    if (ship.towing != nullptr && record.powerFor(energy_tractor_consumer) < energy_tractor_least) {
        ship.tractor_release();
        crew_say(energy_officer, "DVV96PCE", 1000);
    }
}

void cloak_step(craft_slot& ship, GAMER_CLASS& record)
{
    // While the ship has an anomaly set, the cloak costs neither time nor items.
    if (ship.anomaly != nullptr || !cloaking(ship))
        return;
    if (record.powerFor(energy_cloak_consumer) < energy_cloak_least) {
        ship.cloak_disengage();
        crew_say(energy_officer, "DVV96PCE", 1000);
        return;
    }
    ship.cloak_time_ms -= frame_ms;
    if (ship.cloak_time_ms >= 0)
        return;
    if (record.itemCount(energy_cloak_item) > 0) {
        // Adding instead of assigning carries the overrun over: 20 ms past the end leaves 23980 of
        // 24000.
        ship.cloak_time_ms += ship.cloak_ready() ? energy_cloak_item_ms : energy_cloak_item_ms_unready;
        record.addItems(energy_cloak_item, -1);
        return;
    }
    crew_say(energy_officer, "DVV97CCE", 500);
    ship.cloak_disengage();
}

// Cloaking heats the reactor, warning as it passes each mark; otherwise the coolant brings it down.
void heat_step(craft_slot& ship, const GAMER_CLASS& record)
{
    const int32_t before = ship.reactor_heat;
    if (cloaking(ship)) {
        ship.reactor_heat += frame_ms;
        for (const int32_t mark : {energy_heat_warning_low, energy_heat_warning_high}) {
            // The sound plays only in the frame that passes the mark, as from 299990 to 300006,
            // and again if the heat falls back and passes it once more.
            if (before <= mark && ship.reactor_heat > mark)
                queue_sound("DVV15.WAV", 1000);
        }
    } else {
        // At 30 ms and health 100 this takes off 6000 / 300 + 1 = 21. The 1 keeps the heat falling
        // even at health 0.
        ship.reactor_heat -= 2 * frame_ms * record.systems[energy_cooling_system].health / 300 + 1;
    }
    ship.reactor_heat = std::clamp(ship.reactor_heat, 0, energy_heat_max);
}

void shield_step(craft_slot& ship, GAMER_CLASS& record)
{
    if (ship.shield_setting == 0)
        return;
    const int32_t drain = record.itemCount(energy_shield_saver_item) > 0 ? energy_shield_drain_slow : energy_shield_drain;
    // A reserve of 600000 over 50 ms costs 30 + 1, or 5 + 1 with the saver item. The product is
    // taken in 64 bits because it can pass int32_t.
    ship.shield_power -= static_cast<int32_t>(static_cast<int64_t>(ship.shield_reserve) * frame_ms / drain) + 1;
    // The step goes on after this. The second test of shield_setting below skips the voice and
    // another shields_down if this call has cleared the setting.
    if (record.systems[energy_shield_system].health == 0 || record.powerFor(energy_shield_consumer) == 0)
        ship.shields_down();
    if (ship.shield_power > 0)
        return;
    // The overrun is dropped here, so a cell gives its full 5000.
    ship.shield_power = 0;
    if (record.itemCount(energy_shield_cell) > 0) {
        ship.shield_power += energy_shield_cell_power;
        record.addItems(energy_shield_cell, -1);
    } else if (ship.shield_setting != 0) {
        crew_say(energy_officer, "DVV97BCE", 500);
        ship.shields_down();
    }
}

// A fuel draw over an efficiency; an efficiency of 0 (no upgrade and a dead engine or reactor)
// draws at the rate of 1 instead of dividing by zero.
int32_t fuel_draw(int rate, int16_t efficiency)
{
    return rate * frame_ms / std::max<int16_t>(efficiency, 1);
}

void fuel_step(craft_slot& ship, GAMER_CLASS& record)
{
    // Fuel of exactly 0 does not count as empty yet. An item turns -8 into 9992, and nothing more
    // is drawn in this call.
    if (ship.fuel < 0) {
        if (record.itemCount(energy_fuel_item) > 0) {
            ship.fuel += energy_fuel_item_amount;
            record.addItems(energy_fuel_item, -1);
            return;
        }
        crew_say(energy_officer, "DVV97ACE", 500);
        ship.reactor_stop();
        ship.tractor_release();
        ship.engines_stop();
        // Back at 0, the next call does not enter this branch and repeat the warning.
        ship.fuel = 0;
        return;
    }
    if (ship.reactor_on == 0)
        return;
    // Power 7 gives a draw of 14, and 10 or more gives the full 20. Below power 5 the engines
    // stop, though this frame's draw is still charged.
    const int draw = std::clamp(2 * record.powerFor(energy_engine_consumer), 0, energy_engine_draw_max);
    if (draw < energy_engine_draw_least)
        ship.engines_stop();
    ship.fuel -= fuel_draw(draw, ship.system_level_a);
    ship.fuel -= fuel_draw(draw, ship.system_level_b);
    // Towing adds its own draw on top of the two above.
    ship.fuel -= fuel_draw(ship.towing != nullptr ? energy_tow_draw : 0, ship.system_level_b);
}

}  // namespace

void ship_energy_bookkeeping()
{
    if (gamer == nullptr)
        return;
    craft_slot& ship = craft_slots[0];
    tractor_step(ship, *gamer);
    cloak_step(ship, *gamer);
    heat_step(ship, *gamer);
    shield_step(ship, *gamer);
    fuel_step(ship, *gamer);
}
