/*
 * Turns keys into changes of the tactical map. tacops_enter prepares the state when the map opens,
 * tacops_key acts on one command code at a time, and tacops_held_keys moves the view by the time
 * for which keys are held. They work on shared state: the option flags, the zoom, the cursor and
 * the view angles, from which the camera is built elsewhere. A code the map does not use is handed
 * back to the caller.
 */
#include "computers/tacops_keys.h"

#include <cstdint>
#include <cstring>

#include "computers/tacops_flag_bits.h"
#include "computers/tacops_mouse.h"
#include "core/command_switches.h"
#include "core/diagnostics.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "hud/hud_input.h"
#include "hud/object_markers.h"
#include "menus/popup_menu.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/view_selection.h"
#include "terrain/map_zones.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/menu_selection.h"
#include "world/tacops_state.h"
#include "world/tacops_view.h"

namespace {

// Scan codes of the held keys.
constexpr int scan_left_alt = 0x38;
constexpr int scan_up = 0x48;
constexpr int scan_down = 0x50;
constexpr int scan_left = 0x4B;
constexpr int scan_right = 0x4D;
constexpr int scan_insert = 0x52;
constexpr int scan_delete = 0x53;
constexpr int scan_end = 0x4F;
constexpr int scan_home = 0x47;
constexpr int scan_page_up = 0x49;
constexpr int scan_page_down = 0x51;

// Command codes.
constexpr int code_escape = 1;
constexpr int code_minus = 12;
constexpr int code_equals = 13;
constexpr int code_enter = 28;
constexpr int code_comma = 51;
constexpr int code_period = 52;
constexpr int code_space = 57;
constexpr int code_f1 = 59;
constexpr int code_f9 = 67;
constexpr int code_f10 = 68;
constexpr int code_keypad_left = 75;
constexpr int code_keypad_5 = 76;
constexpr int code_alt_q = 216;
constexpr int code_alt_e = 218;
constexpr int code_alt_s = 231;
constexpr int code_alt_x = 245;
// Space with a modifier adds 100 per step (Shift, Alt, Ctrl); the step picks the zoom level.
constexpr int modifier_step = 100;
// The accepted codes are 157, 257 and so on up to 757.
constexpr int first_modified_space = code_space + modifier_step;
constexpr int last_modified_space = code_space + 7 * modifier_step;
constexpr int most_labels_level = 6;

constexpr float local_zoom_cap = 25600.0f;
constexpr int external_preset = 6;
constexpr float external_scale = 2.0f;

constexpr double key_turn_units = 10.0 * 65536.0;

bool free_camera()
{
    // On the planet and zone maps the held keys neither turn nor zoom the camera.
    return tacops_mode == tacops_space_map || tacops_mode == tacops_local_map;
}

int zoom_rate()
{
    // The result is the change in thousandths per millisecond, negative for closer. The first key
    // found in this order wins when several are held.
    if (hud_key_down(scan_end))
        return -1;
    if (hud_key_down(scan_home))
        return 1;
    if (hud_key_down(scan_page_up))
        return 5;
    if (hud_key_down(scan_page_down))
        return -5;
    return 0;
}

// Adds or takes away step by the pair of keys; the first key wins when both are held.
void turn_by_keys(uint32_t& angle, int more, int less, uint32_t step)
{
    // The angle is unsigned, so passing a full turn in either direction wraps round by itself.
    if (hud_key_down(more))
        angle += step;
    else if (hud_key_down(less))
        angle -= step;
}

void turn_and_zoom(int frame_ms, uint32_t step)
{
    turn_by_keys(view_pitch, scan_down, scan_up, step);
    turn_by_keys(view_yaw, scan_right, scan_left, step);
    turn_by_keys(view_roll, scan_insert, scan_delete, step);
    const int rate = zoom_rate();
    // The change is a share of the present zoom, so it feels alike near and far: a rate of 5 over
    // a 20 ms frame multiplies the zoom by 1.1.
    if (rate != 0)
        tacops_zoom = tacops_zoom * static_cast<float>(1000 + frame_ms * rate) * 0.001f;
    // Above this same value tacops_surface_level would choose the zone map, so the cap keeps held
    // keys from leaving the local level.
    if (tacops_mode == tacops_local_map && tacops_zoom > local_zoom_cap)
        tacops_zoom = local_zoom_cap;
}

// The cursor slides along the screen's axes, by a distance that grows with the zoom.
void pan_by_keys(uint32_t step)
{
    const double d = tacops_zoom * static_cast<double>(step) / 65536.0;
    double across = 0.0;
    double down = 0.0;
    if (hud_key_down(scan_down))
        down += d;
    else if (hud_key_down(scan_up))
        down -= d;
    if (hud_key_down(scan_right))
        across += d;
    else if (hud_key_down(scan_left))
        across -= d;
    for (int i = 0; i < 3; ++i) {
        // Camera rows 0 and 1 are the screen's x and y axes expressed in map axes, so the move
        // follows the picture however the camera is turned. The indexing relies on x, y and z
        // lying in that order in vec3d.
        const double move = across * camera.rotation[0][i] + down * camera.rotation[1][i];
        (&tacops_cursor.x)[i] += move;
    }
}

void function_key()
{
    // From an external view the key leads back to the map; otherwise it leaves the map.
    if (external_view_on != 0) {
        tacops_reset(1);
        viewed_object = nullptr;
        return;
    }
    tacops_exit();
}

void destroy_selected()
{
    // Works just with cheats enabled or a debug log open.
    if ((cheats_enabled == 0 && debug_log == nullptr) || selected_object == nullptr)
        return;
    selected_object->kill(player_craft, false, "ALT-X from TACOPS");
    // Cleared at once so that the map does not go on using an object it has just killed.
    selected_object = nullptr;
}

void scroll_info(int by)
{
    tacops_panel_scroll += by;
}

// The codes the map acts on; -1 for a code it leaves to the flight keys.
int map_command(int code)
{
    switch (code) {
    // These codes do nothing here but count as handled, which keeps them from the flight keys.
    case code_escape:
    case code_keypad_left:
    case code_alt_e:
        return 0;
    case code_minus:
        tacops_zoom_out();
        return 0;
    case code_equals:
        tacops_zoom_in();
        return 0;
    case code_enter:
        tacops_flags ^= tacops_show_objects;
        return 0;
    case code_comma:
    case code_period:
        // The two keys scroll just while the text panel is on; otherwise they stay flight keys.
        if ((tacops_flags & tacops_panel_text) == 0)
            return -1;
        scroll_info(code == code_comma ? -1 : 1);
        return 0;
    case code_space:
        tacops_flags ^= tacops_show_labels;
        return 0;
    case code_f10:
        // Without a selection the key has no effect, yet it is still consumed.
        if (selected_object != nullptr)
            set_external_view(external_preset, external_cycle, external_scale);
        return 0;
    case code_keypad_5:
        tacops_zone_key();
        return 0;
    case code_alt_q:
    case code_alt_s:
        tacops_exit();
        return 0;
    case code_alt_x:
        destroy_selected();
        return 0;
    default:
        break;
    }
    if (code >= code_f1 && code <= code_f9) {
        function_key();
        return 0;
    }
    // The remainder test rejects codes between the steps, such as 158. Code 157 sets level 6, 457
    // sets level 3 and 757 sets level 0.
    if (code >= first_modified_space && code <= last_modified_space && (code - code_space) % modifier_step == 0) {
        map_zoom_level = most_labels_level - ((code - first_modified_space) / modifier_step);
        tacops_flags |= tacops_show_labels;
        return 0;
    }
    return -1;
}

// The box of the player's craft and the live craft the map lists.
void craft_box(vec3d& low, vec3d& high)
{
    // The box starts from the player's own craft, so it has a size even when no other live craft
    // is listed.
    const double r = player_craft->radius;
    const vec3d& p = player_craft->pos;
    low = {p.x - r, p.y - r, p.z - r};
    high = {p.x + r, p.y + r, p.z + r};
    // The list is renewed first, so that the box is not measured from contacts of an earlier
    // moment or another region.
    contacts_rebuild(map_region);
    for (int i = 0; i < contact_count; ++i) {
        const dynamic* const obj = contact_list[i].object;
        if (obj == nullptr || (obj->flags & DYN_FLAG_LIVE) == 0)
            continue;
        vec3d a;
        vec3d b;
        tacops_contact_box(i, a, b);
        tacops_join_box(low, high, a, b);
    }
}

// From the whole-region start view the craft round the player, a few km apart, share one pixel:
// the map opens on the craft as a click on their cluster would, with the start view kept beneath
// it for the minus key, and from twice as far, so that the craft fill the middle of the screen and
// their labels stay clear of the panels round its edges.
void open_on_craft()
{
    if (player_craft == nullptr || player_craft->region != map_region)
        return;
    vec3d low;
    vec3d high;
    craft_box(low, high);
    // Half the extent is added on each side, which doubles the box: 0 to 1000 becomes -500 to
    // 1500.
    const vec3d margin{(high.x - low.x) / 2, (high.y - low.y) / 2, (high.z - low.z) / 2};
    tacops_zoom_to_box({low.x - margin.x, low.y - margin.y, low.z - margin.z},
                       {high.x + margin.x, high.y + margin.y, high.z + margin.z});
}

}  // namespace

void tacops_enter()
{
    tacops_zone_shown = 0;
    tacops_take_buttons();
    crash_camera_state = 0;
    pte_invalidate();
    std::strncpy(tacops_status_text, text_lookup("TACOPS_TACLINK_LOCAL"), tacops_status_size - 1);
    // strncpy leaves no terminator when the text fills the space, so the last byte is set by hand.
    tacops_status_text[tacops_status_size - 1] = '\0';
    tacops_pick_state = tacops_pick_ordinary;
    tacops_exit_request = 0;
    // A region already chosen is kept. With none chosen and no player craft there is nothing to
    // show, and the rest of the setup is skipped.
    if (map_region == nullptr && player_craft != nullptr)
        map_region = player_craft->region;
    if (map_region == nullptr)
        return;
    viewed_object = nullptr;
    tacops_object = nullptr;
    tacops_reset(1);
    // Copied after the reset, so that it takes the cursor the reset left behind.
    tacops_view_center = tacops_cursor;
    // On a surface the map opens on the player's craft, asking for a zoom of four radii: 60 for a
    // radius of 15. A surface region without a player craft keeps the view from the reset.
    if (map_region->surface_kind != 0 && player_craft != nullptr) {
        tacops_object = player_craft;
        tacops_set_zoom(4.0f * player_craft->radius);
    } else if (map_region->surface_kind == 0) {
        open_on_craft();
    }
}

int tacops_key(int code)
{
    // This runs before the code is looked at, even for code 0, so a call without a key still
    // serves the mouse. While a menu is open the map does not poll the mouse and asks for a menu
    // redraw instead.
    if (open_menus == nullptr)
        tacops_mouse_poll();
    else
        menu_redraw = 1;
    // Checked after the poll, so a request raised there takes effect in the same call. The key
    // that came with it is dropped.
    if (tacops_exit_request != 0) {
        tacops_pick_state = tacops_pick_ordinary;
        tacops_exit();
        return 0;
    }
    if (code == 0)
        return 0;
    return map_command(code) < 0 ? code : 0;
}

void tacops_held_keys(int frame_ms)
{
    // Left Alt slows both turning and sliding to a tenth.
    const double units = hud_key_down(scan_left_alt) ? key_turn_units / 10.0 : key_turn_units;
    // The detour through a 64-bit integer makes a long frame wrap: 7000 ms gives 4587520000, past
    // 2^32, and leaves 292552704. Converting such a double straight to 32 bits is undefined.
    const uint32_t step = static_cast<uint32_t>(static_cast<int64_t>(frame_ms * units));
    // Left Shift switches the arrow keys from turning to sliding the cursor, and sliding works on
    // all the map levels.
    if (!hud_key_down(tacops_scan_left_shift)) {
        if (free_camera())
            turn_and_zoom(frame_ms, step);
        return;
    }
    pan_by_keys(step);
}
