/*
 * Offers the ways through a surface jump portal and carries out the one picked. portal_menu_open
 * starts with the destination menu, which leads to the local list or to the region menus. Building
 * a list records in codes which portal stands behind an entry, and the later choice is translated
 * back through the same cells, so codes and positions must stay unchanged while the list is open.
 * A jump or a stay ends by closing the chain.
 */
#include "menus/portal_menu.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/text_table.h"
#include "menus/menu_orders.h"
#include "menus/zone_menus.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "world/command_state.h"
#include "world/jump_portals.h"

vec3d local_portal_positions[8] = {};
int local_portal_count = 0;
int32_t local_portal_menu_entries[portal_list_entries] = {};

namespace {

// Closer than this the player stands at a portal, which the lists leave out.
constexpr float portal_standing_range = 200000.0f;
constexpr int portal_label_size = 32;

// One cell per menu, handed by address to the menu builder, so they must outlive the menus.
int32_t portal_memory_destination = 0;
int32_t portal_memory_local = 0;

// Portal menus are built in the middle of the screen and keep the case of their names.
Menu* portal_build_centred(MenuHandler handler, int32_t* memory, const char* text)
{
    Menu* const menu = menu_create(menu_style_standard | menu_style_keeps_case);
    // The text is laid out from the screen's middle first, because the menu has a size to centre
    // only after the layout.
    menu_build_from_text(memory, menu, text, screen_width / 2, screen_height / 2, false);
    menu_center(menu, false, false);
    menu->handler = handler;
    return menu;
}

}  // namespace

int portal_standing_at(const vec3d* positions, int count, const vec3d& where)
{
    int nearest = -1;
    // Starting from the range limit instead of infinity lets one comparison enforce the limit and
    // find the minimum.
    float nearest_distance = portal_standing_range;
    for (int i = 0; i < count; ++i) {
        vec3d offset;
        const float distance = vec3d_length(vec3d_sub(offset, positions[i], where));
        if (distance < nearest_distance) {
            nearest = i;
            nearest_distance = distance;
        }
    }
    return nearest;
}

int portal_player_stands_at(const vec3d* positions, int count)
{
    return player_craft != nullptr ? portal_standing_at(positions, count, player_craft->pos) : -1;
}

Menu* portal_stay()
{
    menu_redraw = 1;
    menu_close_all();
    return nullptr;
}

Menu* portal_transport(const vec3d& position)
{
    if (player_craft != nullptr) {
        const craft_control* const control = craft_control_of(player_craft);
        player_craft->use_transporter(control != nullptr ? control->target : nullptr, position);
    }
    return portal_stay();
}

Menu* portal_list_build(const portal_list& list)
{
    std::string text = list.title;
    std::fill(list.codes, list.codes + portal_list_entries, 0);
    // Cell 0 belongs to the closing entry. With three portals and the player standing at index 1,
    // codes becomes 0, 1, 3, 0 and so on, so entry 3 leads to portal 3 at index 2.
    int used = 1;
    for (int i = 0; i < list.count && used < portal_list_entries; ++i) {
        if (i == list.standing)
            continue;
        char entry[portal_label_size];
        std::snprintf(entry, sizeof entry, "|%s %d", list.label, i + 1);
        text += entry;
        list.codes[used++] = i + 1;
    }
    return portal_build_centred(list.handler, list.memory, text.c_str());
}

int portal_of_entry(const int32_t* codes, int choice)
{
    // The range test keeps choice - 1 inside the nine cells and rules out the closing entry; a 0
    // cell marks an entry the list does not have.
    if (choice < 2 || choice > portal_list_entries || codes[choice - 1] == 0)
        return -1;
    return codes[choice - 1] - 1;
}

void portal_menu_open()
{
    // The destination menu is the only open menu: a chain left open would stay paused under it.
    menu_close_all();
    pending_order = pending_portal_destination;
    menu_portal_destination(nullptr, 0);
}

Menu* menu_portal_destination(Menu* menu, int choice)
{
    if (menu == nullptr)
        return portal_build_centred(menu_portal_destination, &portal_memory_destination, text_lookup("FP_DJP_DESTINATION"));
    switch (choice) {
    case 1: return portal_stay();
    case 2: {
        // A null result means no list opened, so the destination menu stays.
        Menu* const local = menu_local_portals(nullptr, 0);
        return local != nullptr ? local : menu;
    }
    case 3: return menu_select_region(nullptr, 0);
    default: return menu;
    }
}

Menu* local_portals_open()
{
    if (local_portal_count < 2)
        return nullptr;
    return portal_list_build({menu_local_portals, &portal_memory_local, text_lookup("FP_DJP_LOCAL_PORTALS"), "Portal",
                              local_portal_positions, local_portal_count,
                              portal_player_stands_at(local_portal_positions, local_portal_count),
                              local_portal_menu_entries});
}

Menu* menu_local_portals(Menu* menu, int choice)
{
    if (menu == nullptr) {
        // The count is zeroed before the craft test so that no portals of an earlier search remain
        // counted when there is no craft.
        local_portal_count = 0;
        if (player_craft == nullptr)
            return nullptr;
        surface_portal_positions(player_craft->pos.x, player_craft->pos.y, local_portal_count, local_portal_positions);
        return local_portals_open();
    }
    if (choice == 1)
        return portal_stay();
    const int portal = portal_of_entry(local_portal_menu_entries, choice);
    return portal >= 0 ? portal_transport(local_portal_positions[portal]) : menu;
}
