// The hot-button bar: the clickable rows of the in-flight HUD, one table per vehicle kind.
#pragma once

#include <cstdint>

struct dynamic;

// Row kinds.
inline constexpr int hotbar_kind_plain = 0;
inline constexpr int hotbar_kind_end = 3;
inline constexpr int hotbar_kind_mount = 4;
inline constexpr int hotbar_kind_mine_mount = 5;
inline constexpr int hotbar_kind_fighter_lamp = 6;
inline constexpr int hotbar_kind_shuttle_lamp = 7;
inline constexpr int hotbar_kind_vehicle_lamp = 8;
inline constexpr int hotbar_kind_navigation_panel = 10;
inline constexpr int hotbar_kind_target_panel = 11;
inline constexpr int hotbar_kind_video_panel = 12;
inline constexpr int hotbar_kind_probe_lamp = 9;

// Mask bits that name the HUD panel group a row belongs to.
inline constexpr uint32_t hotbar_mask_right_panel = 0x1;
inline constexpr uint32_t hotbar_mask_left_panel = 0x2;

// One row of a table: a rectangle in 640 x 480 layout units, the id of its action, the
// conditions under which it is usable and its tool-tip text (null for none). Tables end with a
// row of kind hotbar_kind_end whose id is 0.
struct hotbar_button {
    int kind;
    int id;
    int x1;
    int y1;
    int x2;
    int height;
    uint32_t mask;
    const char* text;
};

// One-shot requests of the status and command read-outs, set by the bar for the row under the
// pointer and cleared by the read-out that shows them.
inline constexpr int hud_request_cloak = 0;
inline constexpr int hud_request_shield = 1;
inline constexpr int hud_request_turrets = 2;
inline constexpr int hud_request_guns = 3;
inline constexpr int hud_request_engine = 4;
inline constexpr int hud_request_reactor = 5;
inline constexpr int hud_request_command = 6;
inline constexpr int hud_request_count = 7;
extern uint8_t hud_panel_requests[hud_request_count];

// Mouse button bits of this frame and of the previous one (bit 0 the left button).
extern int32_t hotbar_buttons;
extern int32_t hotbar_prev_buttons;
// The pointer of the previous frame.
extern int32_t hotbar_last_mouse_x;
extern int32_t hotbar_last_mouse_y;
// Milliseconds before a tool-tip may show; 0 when due.
inline constexpr int32_t hotbar_tooltip_delay_ms = 500;
extern int32_t hotbar_tooltip_timer;
// The row whose hint the hint line shows next, or null.
extern const hotbar_button* hotbar_hint_row;
// The one-line information text of a hovered button (empty when its first byte is 0), where it
// shows and its colour code (foreground palette index in bits 0-7, background in bits 16-23).
inline constexpr int hotbar_info_text_size = 256;
extern char hotbar_info_text[hotbar_info_text_size];
extern int32_t hotbar_info_x;
extern int32_t hotbar_info_y;
extern uint32_t hotbar_info_colour;

// The player's vehicle as the bar last chose its table: 0 command craft, 1 fighter, 2 shuttle,
// 3 ground vehicle, 4 on foot.
extern int32_t menu_vehicle_kind;
// The craft the craft menus act for, and its index within its group (0-15).
extern dynamic* menu_craft;
extern int32_t menu_craft_index;

// The table of the player's vehicle kind (command craft, fighter, shuttle or ground vehicle, in
// that order of test); null for no player craft or any other kind.
hotbar_button* hotbar_select_table();

// The tactical map's button panel.
hotbar_button* hotbar_main_table();
// The only row of the person on foot: the cheats button.
hotbar_button* hotbar_on_foot_table();

// Looks every tool-tip key of the tables up in the text table; only the first call does.
void hotbar_init_texts();
// Whether every condition of the row's mask holds and the row's kind allows it now.
bool hotbar_row_usable(const hotbar_button& row);
// The first usable row of the table under the point, or null.
const hotbar_button* hotbar_row_at(const hotbar_button* table, int x, int y);
// Serves the bar for this frame: the pointer's row, its tool-tip, the menus' presses and clicks.
void hotbar_update();
