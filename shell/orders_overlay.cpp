/*
 * Shows a menu of orders for the player's selected target, or a refusal when that target will not
 * obey, and carries out the key chosen. orders_overlay_build reads the target, draws the matching
 * menu and records it in overlay_state. Cycling to another contact closes the menu and sets the
 * state that asks for a new build, while giving an order closes the overlay. The target is read
 * again at each step, not stored here.
 */
#include "shell/orders_overlay.h"

#include <cstdio>

#include "menus/popup_menu.h"
#include "objects/craft_slots.h"
#include "objects/object_names.h"
#include "objects/radar_selection.h"
#include "render/host_services.h"
#include "shell/flight_key_actions.h"
#include "shell/keyboard_overlays.h"
#include "shell/window_proc.h"

namespace {

constexpr int orders_menu_type = 1;
constexpr int orders_text_size = 136;
// The colour of the orders that need a designated object while there is none.
constexpr int orders_unavailable_colour = 64;

dynamic* orders_target()
{
    const craft_control* const control = craft_control_of(player_craft);
    return control != nullptr ? control->target : nullptr;
}

dynamic* orders_designated()
{
    const craft_control* const control = craft_control_of(player_craft);
    return control != nullptr ? control->target_b : nullptr;
}

// Checked again when an order key arrives, because the target may have died or changed since the
// menu was built.
dynamic* orders_live_target()
{
    dynamic* const target = orders_target();
    return target != nullptr && (target->flags & DYN_FLAG_LIVE) != 0 ? target : nullptr;
}

// Taken raw: an object's name is shown as it is, never read as menu marks.
MenuItem* orders_add_formatted(Menu* menu, int kind, const char* format, const char* name)
{
    // Text beyond 135 characters is cut, since snprintf keeps one place for the terminating zero.
    char text[orders_text_size];
    std::snprintf(text, sizeof text, format, name);
    return menu_add_item(menu, kind, text, 0, true);
}

// The two orders that name the designated object; without one they read "N/A" in their own
// colour.
void orders_add_designated_items(Menu* menu)
{
    // Both lines stay in the menu without a designated object, so the rows do not shift;
    // orders_give ignores their keys in that case.
    const dynamic* const designated = orders_designated();
    const char* const name = designated != nullptr ? object_display_name(designated) : "N/A";
    const char* const formats[] = {" F2 \tDEFEND/ESCORT %s", " F3 \tENGAGE/ATTACK %s"};
    for (const char* format : formats) {
        MenuItem* const item = orders_add_formatted(menu, menu_item_text, format, name);
        if (designated == nullptr)
            item->colour = orders_unavailable_colour;
    }
}

void orders_fill(Menu* menu, const dynamic* target)
{
    orders_add_formatted(menu, menu_item_title, "ORDERS TO %s", object_display_name(target));
    menu_add_item(menu, menu_item_separator, "");
    menu_add_item(menu, menu_item_text, "ESC: \tCANCEL");
    menu_add_item(menu, menu_item_text, " F1 \tDEFEND/ESCORT ME");
    orders_add_designated_items(menu);
    const char* const rest[] = {" F4 \tS.A.D. PROFILE", " F5 \tS.E.A.D. PROFILE", " F6 \tC.A.P. PROFILE",
        " F7 \tHALT", " F8 \tRETURN TO BASE", " F9\tPROCEED TO SUPPLY STATION", " F10\tRESUME WAYPOINTS",
        "< >\tCYCLE TARGETS"};
    for (const char* text : rest)
        menu_add_item(menu, menu_item_text, text);
}

void refusal_fill(Menu* menu, const dynamic* target)
{
    orders_add_formatted(menu, menu_item_title, "CANNOT ISSUE ORDERS TO %s", object_display_name(target));
    menu_add_item(menu, menu_item_separator, "");
    menu_add_item(menu, menu_item_text, "ESC: \tCANCEL");
    menu_add_item(menu, menu_item_text, "< >\tCYCLE TARGETS");
}

void orders_show(Menu* menu)
{
    menu_layout_vertical(menu, mouse_x, mouse_y, screen_height - 1);
    menu_center(menu, false, false);
    menu_draw(menu);
}

void orders_close()
{
    menu_close_all();
    overlay_state = overlay_none;
}

// "," and "." select another contact and rebuild the overlay for it.
bool orders_cycle_key(int code)
{
    if (code != 51 && code != 52)
        return false;
    // The new target is only selected here. The menu is rebuilt later through
    // overlay_orders_build, which also decides afresh between orders and refusal.
    radar_select_target(code == 51 ? 1 : 2);
    menu_close_all();
    overlay_state = overlay_orders_build;
    return true;
}

// Codes 59 to 68 are F1 to F10, in the order of the menu lines. The caller has already made sure
// that t is live.
void orders_give(int code, dynamic* t)
{
    dynamic* const designated = orders_designated();
    switch (code) {
    case 59:
        // The old order target and AI state are cleared before the escort order, so the escort
        // does not start from the previous order.
        t->order_target = nullptr;
        t->ai_state = AI_STATE_DRIFT;
        t->set_target(player_craft);
        t->escort(player_craft);
        break;
    case 60:
        // With nothing designated F2 does nothing here, though orders_menu_key still closes the
        // menu.
        if (designated != nullptr)
            t->escort(designated);
        break;
    case 61:
        if (designated != nullptr)
            t->order_strike(designated);
        break;
    case 62:
        t->order_sad(-1, -1);
        break;
    case 63:
        t->order_sead(-1, -1);
        break;
    case 64:
        t->order_cap(-1, -1);
        break;
    case 65:
        t->hold();
        break;
    case 66:
        t->return_to_base();
        break;
    case 67:
        t->order_supply();
        break;
    case 68:
        t->follow_waypoints();
        break;
    default:
        break;
    }
}

}  // namespace

void orders_overlay_build()
{
    dynamic* const target = orders_target();
    // Covers a missing player control as well, since orders_target returns null for both.
    if (target == nullptr) {
        overlay_state = overlay_none;
        return;
    }
    // The live flag is tested first, so a dead target is never asked whether it accepts orders.
    // The same result picks both menu and state, which have to agree because the two menus handle
    // keys differently.
    const bool obeys = (target->flags & DYN_FLAG_LIVE) != 0 && target->accepts_player_orders();
    menu_close_all();
    Menu* const menu = menu_create(orders_menu_type);
    if (obeys)
        orders_fill(menu, target);
    else
        refusal_fill(menu, target);
    orders_show(menu);
    overlay_state = obeys ? overlay_orders_menu : overlay_refusal_menu;
}

void orders_menu_key(int code)
{
    // A cycling key has to return before orders_close, which would replace the requested rebuild
    // with overlay_none. Code 0 means no key and leaves the menu open.
    if (code == 0 || orders_cycle_key(code))
        return;
    if (code >= 59 && code <= 68) {
        dynamic* const t = orders_live_target();
        if (t != nullptr)
            orders_give(code, t);
        // Set for every function key from F1 to F10, even when the target is gone and no order was
        // given.
        digit_key_taken = 1;
    }
    // Reached by any other key too, so Esc needs no case of its own.
    orders_close();
}

// Unlike the orders menu, this one stays open on unrelated keys.
void refusal_menu_key(int code)
{
    if (code == 1)
        orders_close();
    else
        orders_cycle_key(code);
}
