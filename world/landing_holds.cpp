/*
 * Decides whether a fighter may land at once or must circle, and starts the recovery. A request
 * works out the hold time from launch-control power and from bay or deck damage; the frame update
 * counts it down and repeats the request for the craft the player flies. A request that finds no
 * reason to hold goes on to transit_begin_recovery. In landing_hold_ms, 0 means that there is no
 * hold.
 */
#include "world/landing_holds.h"

#include "core/frame_clock.h"
#include "core/text_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/status_text.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "sound/frame_sound.h"
#include "world/craft_transit.h"

namespace {

constexpr int landing_first_fighter = 1;
constexpr int landing_last_fighter = 16;
constexpr int landing_launch_control = 14;
constexpr int landing_full_power = 5;
constexpr int landing_no_power_hold_ms = 30000;
constexpr int landing_hold_ms_per_point = 30000;
// Ship system 33 + n is fighter n's bay; 55 the flight deck they all use.
constexpr int landing_bay_system = 33;
constexpr int landing_deck_system = 55;
constexpr int landing_sound_health = 50;
constexpr int landing_message_colour = 15;

int landing_system_health(int id)
{
    // Without a gamer each system counts as whole, so damage causes no hold.
    return gamer != nullptr ? gamer->systems[id].health : 100;
}

// The lowest health below 50 of the fighter's bay, else of the flight deck; 100 when both hold.
int landing_damaged_health(int n)
{
    // The bay is looked at first, so a damaged bay hides the deck's health. Fighter 3 uses system
    // 36.
    const int bay = landing_system_health(landing_bay_system + n);
    if (bay < landing_sound_health)
        return bay;
    const int deck = landing_system_health(landing_deck_system);
    return deck < landing_sound_health ? deck : 100;
}

}  // namespace

void transit_request_landing(int n)
{
    if (n < landing_first_fighter || n > landing_last_fighter)
        return;
    craft_slot& fighter = craft_slots[n];
    // Starting from 0 makes a repeated request judge the ship afresh instead of adding to the old
    // hold.
    fighter.landing_hold_ms = 0;
    if (gamer != nullptr && gamer->powerFor(landing_launch_control) != landing_full_power) {
        comm_message(1, text_lookup("DVV96PCE"), "DVV96PCE.WAV", 500, landing_message_colour, 0);
        fighter.landing_hold_ms += landing_no_power_hold_ms;
    }
    const int health = landing_damaged_health(n);
    if (health < 100) {
        comm_message(5, text_lookup("DVV89QCO"), "DVV89QCO.WAV", 1000, landing_message_colour, 0);
        // The two holds add up: missing power and a bay at 40 give 30000 + 60 * 30000 = 1830000
        // ms.
        fighter.landing_hold_ms += (100 - health) * landing_hold_ms_per_point;
    }
    if (fighter.landing_hold_ms != 0) {
        status_text_format("FC-%d %s", n, text_lookup("TRANSIT_HOLD_PATTERN"));
        comm_message(5, status_text, "BEEP12.WAV", 1000, landing_message_colour, 0);
        return;
    }
    if (craft_control* const control = craft_control_of(player_craft))
        control->landing_hold_ms = 0;
    transit_begin_recovery(n, &craft_slots[0]);
}

void landing_holds_update()
{
    for (int n = landing_first_fighter; n <= landing_last_fighter; ++n) {
        craft_slot& fighter = craft_slots[n];
        if (fighter.landing_hold_ms == 0)
            continue;
        // With 10 ms left, a 16 ms frame gives -6, which counts as run out.
        fighter.landing_hold_ms -= frame_ms;
        // A hold that ends exactly on a frame has run out too: at 0 it would never be seen again.
        if (fighter.landing_hold_ms > 0)
            continue;
        fighter.landing_hold_ms = 0;
        if (player_craft == &fighter)
            transit_request_landing(n);
        else
            fighter.landing_hold_ms = 1;
    }
}

void transit_begin_recovery(int slot, dynamic* carrier)
{
    const craft_control* const player = craft_control_of(player_craft);
    if ((player != nullptr && player->landing_hold_ms != 0) || slot < 0 || slot >= craft_slot_count)
        return;
    craft_slot& craft = craft_slots[slot];
    const craft_control& kind = craft;
    if (kind.is_person == 0 && craft.launcher == &craft_slots[0])
        queue_sound("DVV14.WAV", 4000);
    // Fighters and shuttles go to slot 0 whatever carrier was passed; for other craft a null
    // carrier means that nothing is recovered.
    if (kind.is_fighter != 0 || kind.is_shuttle != 0)
        craft_slots[0].recover_craft(&craft);
    else if (carrier != nullptr)
        carrier->recover_craft(&craft);
}
