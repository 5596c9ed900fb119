/*
 * Fires the missiles that stand ready in the tubes of the craft in slot 0. The armed state and
 * system power are tested once per call, then the tubes are walked in ascending order. A tube
 * launches when it holds a weapon, a ready missile and a target; the launch uses up the weapon
 * slot and resets the tube's record, with sound or crew speech depending on the outcome and on who
 * flies the craft.
 */
#include <cstdint>

#include "objects/craft_slots.h"
#include "objects/craft_voices.h"
#include "objects/dynamic.h"
#include "objects/launch_kinds.h"
#include "objects/weapon_release.h"
#include "shell/elapse_tick.h"
#include "sound/object_sounds.h"
#include "world/item_models.h"

namespace {

constexpr int tubes_first = 1;
constexpr int tubes_last = 8;
constexpr int tubes_weapons_system = 7;
constexpr int tubes_weapons_level = 5;
constexpr int tubes_weapons_officer = 8;
constexpr int32_t tubes_missile_ready = 2;
constexpr int tubes_slot_hardpoint = 4;

bool tube_ready(const lock_record& tube)
{
    // The slot number is read as a signed byte, so a stored 255 becomes -1 and counts as no
    // weapon.
    return static_cast<int8_t>(tube.weapon_slot) >= 0 && tube.missile_state == tubes_missile_ready &&
           tube.target != nullptr;
}

void tube_launch_reports(craft_slot& ship, dynamic& missile)
{
    ship.build_missile_load();
    // The launch itself already sounded it when the player flies the ship.
    if (&ship != player_craft) {
        play_object_sound(&missile, "MISSILE_LAUNCH1.WAV");
        return;
    }
    crew_say(tubes_weapons_officer, "DVV86WTO", 500);
    if (no_loaded_weapons(ship))
        crew_say(tubes_weapons_officer, "DVV86VTO", 500, 0);
    ammo_warning();
}

// Launches the missile the tube holds ready, then frees the tube; a tube whose weapon has no
// model keeps its state.
void tube_release(craft_slot& ship, lock_record& tube, int index)
{
    const int model = item_model_index(ship.selected_weapon_item(index));
    if (model == 0)
        return;
    // Read before the slot is cleared, because the choice of report below still needs it.
    const int slot_kind = ship.weapon_slot_kind(index);
    ship.clear_weapon_slot(index);
    dynamic* const missile = ship.launch(ship.region, LAUNCH_TUBE, 0, tube.target, model, nullptr, 1.0f, 0);
    if (missile != nullptr && slot_kind == tubes_slot_hardpoint)
        tube_launch_reports(ship, *missile);
    else if (missile == nullptr && &ship == player_craft)
        crew_say(tubes_weapons_officer, "DVV87STO", 1000);
    // Reached after a failed launch too: the weapon slot is already cleared by then.
    mtd_state_reset(tube);
}

}  // namespace

void release_tube_missiles()
{
    craft_slot& ship = craft_slots[0];
    if (ship.weapons_armed == 0 || ship.mtd_states == nullptr ||
        !ship.power_available(tubes_weapons_system, tubes_weapons_level))
        return;
    for (int index = tubes_first; index <= tubes_last; ++index) {
        if (tube_ready(ship.mtd_states[index]))
            tube_release(ship, ship.mtd_states[index], index);
    }
}
