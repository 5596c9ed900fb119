#include "computers/tacops_strike.h"

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/craft_voices.h"
#include "objects/craft_weapons.h"
#include "objects/dynamic.h"
#include "objects/launch_kinds.h"
#include "objects/player_views.h"
#include "objects/weapon_release.h"
#include "ship/gamer.h"
#include "sound/frame_sound.h"
#include "world/command_state.h"
#include "world/item_models.h"
#include "world/tacops_state.h"

namespace {

// The strike line past the twenty hardpoints: the random weapon, spent from the stores.
constexpr int strike_device_line = 20;
constexpr int strike_device_item = 438;
constexpr int strike_weapons_officer = 8;
constexpr int strike_empty_warning_ms = 60000;

bool strike_device_blocked(const dynamic& craft)
{
    return tacops_selected_line == strike_device_line && !craft.random_weapon_ready();
}

// The missile flies for the body the map's surface belongs to.
dynamic* strike_body()
{
    const region_item* const body = map_region != nullptr ? map_region->entry_item : nullptr;
    return body != nullptr ? body->object : nullptr;
}

// The object type of the weapon on the chosen strike line.
int strike_weapon_type()
{
    return item_model_index(hardpoint_item(tacops_selected_line));
}

dynamic* strike_fire(dynamic& craft)
{
    return craft.launch(craft.region, LAUNCH_TUBE, 0, strike_body(), strike_weapon_type(), nullptr, 1.0f, 0);
}

void strike_aim(dynamic& missile)
{
    missile.entry_point = tacops_ots_target;
    missile.order = ORDER_ENTER_ATMOSPHERE;
    missile.home_region = map_region;
}

// What was launched leaves the stores; the load is rebuilt after, so it shows the refilled mount.
void strike_restock()
{
    if (gamer == nullptr)
        return;
    if (tacops_selected_line == strike_device_line)
        gamer->addItems(strike_device_item, -1);
    else
        gamer->reloadWeapon(tacops_selected_line);
}

void strike_reports(const dynamic& craft)
{
    play_sound("MISSILE_LAUNCH3.WAV", nullptr, nullptr, 0.0f, 1.0f, 0.0f);
    crew_say(strike_weapons_officer, "DVV86WTO", 500);
    if (no_loaded_weapons(craft))
        queue_sound("DVV28.WAV", strike_empty_warning_ms);
}

}  // namespace

int tacops_strike_acquire_ms()
{
    const int type = strike_weapon_type();
    if (type <= 0 || type >= object_type_count)
        return 0;
    return object_types[type].acquire_ms;
}

void tacops_strike_launch()
{
    dynamic* const craft = player_craft;
    tacops_ots_state = 0;
    // A random weapon that cannot go yet stays chosen for another try.
    if (craft != nullptr && strike_device_blocked(*craft))
        return;
    if (craft != nullptr && tacops_selected_line >= 0) {
        if (dynamic* const missile = strike_fire(*craft)) {
            player_missile = missile;
            strike_aim(*missile);
            strike_restock();
            craft->build_missile_load();
            strike_reports(*craft);
        }
    }
    tacops_selected_line = -1;
}
