// The profile save screen: the running game goes into a slot of the current profile under a
// label the player types.
#include <cstring>
#include <string>

#include "core/config_mgr.h"
#include "core/text_table.h"
#include "frontend/profile_rows.h"
#include "frontend/profile_slot_list.h"
#include "frontend/screen_dispatch.h"
#include "frontend/screen_dispatch_pages.h"
#include "frontend/ui_dropdown.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "frontend/ui_text_entry.h"
#include "ship/gamer.h"
#include "ship/profile_slots.h"
#include "ship/screens.h"

namespace {

constexpr int dialog_layer = 4;
// Must equal the layer profile_rows.cpp registers its slot rows on, or the slots would keep
// reacting under the dialog.
constexpr int save_slot_layer = 3;
// Offsets from the panel's top left corner.
constexpr int entry_below = 80;
constexpr int buttons_below = 130;
constexpr int entry_right = 200;
constexpr int cancel_right = 320;
constexpr int save_ok = 1;
constexpr int save_cancel = -1;
constexpr const char* label_mask = "XXXXXXXXXXXXXXXXXXXXXXXXX";
constexpr int label_length = 25;

// The slot buttons do not react while the dialog is up.
ui_hotspot* slots_aside = nullptr;

// The label typed and the game time, as the slot's label.
std::string slot_label(const char* typed)
{
    // The text is built in a local buffer and returned as a string, so nothing points into the
    // buffer afterwards.
    char label[64];
    quick_save_name(label, sizeof label, typed);
    return label;
}

// Runs the dialog to its end inside the slot's click. Answers 1 after OK and 0 otherwise, which
// click_slot passes on.
int save_dialog(int slot)
{
    ui_bitmap panel = {0, 0, -1, 0};
    ui_bitmap saved = {0, 0, -1, 0};
    ui_bitmap ok = {0, 0, -1, 0};
    ui_bitmap cancel = {0, 0, -1, 0};
    ui_bitmap_load("ros-sa.bmp", &panel);
    ui_bitmap_load("srb01.bmp", &ok);
    ui_bitmap_load("srb11.bmp", &cancel);
    // Centres the panel on (512, 384): a panel 200 high starts at y 284.
    const int y = 384 - panel.height / 2;
    const int x = 512 - panel.width / 2;
    // The screen under the panel has to be grabbed before the panel is drawn, to be put back after
    // the answer.
    ui_subscreen_grab(&saved, y, x, panel.height, panel.width);
    profile_screen.selected_slot = slot;
    profile_slot_highlight(slot, true);
    ui_blit(panel, y, x, 0);
    // The list is detached, not cleared, so the same hotspots can be hooked in again when the
    // dialog ends.
    slots_aside = ui_hotspot_layers[save_slot_layer];
    ui_hotspot_layers[save_slot_layer] = nullptr;
    ui_hotspots_reset(dialog_layer, 0);

    char typed[label_length + 1] = {};
    // An unused slot starts with an empty entry, a used one with its present label. At most 25
    // characters are copied into 26 zeroed bytes, so a label of 32 is cut to 25 and still ends in
    // NUL.
    if (std::strcmp(profile_screen.slots[slot].label, text_lookup("ROSTER_NEWPROFILE")) != 0)
        std::strncpy(typed, profile_screen.slots[slot].label, label_length);
    set_text_color(ui_value_colour);
    // The entry carries the same command as the OK button, so either one confirms. The text is
    // read back from typed.
    ui_text_entry_add(y + entry_below, x + entry_right, label_mask, typed, dialog_layer, save_ok, nullptr);
    ui_button(&ok, y + buttons_below, x + entry_right, dialog_layer, save_ok, nullptr);
    ui_button(&cancel, y + buttons_below, x + cancel_right, dialog_layer, save_cancel, nullptr);
    const int answer = ui_wait_command();
    ui_blit(saved, y, x, 0);

    int result = 0;
    if (answer == save_ok) {
        profile_slot_save(slot, slot_label(typed).c_str());
        result = 1;
    }
    ui_hotspots_reset(dialog_layer, 0);
    // Clears whatever the layer holds by now before the old list replaces it, as overwriting the
    // pointer would lose those hotspots.
    ui_hotspot_clear(&ui_hotspot_layers[save_slot_layer]);
    ui_hotspot_layers[save_slot_layer] = slots_aside;
    slots_aside = nullptr;
    profile_draw_exit_button();
    // Freed after the dialog layer is reset, because its buttons were made from these local
    // bitmaps.
    for (ui_bitmap* bitmap : {&panel, &saved, &ok, &cancel})
        ui_bitmap_free(bitmap);
    return result;
}

}  // namespace

void profile_save_screen()
{
    ui_play_sound("fe10.wav");
    // Keeps the former lock state, which is put back on leaving.
    const uint8_t locked = ui_lock_screen_menu(1);
    profile_page_open("srs1.bmp");
    profile_save_dialog = save_dialog;
    // The mode has to be set before any row is drawn: it decides whether slots are offered and
    // whether an unclickable row shows its text.
    profile_screen.mode = profile_mode_save;
    profile_screen.selected_slot = -1;
    const int profile = config_mgr.getPlayerProfile();
    profile_screen.selected_profile = profile;
    // Offers every slot, so unused and unreadable ones can be written to as well.
    profile_slot_states(true, profile);
    profile_slots_draw();
    profile_draw_exit_button();
    // The configured profile may lie outside the rows, and profile_row_draw does not check its
    // index.
    if (gamer != nullptr && profile >= 0 && profile < profile_count)
        profile_row_draw(profile, row_empty, gamer->name);

    // The answer is not looked at: a finished save and the exit button both lead back to the
    // flight screen.
    ui_wait_command();

    profile_save_dialog = nullptr;
    profile_page_close();
    ui_lock_screen_menu(locked);
    active_screen = screen_flight;
    *front_end_links.frame_exit_code = 2;
}
