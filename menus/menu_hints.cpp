/*
 * Draws at most one kind of hint per call, picked in a fixed order from shared state. Pending
 * information text wins and ends the call; otherwise hotbar_hint_row decides between contact
 * labels and its own text. The request that was looked at is cleared, so a hint lasts only as long
 * as it is set again before each call.
 */
#include "menus/menu_hints.h"

#include "core/frame_clock.h"
#include "hud/hud_canvas.h"
#include "menus/hotbar.h"
#include "menus/menu_service.h"
#include "menus/popup_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "world/contact_list.h"

namespace {

constexpr int hints_font = 2;
// Right and bottom edges at the point, or left and bottom edges, over a background box.
constexpr int hints_align_right = 0x106;
constexpr int hints_align_left = 0x102;
constexpr uint32_t hints_black_on_white = 0xF0000;
constexpr int hints_line_step = 12;

void hints_text(const char* text, int x, int y, int align, uint32_t colours)
{
    hud_target().textPalette(text, x, y, align, hints_font, colours, false);
}

// The labels of the contacts under the pointer, growing upwards; false when there is none.
bool hints_contact_labels()
{
    const craft_control* const control = craft_control_of(player_craft);
    const dynamic* const tracked = control != nullptr ? control->target : nullptr;
    bool listed = false;
    int dy = 0;
    // Each call resumes after the index it is given, so -1 starts the walk and a returned -1 ends
    // it.
    for (int i = contact_under_pointer(-1); i >= 0; i = contact_under_pointer(i)) {
        const contact_record& contact = contact_list[i];
        if (contact.object == nullptr)
            continue;
        // The marker is right-aligned at the point where the label starts, so it sits just left of
        // it without shifting it.
        if (contact.object == tracked && blink_on == 0)
            hints_text(">", menu_anchor_x, menu_anchor_y + dy, hints_align_right, hints_black_on_white);
        hints_text(contact.object->label_text(false), menu_anchor_x, menu_anchor_y + dy, hints_align_left,
            static_cast<uint32_t>(contact.colour) << 16);
        // Contacts at one spot would overprint: the second label goes 12 pixels above the anchor,
        // the third 24.
        dy -= hints_line_step;
        listed = true;
    }
    return listed;
}

}  // namespace

void menu_hint_draw()
{
    hud_canvas& canvas = hud_target();
    if (hotbar_info_text[0] != '\0') {
        canvas.flush();
        hints_text(hotbar_info_text, hotbar_info_x, hotbar_info_y, hints_align_right, hotbar_info_colour);
        hotbar_info_text[0] = '\0';
        canvas.flush();
        return;
    }
    const hotbar_button* const row = hotbar_hint_row;
    if (row == nullptr)
        return;
    bool listed = false;
    if (row->kind == hotbar_kind_navigation_panel || row->kind == hotbar_kind_target_panel) {
        canvas.flush();
        listed = hints_contact_labels();
        canvas.flush();
    }
    if (!listed && hotbar_tooltip_timer == 0 && row->text != nullptr) {
        canvas.flush();
        // In the right half the text ends at the pointer instead of starting there, which keeps it
        // from running off the right edge.
        const int align = menu_anchor_x > screen_width / 2 ? hints_align_right : hints_align_left;
        hints_text(row->text, menu_anchor_x, menu_anchor_y, align, hints_black_on_white);
        canvas.flush();
    }
    hotbar_hint_row = nullptr;
}
