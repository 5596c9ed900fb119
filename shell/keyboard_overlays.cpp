#include "shell/keyboard_overlays.h"

#include "menus/popup_menu.h"
#include "render/host_services.h"
#include "ship/comm_messages.h"
#include "shell/comm_prompts.h"
#include "shell/orders_overlay.h"
#include "shell/window_proc.h"

int overlay_state = overlay_none;

namespace {

constexpr const char* message_menu_title = "ENTER MESSAGE. ENTER:SEND ESC:TOGGLE LOG DISPLAY";
constexpr int message_menu_type = 3;
constexpr int message_text_wide = 3;
constexpr int message_text_narrow = 2;

// The message menu: a title and the typed line, narrowed when it grows too wide; typing stops
// when even the narrow line does not fit.
void message_menu_rebuild()
{
    menu_close_all();
    message_line_full = 0;
    Menu* const menu = menu_create(message_menu_type);
    menu_add_item(menu, menu_item_title, message_menu_title);
    // The typed line is shown as typed: its "@", "*" and "~" are no menu marks.
    menu_add_item(menu, menu_item_text, message_line, 0, true)->font = message_text_wide;
    const int widest = screen_width - screen_width / 16;
    menu_layout_vertical(menu, mouse_x, mouse_y, screen_height - 1);
    if (menu->x2 - menu->x1 > widest) {
        menu->items[1].font = message_text_narrow;
        menu_layout_vertical(menu, mouse_x, mouse_y, screen_height - 1);
        if (menu->x2 - menu->x1 > widest)
            message_line_full = 1;
    }
    menu_center(menu, false, false);
    menu_draw(menu);
}

void message_entry_key(int code, int ch)
{
    if (overlay_state == overlay_message_active && code == 0 && ch == 0)
        return;
    overlay_state = overlay_message_active;
    switch (line_edit_key(ch, 0, code)) {
    case line_edit_none:
        message_menu_rebuild();
        break;
    case line_edit_enter:
        // A sent line stays in message_line; nothing else reads it, so the keyboard is freed
        // at once instead of staying with a finished line.
        menu_close_all();
        if (message_line_length > 0)
            overlay_state = overlay_none;
        break;
    case line_edit_escape:
        menu_close_all();
        overlay_state = overlay_none;
        break;
    default:
        break;
    }
}

}  // namespace

bool overlay_key(int code, int ch)
{
    if (open_menus != nullptr && open_menus->takes_keyboard && menu_key(open_menus, code))
        return true;
    if (overlay_state == overlay_none && comm_panel_mode == 0)
        return false;
    overlay_handle_key(code, ch);
    return true;
}

void overlay_handle_key(int code, int ch)
{
    switch (overlay_state) {
    case overlay_message_opening:
        message_line_full = 0;
        line_edit_key(0, 1, 0);
        menu_close_all();
        message_entry_key(code, ch);
        break;
    case overlay_message_active:
        message_entry_key(code, ch);
        break;
    case overlay_orders_build:
        orders_overlay_build();
        break;
    case overlay_orders_menu:
        orders_menu_key(code);
        break;
    case overlay_refusal_menu:
        refusal_menu_key(code);
        break;
    default:
        comm_prompt_key(code);
        break;
    }
}

void keymap_set_overlay(int kind)
{
    // Only the message entry exists; another kind would hold the keyboard in a state that
    // nothing handles.
    overlay_state = kind == 0 ? overlay_message_opening : overlay_none;
}
