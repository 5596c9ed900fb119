/*
 * Carries out a craft's fire command and hands back a launched object, or null. Guns and turrets
 * launch one round for each gun or turret of the type and pay from the weapon charge. Missiles and
 * dropped weapons instead empty the selected slot of lock record 0, after checks on power and, for
 * missiles, on target and lock state. The firing helpers rely on fire_weapon having found a craft
 * control and an object type. A release from a slot also updates the selection, the missile load
 * and the ammunition reports.
 */
#include "objects/weapon_release.h"

#include <cstdint>

#include "core/object_types.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/craft_voices.h"
#include "objects/dynamic.h"
#include "objects/launch_kinds.h"
#include "objects/weapon_selection.h"
#include "sound/frame_sound.h"
#include "world/item_models.h"

namespace {

// fire_weapon kinds
constexpr int release_guns = 1;
constexpr int release_turrets = 3;
constexpr int release_missile = 4;
constexpr int release_escape = 5;
constexpr int release_dropped = 8;
// Kinds of the selected weapon slot.
constexpr int release_slot_none = 0;
constexpr int release_slot_hardpoint = 4;
// Launch kind of a dropped weapon: beside the craft, as the named type.
constexpr int release_launch_dropped = 10;
constexpr int release_weapons_system = 7;
constexpr int release_weapons_level = 5;
constexpr int release_weapons_officer = 8;
// lock_record.missile_state of record 0
constexpr int32_t release_missile_selected = 1;
constexpr int32_t release_missile_locked = 2;
// A round's energy scales with the energy setting, at par at setting 5.
constexpr int release_iod_par = 5;

// A volley fires at no cost only through the ion disruptor.
bool release_may_fire(const dynamic& craft, const craft_control& control, int cost)
{
    return cost != 0 || (control.iod_switch != 0 && craft.iod_ready());
}

dynamic* release_volley(dynamic& craft, craft_control& control, int launch_kind, int count, int cost)
{
    dynamic* round = nullptr;
    for (int i = 0; i < count; ++i) {
        round = craft.launch(craft.region, launch_kind, i, control.target, 0, nullptr, 1.0f, 0);
        // Multiplying before dividing keeps settings below 5 from yielding 0: an energy of 100 at
        // setting 3 becomes 60, and 7 becomes 4 with the fraction dropped.
        if (round != nullptr)
            round->energy = static_cast<int16_t>(round->energy * control.iod_level / release_iod_par);
    }
    // The cost covers the whole volley and is taken once, whatever the number of rounds.
    control.weapon_charge -= cost;
    return round;
}

dynamic* release_guns_volley(dynamic& craft, craft_control& control)
{
    const int cost = craft.iod_charge_cost();
    if (!release_may_fire(craft, control, cost))
        return nullptr;
    // With the ion disruptor the command craft's guns fire straight ahead along the view.
    if (control.is_command_craft != 0 && control.iod_switch != 0 && craft.iod_ready()) {
        // This path bypasses release_volley, so it returns no round and takes no weapon charge
        // here.
        craft.aim_guns_ahead(control.view_frame);
        return nullptr;
    }
    return release_volley(craft, control, LAUNCH_GUN, craft.objdef->gun_count, cost);
}

dynamic* release_turret_volley(dynamic& craft, craft_control& control)
{
    const int cost = craft.iod_charge_cost();
    if (!release_may_fire(craft, control, cost))
        return nullptr;
    return release_volley(craft, control, LAUNCH_TURRET_AIMED, craft.objdef->turret_count, cost);
}

void release_missile_reports(const dynamic& craft, const craft_control& control)
{
    if (control.is_fighter != 0 && player_craft != nullptr && no_loaded_weapons(*player_craft))
        queue_sound("DVV28.WAV", 1000);
    if (control.is_command_craft == 0)
        return;
    crew_say(release_weapons_officer, "DVV86WTO", 500);
    if (no_loaded_weapons(craft))
        crew_say(release_weapons_officer, "DVV86VTO", 500, 0);
}

void release_dropped_reports(const dynamic& craft)
{
    crew_say(release_weapons_officer, "DVV86ZTO", 500, 0);
    if (craft.weapons_empty(false, true))
        crew_say(release_weapons_officer, "DVV87BTO", 500, 0);
}

// Empties the selected slot and launches its item: a missile from the tube, at the target once
// locked, or a dropped weapon beside the craft.
dynamic* release_slot_item(dynamic& craft, const craft_control& control, int slot_kind, int model)
{
    const lock_record& record = control.mtd_states[0];
    // Read before the slot is cleared, since the item is needed afterwards to find another slot
    // with the same weapon.
    const int item = craft.selected_weapon_item(0);
    craft.clear_weapon_slot(0);
    if (slot_kind != release_slot_hardpoint) {
        const char* const model_file = object_type_files[model].model_file;
        return craft.launch(craft.region, release_launch_dropped, 0, nullptr, model, model_file, 1.0f, 0);
    }
    // A missile that is selected but not locked still leaves the tube, only without a target.
    dynamic* const aimed_at = record.missile_state == release_missile_locked ? control.target : nullptr;
    dynamic* const missile = craft.launch(craft.region, LAUNCH_TUBE, 0, aimed_at, model, nullptr, 1.0f, 0);
    // The selection moves to another slot of the same weapon.
    hud_select_weapon_item(item);
    return missile;
}

dynamic* release_stores(dynamic& craft, const craft_control& control)
{
    if (control.mtd_states == nullptr)
        return nullptr;
    lock_record& record = control.mtd_states[0];
    // Seen as a signed byte, a stored 255 is -1 and means that no slot is selected.
    if (static_cast<int8_t>(record.weapon_slot) < 0)
        return nullptr;
    const int slot_kind = craft.weapon_slot_kind(0);
    if (slot_kind == release_slot_none)
        return nullptr;
    // Refused before the slot is touched, so a lack of power does not cost the weapon.
    if (!craft.power_available(release_weapons_system, release_weapons_level)) {
        crew_say(release_weapons_officer, "DVV87NTO", 500);
        return nullptr;
    }
    // Only a hardpoint missile needs a target and a state of selected or locked; a dropped weapon
    // passes without either.
    if (slot_kind == release_slot_hardpoint &&
        (control.target == nullptr ||
         (record.missile_state != release_missile_selected && record.missile_state != release_missile_locked)))
        return nullptr;
    const int model = item_model_index(craft.selected_weapon_item(0));
    // Model 0 means there is nothing to launch; the slot is left as it was.
    if (model == 0) {
        ammo_warning();
        return nullptr;
    }
    dynamic* const launched = release_slot_item(craft, control, slot_kind, model);
    // The slot was not negative on entry, so a negative one here means the release left nothing
    // selected; record is a reference and shows that change.
    if (static_cast<int8_t>(record.weapon_slot) < 0)
        mtd_state_reset(record);
    if (launched != nullptr)
        craft.build_missile_load();
    if (slot_kind == release_slot_hardpoint)
        release_missile_reports(craft, control);
    else
        release_dropped_reports(craft);
    // Comes after the slot has been emptied, so the check sees the craft without the released
    // weapon.
    ammo_warning();
    return launched;
}

}  // namespace

bool no_loaded_weapons(const dynamic& vehicle)
{
    return vehicle.weapons_empty(true, true);
}

// Looks at the player's craft, whichever craft fired, and stays silent unless that is a command
// craft or fighter with nothing loaded.
void ammo_warning()
{
    const craft_control* const control = craft_control_of(player_craft);
    if (control != nullptr && (control->is_command_craft != 0 || control->is_fighter != 0) &&
        no_loaded_weapons(*player_craft))
        queue_sound("DVV28.WAV", 60000);
}

dynamic* dynamic::fire_weapon(int kind)
{
    craft_control* const control = craft_control_of(this);
    // The helpers dereference objdef and control without checking them again.
    if (control == nullptr || objdef == nullptr || anomaly != nullptr)
        return nullptr;
    switch (kind) {
    case release_guns: return release_guns_volley(*this, *control);
    case release_turrets: return release_turret_volley(*this, *control);
    // The kind of the selected slot, not the kind asked for, decides whether a missile or a
    // dropped weapon leaves.
    case release_missile:
    case release_dropped: return release_stores(*this, *control);
    case release_escape: return launch(region, LAUNCH_ESCAPE, 0, control->target, 0, nullptr, 1.0f, 0);
    default: return nullptr;
    }
}
