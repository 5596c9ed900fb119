/*
 * Runs two linked menus for the shuttle that menu_craft_index picks: one sets its carried ATV down
 * or opens that ATV's stores, the other takes an ATV that is out back aboard. A handler called
 * with a null menu builds and opens its menu; called with an open menu it acts on the choice.
 * Building notes a code for the lines in a file-level menu_entries, and acting turns the choice
 * back into that code, so the build must come first.
 */
#include "menus/atv_deploy_menus.h"

#include <algorithm>
#include <string>

#include "core/asset_manager.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "menus/cargo_menus.h"
#include "menus/craft_menu_entries.h"
#include "menus/craft_menus.h"
#include "menus/hotbar.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "world/launch_readiness.h"
#include "world/transit_craft.h"

namespace {

// Choices 1 to 4 are looked up in the noted codes. Any other number is used as it stands, matches
// no code and leaves the menu open.
constexpr int atvdep_translated = 4;

enum atvdep_code : int32_t {
    atvdep_deploy = 1,
    atvdep_cargo = 2,
    atvdep_close = 3,
    atvdep_extract = 4,
};

int32_t atvdep_memory = 0;
int32_t atvext_memory = 0;
menu_entries atvdep_entries;
menu_entries atvext_entries;

bool atvdep_on_surface(const dynamic* craft)
{
    return craft != nullptr && craft->region != nullptr && craft->region->surface_kind != 0;
}

bool atvdep_player_afloat()
{
    return player_craft != nullptr && player_craft->is_afloat();
}

// The ATVs the player's asset lists.
int atvdep_count()
{
    const AssetClass* const asset = player_asset_class();
    // The cap keeps loops over the ATVs within the slots of their kind, even when the asset lists
    // more.
    return asset != nullptr ? std::min(asset->vehicleClassCount(), craft_per_kind) : 0;
}

// ATV i is out (not stowed) in the region.
bool atvdep_out_in(int i, const region* where)
{
    const craft_slot& atv = craft_slots[craft_first_atv_slot + i];
    return atv.deploy_state != DEPLOY_STOWED && where != nullptr && atv.region == where;
}

bool atvdep_any_out_in(const region* where)
{
    for (int i = 0; i < atvdep_count(); ++i) {
        if (atvdep_out_in(i, where))
            return true;
    }
    return false;
}

// The vehicle record shuttle n carries, or -1 when there is no gamer, n is out of range or the
// shuttle's vehicle field holds no valid index.
int atvdep_carried(int n)
{
    if (gamer == nullptr || n < 0 || n >= craft_records_per_kind)
        return -1;
    const int v = gamer->shuttles[n].vehicle;
    return v >= 0 && v < craft_records_per_kind ? v : -1;
}

// Records count from 0 and names from 1, so v = 0 reads OC-1.
void atvdep_name(std::string& text, int v)
{
    text += "OC-";
    text += std::to_string(v + 1);
}

Menu* atvdep_build(const dynamic* shuttle)
{
    menu_entries& e = atvdep_entries;
    e.start(text_lookup("MENU_ATV_OPTIONS"));
    e.text() += "|-";
    // Without a shuttle, or with one off the surface, the menu keeps only its heading.
    if (atvdep_on_surface(shuttle)) {
        const int v = atvdep_carried(menu_craft_index);
        const bool afloat = atvdep_player_afloat();
        if (v >= 0) {
            // Being afloat withholds setting the ATV down, but its stores stay open.
            if (!afloat) {
                e.text() += '|';
                e.text() += text_lookup("MENU_GEN_DEPLOY");
                e.text() += ' ';
                menu_craft_name(e.text(), "OC", v + 1, atv_class_label(v));
                e.note(atvdep_deploy);
            }
            e.text() += '|';
            atvdep_name(e.text(), v);
            e.text() += ' ';
            e.text() += text_lookup("MENU_GEN_CARGO");
            e.note(atvdep_cargo);
        }
        // A shuttle records one vehicle, so taking one aboard is offered only while it carries
        // none and an ATV is out in its region.
        if (!afloat && v < 0 && atvdep_any_out_in(shuttle->region))
            e.entry(text_lookup("MENU_GEN_EXTRACT"), atvdep_extract, true);
    }
    return e.open(menu_atv_options, &atvdep_memory);
}

Menu* atvdep_act(Menu* menu, dynamic* shuttle, int choice)
{
    const int32_t code = choice >= 1 && choice <= atvdep_translated ? atvdep_entries.code_of(choice) : choice;
    switch (code) {
    case atvdep_deploy:
        if (shuttle != nullptr)
            shuttle->deliver_vehicle();
        return craft_menu_close();
    case atvdep_cargo: return menu_atv_cargo(nullptr, 0);
    case atvdep_close: return craft_menu_close();
    case atvdep_extract: return menu_atv_extract(nullptr, 0);
    default: return menu;
    }
}

Menu* atvext_build()
{
    menu_entries& e = atvext_entries;
    e.start(text_lookup("MENU_GEN_EXTRACT"));
    e.text() += "|-";
    if (atvdep_on_surface(player_craft)) {
        for (int i = 0; i < atvdep_count(); ++i) {
            if (!atvdep_out_in(i, player_craft->region))
                continue;
            e.text() += '|';
            menu_craft_name(e.text(), "OC", i + 1, atv_class_label(i));
            // Noted from 1 so that 0 is no ATV: index 2 is noted as 3, and the handler passes 2 to
            // collect_vehicle.
            e.note(i + 1);
        }
    }
    return e.open(menu_atv_extract, &atvext_memory);
}

}  // namespace

Menu* menu_atv_options(Menu* menu, int choice)
{
    dynamic* const shuttle = craft_menu_slot(craft_first_shuttle_slot, menu_craft_index);
    if (menu == nullptr)
        return atvdep_build(shuttle);
    return atvdep_act(menu, shuttle, choice);
}

Menu* menu_atv_extract(Menu* menu, int choice)
{
    if (menu == nullptr)
        return atvext_build();
    const int32_t code = atvext_entries.code_of(choice);
    dynamic* const shuttle = craft_menu_slot(craft_first_shuttle_slot, menu_craft_index);
    // The count and the shuttle are looked up afresh, since either may have changed while the menu
    // was open.
    if (code < 1 || code > atvdep_count() || shuttle == nullptr)
        return menu;
    shuttle->collect_vehicle(code - 1);
    return craft_menu_close();
}
