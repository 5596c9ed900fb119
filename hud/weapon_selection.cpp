#include "hud/weapon_selection.h"

#include <cstdint>

#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"

namespace {

// The command craft's hardpoints and launchers; the loadout of any other craft.
constexpr int selection_command_craft_slots = 30;
constexpr int selection_loadout_slots = 10;

}  // namespace

// TODO(stand-in): the missile weapon selection is not built yet: mounts are not passed over, and
// with no slot holding the item the selection is cleared instead of stepping to the next kind.
void hud_select_weapon_item(int item)
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr || control->mtd_states == nullptr)
        return;
    lock_record& selection = control->mtd_states[0];
    const int slots = control->is_command_craft != 0 ? selection_command_craft_slots : selection_loadout_slots;
    for (int weapon_slot = 0; weapon_slot < slots; ++weapon_slot) {
        if (player_craft->weapon_item_or_none(weapon_slot) == item) {
            selection.weapon_slot = static_cast<uint8_t>(weapon_slot);
            return;
        }
    }
    mtd_state_reset(selection);
}
