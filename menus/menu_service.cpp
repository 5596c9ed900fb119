/*
 * Runs the menus' work for a frame and answers what lies under the pointer. menus_update copies
 * the pointer into menu_anchor_x, menu_anchor_y and hotbar_buttons, draws the open chain, lets the
 * front menu act on the buttons, then shows and frees the one-frame panel. contact_under_pointer
 * serves as a resumable search that target_cycle_under_pointer loops over. The remaining functions
 * step the strike weapon, test buttons and keep check marks and the priority list.
 */
#include "menus/menu_service.h"

#include "core/fixed_math.h"
#include "draw/camera_view.h"
#include "hud/hud_canvas.h"
#include "menus/hotbar.h"
#include "menus/popup_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/craft_weapons.h"
#include "objects/radar_selection.h"
#include "objects/weapon_guidance.h"
#include "render/host_services.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/recent_objects.h"
#include "world/tacops_state.h"

namespace {

constexpr int service_pointer_reach = 2;
// The command craft's mounts 0-19 and its paired strike device.
constexpr int service_last_strike_mount = 20;

bool service_near(int a, int b)
{
    // Inclusive on both sides: a contact at 100 is hit from 98 to 102.
    return a - service_pointer_reach <= b && b <= a + service_pointer_reach;
}

}  // namespace

UiWindowState menu_pointer()
{
    // Without a host the pointer is reported off the screen with no button down, so callers need
    // no check of their own.
    if (ui_host.window_state == nullptr)
        return {-1, -1, 0, 0, 0, false};
    return ui_host.window_state();
}

void menus_update()
{
    hud_target().flush();
    menu_zoom_back = 0;
    const UiWindowState pointer = menu_pointer();
    // Set before menu_mouse runs, which moves the anchor beside the menu when a choice is made.
    menu_anchor_x = pointer.mouse_x;
    menu_anchor_y = pointer.mouse_y;
    hotbar_buttons = pointer.mouse_buttons;
    if (open_menus != nullptr)
        menu_draw(open_menus);
    if (front_menu != nullptr)
        menu_mouse(front_menu, hotbar_buttons);
    if (one_frame_menu != nullptr) {
        Menu* const panel = one_frame_menu;
        // The global is cleared before the panel is deleted, so it never points to freed memory.
        // The panel is owned here and must come from new.
        one_frame_menu = nullptr;
        menu_draw(panel);
        menu_destroy(panel);
        delete panel;
    }
}

int contact_under_pointer(int after)
{
    const UiWindowState pointer = menu_pointer();
    // The count can be -1, as orders_designate leaves it; the loop then does not run. The upper
    // limit keeps it within the array.
    const int count = contact_count < contact_capacity ? contact_count : contact_capacity;
    for (int i = after < -1 ? 0 : after + 1; i < count; ++i) {
        const contact_record& contact = contact_list[i];
        if (service_near(contact.screen_x, pointer.mouse_x) && service_near(contact.screen_y, pointer.mouse_y))
            return i;
    }
    return -1;
}

bool target_cycle_under_pointer()
{
    if (view_mode == view_mode_tactical_map)
        return false;
    const craft_control* const control = craft_control_of(player_craft);
    const dynamic* const target = control != nullptr ? control->target : nullptr;
    dynamic* candidate = nullptr;
    for (int i = contact_under_pointer(-1); i >= 0; i = contact_under_pointer(i)) {
        dynamic* const object = contact_list[i].object;
        // Stops at the present target, so the contact before it is chosen. With A, B and C under
        // the pointer, C leads to B and B to A; from A there is no earlier candidate, so the walk
        // runs on and wraps to C.
        if (object == target && candidate != nullptr)
            break;
        candidate = object;
    }
    if (candidate == nullptr)
        return false;
    radar_choose(candidate);
    return true;
}

void strike_weapon_step()
{
    tacops_ots_state = 0;
    if (tacops_selected_line >= 0) {
        const int item = hardpoint_item(tacops_selected_line);
        for (int i = tacops_selected_line + 1; i <= service_last_strike_mount; ++i) {
            // Mounts with the same item are passed over, so a step always changes the weapon and
            // not just the mount.
            if (hardpoint_item(i) != item && weapon_slot_is_guided(i)) {
                tacops_selected_line = i;
                return;
            }
        }
    }
    // Wrap to the first guided mount, which may be the one already selected.
    tacops_selected_line = -1;
    for (int i = 0; i <= service_last_strike_mount; ++i) {
        if (weapon_slot_is_guided(i)) {
            tacops_selected_line = i;
            return;
        }
    }
}

bool menu_button_hit(const hotbar_button& row, int x, int y)
{
    // Button boxes are kept in 640 x 480 units: an x1 of 100 becomes 200 on a screen 1280 wide.
    // The edges count as hits.
    const float w = static_cast<float>(screen_width);
    const float h = static_cast<float>(screen_height);
    const int left = fmuldiv(static_cast<float>(row.x1), w, 640.0f);
    const int right = fmuldiv(static_cast<float>(row.x2), w, 640.0f);
    const int top = fmuldiv(static_cast<float>(row.y1), h, 480.0f);
    const int bottom = fmuldiv(static_cast<float>(row.y1 + row.height), h, 480.0f);
    return x >= left && x <= right && y >= top && y <= bottom;
}

void menu_toggle_current_check(Menu* menu)
{
    // Also covers a menu without a current row, where the index would fall outside the items.
    if (menu == nullptr || menu->current < 0 || menu->current >= menu->count)
        return;
    MenuItem& item = menu->items[static_cast<size_t>(menu->current)];
    if (item.has_check())
        item.checked = item.checked != 0 ? 0 : 1;
}

void menu_set_all_checks(Menu* menu, bool value)
{
    if (menu == nullptr)
        return;
    for (int32_t i = 0; i < menu->count; ++i) {
        MenuItem& item = menu->items[static_cast<size_t>(i)];
        if (item.kind == menu_item_text && item.has_check())
            item.checked = value ? 1 : 0;
    }
}

void recent_targets_note(dynamic* object)
{
    // A full list drops the object silently, unlike orders_priority, which opens a menu to replace
    // an entry.
    if (object != nullptr && !priority_targets_has(object) && priority_targets_has_room())
        recent_objects_add(2, object);
}
