/*
 * Draws the tactical map's 2-D layer once per frame, on top of a map that is already there.
 * tacops_draw_overlay drives it: it advances the strike countdown, then draws the status column,
 * craft boxes, command panel, right-hand buttons, object panel and hover list in that order, so
 * later pieces cover earlier ones. Positions are written for a 640 by 480 layout and scaled to the
 * real screen as they are drawn. The state comes from the shared tacops_ globals, the player's
 * craft control and the gamer record; the strike timer and state are what this code itself writes
 * back.
 */
#include "computers/tacops_overlay.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "computers/tacops_mouse.h"
#include "computers/tacops_object_panel.h"
#include "computers/tacops_panel.h"
#include "core/asset_manager.h"
#include "core/command_switches.h"
#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/palette.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/hud_input.h"
#include "menus/hotbar.h"
#include "menus/popup_menu.h"
#include "mission/save_file_globals.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "ship/comm_messages.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "sound/frame_sound.h"
#include "terrain/pte_place_texts.h"
#include "world/clock_texts.h"
#include "world/collision.h"
#include "world/command_state.h"
#include "world/launch_readiness.h"
#include "world/region_load.h"
#include "world/region_names.h"
#include "world/tacops_state.h"
#include "world/tacops_view.h"

namespace {

constexpr int overlay_ready_expiry = 4000;
constexpr int overlay_status_x = 8;
constexpr int overlay_status_first_y = 456;
constexpr int overlay_status_step = 12;
constexpr int overlay_status_lines = 7;
constexpr int overlay_align_right = 5;
constexpr int overlay_align_centre = 9;
constexpr int overlay_highlight = 15;
constexpr int overlay_text_size = 128;
// The clock text is split by position: the first 10 characters are the date, index 10 is a
// separator and the time starts at index 11. A change to the format of format_game_clock has to be
// matched here.
constexpr int overlay_date_size = 10;
constexpr int overlay_time_from = 11;
constexpr int overlay_comm_bottom = 12;
constexpr int overlay_target_list_mode = 3;
constexpr uint8_t overlay_right_panel_bit = 0x1;
constexpr uint32_t overlay_outline = 0xFF00FF00u;
constexpr uint32_t overlay_grey_outline = 0xFF606060u;
constexpr uint32_t overlay_button_fill_alpha = 0xB4000000u;
constexpr uint32_t overlay_box_alpha = 0xC0000000u;
constexpr int overlay_button_fill = 20;
constexpr int overlay_button_font = 2;

// Scales a layout x to the screen: on a 1280 pixel wide screen, 572 becomes 1144.
int overlay_x(int x)
{
    return fmuldiv(static_cast<float>(x), static_cast<float>(screen_width), 640.0f);
}

int overlay_y(int y)
{
    return fmuldiv(static_cast<float>(y), static_cast<float>(screen_height), 480.0f);
}

// The palette entry's own top byte is masked off first, so the OR leaves exactly the alpha passed
// in.
uint32_t overlay_with_alpha(uint32_t alpha, int colour)
{
    return alpha | (base_palette_argb(colour) & 0xFFFFFFu);
}

bool overlay_on_surface()
{
    return map_region != nullptr && map_region->surface_kind != 0;
}

// The planet and zone maps show the planet within these bounds (the planet map at half scale).
bool overlay_on_planet(double x, double y)
{
    // The comparisons are strict, so a point exactly on the edge counts as off the planet. Just x
    // is halved for the planet map; overlay_clock_text doubles x again for the same reason.
    const double half = tacops_planet_half();
    const double half_x = tacops_mode == tacops_planet_map ? half / 2 : half;
    return -half_x < x && x < half_x && -half < y && y < half;
}

craft_control* overlay_player_control()
{
    return craft_control_of(player_craft);
}

// Adds to text already in out, which must be terminated. The format has to take an int and then a
// string, in that order. The test on used keeps the unsigned subtraction from wrapping round to a
// huge size.
void overlay_append(char* out, size_t size, const char* format, int value, const char* word)
{
    const size_t used = std::strlen(out);
    if (used < size)
        std::snprintf(out + used, size - used, format, value, word);
}

// Draws one right-aligned line, ending 8 layout units from the right edge. An empty text leaves
// its slot blank; the lines above do not move down to fill it.
void overlay_status_line(int line, const char* text, int colour)
{
    if (text[0] == '\0')
        return;
    const int y = overlay_y(overlay_status_first_y - overlay_status_step * line);
    hud_target().textPalette(text, screen_width - overlay_x(overlay_status_x), y, overlay_align_right, 0,
                             static_cast<uint32_t>(colour), false);
}

// In space this is just the region's display name, and a null map_region is passed on as a null
// name. On a surface the planet map stops at the region name, while the closer maps add the site,
// zone and scene found at tacops_cursor.
void overlay_location_line(char* out, size_t size)
{
    if (!overlay_on_surface()) {
        std::snprintf(out, size, "LOCATION:%s", region_display_name(map_region != nullptr ? map_region->name : nullptr));
        return;
    }
    std::snprintf(out, size, "LOCATION:%s", region_name(map_region));
    if (tacops_mode == tacops_planet_map)
        return;
    // Site and zone are copied into local buffers before the next lookup, so the final line holds
    // even if those lookups reuse one buffer.
    char site[overlay_text_size];
    std::snprintf(site, sizeof site, "%s", pte_site_text_at(tacops_cursor, '-'));
    char zone[overlay_text_size];
    std::snprintf(zone, sizeof zone, "%s", pte_mzone_name_at(tacops_cursor));
    const size_t used = std::strlen(out);
    std::snprintf(out + used, size - used, "/%s/%s/%s", site, zone, pte_scene_name_at(tacops_cursor));
}

// Writes the game clock and, on a surface, appends the local time at the view centre in brackets.
// The planet map keeps x at half scale, so it is doubled before the local time is worked out;
// otherwise the time would belong to another longitude.
void overlay_clock_text(char* out, size_t size)
{
    format_game_clock(out, size);
    if (!overlay_on_surface())
        return;
    const double x = tacops_mode == tacops_planet_map ? tacops_view_center.x * 2.0 : tacops_view_center.x;
    char local[overlay_text_size];
    pte_local_time_text(map_region, local, sizeof local, x, tacops_view_center.y);
    const size_t used = std::strlen(out);
    std::snprintf(out + used, size - used, "( %s )", local);
}

// Fills the column from the bottom: pointer, location, time, date, status text, tracked object and
// the SUL mark. One line buffer is reused, which works because each text is drawn before the next
// is written.
void overlay_draw_status_column()
{
    const int text_colour = hud_colour();
    char line[overlay_text_size];
    tacops_pointer_line(line, sizeof line);
    overlay_status_line(0, line, text_colour);
    overlay_location_line(line, sizeof line);
    overlay_status_line(1, line, text_colour);
    char clock[overlay_text_size];
    overlay_clock_text(clock, sizeof clock);
    // The time has to be drawn before the cut at index 10 below. With the cut made first, strlen
    // would give 10, this test would fail and the time line would vanish. The length test also
    // keeps the offset pointer inside the text.
    if (std::strlen(clock) > overlay_time_from)
        overlay_status_line(2, clock + overlay_time_from, text_colour);
    clock[overlay_date_size] = '\0';
    overlay_status_line(3, clock, text_colour);
    overlay_status_line(4, tacops_status_text, text_colour);
    if (tacops_object != nullptr) {
        std::snprintf(line, sizeof line, "%s:%s", text_lookup("TACOPS_TRACKING"), object_display_name(tacops_object));
        overlay_status_line(5, line, overlay_highlight);
    }
    const craft_control* const control = overlay_player_control();
    // SUL appears just in frames where blink_on is 0, so it flashes as that value changes.
    if (control != nullptr && control->target_display_mode == overlay_target_list_mode && blink_on == 0)
        overlay_status_line(overlay_status_lines - 1, "SUL", overlay_highlight);
}

// Slots count from 1: 1 to 16 are fighters, 17 to 32 shuttles and the rest vehicles, so slot 20
// reads shuttles[3]. The slot must be at least 1 and gamer must not be null; tacops_draw_overlay
// tests gamer before the boxes are drawn.
int16_t overlay_craft_state(int slot)
{
    if (slot <= 16)
        return gamer->fighters[slot - 1].state;
    if (slot <= 32)
        return gamer->shuttles[slot - 17].state;
    return gamer->vehicles[slot - 33].state;
}

// The HUD's colour for a craft slot's status.
int overlay_craft_colour(int slot)
{
    switch (overlay_craft_state(slot)) {
    case 3:
    case 9: return 79;
    // A craft whose state is CRAFT_READY still has to pass craft_ready_by_slot; one that fails
    // gets colour 96 instead of 10.
    case CRAFT_READY: return craft_ready_by_slot(slot) ? 10 : 96;
    case CRAFT_READYING: return 95;
    case 8: return 111;
    case 10: return 15;
    case 13: return 8;
    default: return 4;
    }
}

// States 0 and 1 decide the colour alone. In other states the colour depends on whether the
// probe's object is heading for something; a goal that is the object itself counts as no goal, and
// so does a missing object.
int overlay_probe_colour(const probe_slot& probe)
{
    if (probe.state == 0)
        return 4;
    if (probe.state == 1)
        return 10;
    dynamic* const object = probe.object;
    if (object != nullptr) {
        const dynamic* const goal = object->get_goal();
        if (goal != nullptr && goal != object)
            return 14;
    }
    return 15;
}

// Boxes run leftwards from x 572, 8 units wide with a gap of 2. Index 0 is labelled 1 and spans
// 572 to 580; index 9 is labelled 10 and starts at 482.
void overlay_box(int k, int row_y, int colour)
{
    const int x = 572 - 10 * k;
    hud_canvas& canvas = hud_target();
    canvas.fillRect(overlay_x(x), overlay_y(row_y), overlay_x(x + 8), overlay_y(row_y + 8),
                    overlay_with_alpha(overlay_box_alpha, colour), true);
    // Room for any int, sign included.
    char number[12];
    std::snprintf(number, sizeof number, "%d", k + 1);
    canvas.textPalette(number, overlay_x(x + 4) + 1, overlay_y(row_y + 4) + 1, overlay_align_centre, 2, 0, false);
}

// Each bit of hud_options switches one row of boxes. The probe row always has ten; the craft rows
// take their length from the player's asset class and are empty when there is none.
void overlay_draw_craft_boxes(const craft_control& control)
{
    const AssetClass* const asset = player_asset_class();
    if ((control.hud_options & 0x8) != 0) {
        for (int k = 0; k < 10; ++k)
            overlay_box(k, 370, overlay_probe_colour(control.probe_slots[k]));
    }
    struct overlay_group {
        uint8_t bit;
        int y;
        int count;
        int first_slot;
    };
    const overlay_group groups[] = {
        {0x4, 356, asset != nullptr ? asset->vehicleClassCount() : 0, 33},
        {0x2, 342, asset != nullptr ? asset->shuttleClassCount() : 0, 17},
        {0x1, 328, asset != nullptr ? asset->fighterClassCount() : 0, 1},
    };
    for (const overlay_group& g : groups) {
        if ((control.hud_options & g.bit) == 0)
            continue;
        // The limit of 16 keeps a row inside its own slot range. Without it, a shuttle count of 18
        // would run on to slots 33 and 34 and show vehicles.
        for (int k = 0; k < g.count && k < 16; ++k)
            overlay_box(k, g.y, overlay_craft_colour(g.first_slot + k));
    }
}

struct overlay_right_row {
    int id;
    const char* key;
};
// Maps a hotbar id to its text key. A hotbar row whose id is not listed here is not drawn by
// overlay_draw_right_buttons, even if its mask has the right-panel bit, so a new button needs an
// entry.
const overlay_right_row overlay_right_buttons[] = {
    {174, "TACOPS_CHEATS"},   {156, "TACOPS_OPTIONS"},  {153, "TACOPS_ZOOM"},    {152, "TACOPS_PRIORITY"},
    {151, "TACOPS_FLEET"},    {51, "TACOPS_COMMAND"},   {35, "TACOPS_FIGHTERS"}, {36, "TACOPS_SHUTTLES"},
    {37, "TACOPS_VEHICLES"},  {38, "TACOPS_PROBES"},
};

const char* overlay_right_key(int id)
{
    for (const overlay_right_row& b : overlay_right_buttons) {
        if (b.id == id)
            return b.key;
    }
    return nullptr;
}

bool overlay_command_craft_in_play()
{
    return craft_slots != nullptr && craft_slots[0].is_deployed();
}

// A right-panel button's outline colour; 0 when the button is not drawn.
uint32_t overlay_right_outline(int id)
{
    const AssetClass* const asset = player_asset_class();
    switch (id) {
    case 174: return cheats_enabled != 0 ? overlay_outline : 0;
    case 51:
    case 38: return overlay_command_craft_in_play() ? overlay_outline : 0;
    case 35:
    case 36:
    case 37: {
        // Without the command craft in play these three buttons disappear. With it, an asset class
        // that lists none of that craft type still gets the button, but outlined in grey.
        if (!overlay_command_craft_in_play())
            return 0;
        int listed = 0;
        if (asset != nullptr)
            listed = id == 35 ? asset->fighterClassCount() : id == 36 ? asset->shuttleClassCount() : asset->vehicleClassCount();
        return listed != 0 ? overlay_outline : overlay_grey_outline;
    }
    default: return overlay_outline;
    }
}

// The translucent fill goes on after the outline and is blended over its inner side. The label is
// centred by averaging the edges in layout units before scaling.
void overlay_draw_right_button(const hotbar_button& row, uint32_t outline, const char* key)
{
    const int x1 = overlay_x(row.x1);
    const int x2 = overlay_x(row.x2);
    const int y1 = overlay_y(row.y1);
    const int y2 = overlay_y(row.y1 + row.height);
    hud_canvas& canvas = hud_target();
    hud_pen pen;
    pen.argb = outline;
    canvas.line(pen, x1, y1, x2, y1);
    canvas.line(pen, x2, y1, x2, y2);
    canvas.line(pen, x2, y2, x1, y2);
    canvas.line(pen, x1, y2, x1, y1);
    canvas.fillRect(x1, y1, x2, y2, overlay_with_alpha(overlay_button_fill_alpha, overlay_button_fill), true);
    canvas.textPalette(text_lookup(key), overlay_x((row.x1 + row.x2) / 2), overlay_y((2 * row.y1 + row.height) / 2) + 1,
                       overlay_align_centre, overlay_button_font, 10, false);
}

// Walks the hotbar table up to its hotbar_kind_end row, which therefore must be present.
void overlay_draw_right_buttons()
{
    for (const hotbar_button* row = hotbar_main_table(); row->kind != hotbar_kind_end; ++row) {
        const char* const key = overlay_right_key(row->id);
        if ((row->mask & hotbar_mask_right_panel) == 0 || key == nullptr)
            continue;
        const uint32_t outline = overlay_right_outline(row->id);
        if (outline != 0)
            overlay_draw_right_button(*row, outline, key);
    }
}

// True while either map button is held. The overlay then skips hotbar_update and the hover list,
// so a drag on the map does not also work the buttons.
bool overlay_mouse_on_map()
{
    return tacops_left_down != 0 || tacops_right_down != 0;
}

// The list waits until nothing else has the pointer: no open menu, no held button, pan, rotation
// or target pick, and the pointer outside the panel.
bool overlay_hover_list_due()
{
    return open_menus == nullptr && !hud_key_down(0x2A) && !overlay_mouse_on_map() && tacops_pan_drag == 0 &&
           tacops_rotate_drag == 0 && tacops_pick_state == tacops_pick_ordinary && !tacops_pointer_in_panel();
}

}  // namespace

void tacops_strike_countdown(int frame_ms_now)
{
    // The timer may overshoot: 30 left and a frame of 33 leaves -3. It is set back to 0 when the
    // strike becomes ready.
    if (tacops_ots_timer > 0)
        tacops_ots_timer -= frame_ms_now;
    // If time runs out while the player is still aiming, state 1 is kept and the change waits for
    // a later frame. Moving to state 2 makes this test return from then on, which is why the sound
    // is queued once.
    if (tacops_ots_timer > 0 || tacops_ots_state != 1 || tacops_pick_state == tacops_pick_strike)
        return;
    tacops_ots_state = 2;
    tacops_ots_timer = 0;
    queue_sound("DVV5.WAV", overlay_ready_expiry);
}

bool tacops_right_panel_shown()
{
    const craft_control* const control = overlay_player_control();
    if (control == nullptr)
        return true;
    return ((control->hud_mode_b | hud_alert_bits) & overlay_right_panel_bit) != 0;
}

// Needs room for at least the terminator, as out is emptied before any test. The debug prefix,
// when present, stays at the front and the position is appended to it.
void tacops_pointer_line(char* out, size_t size)
{
    out[0] = '\0';
    const vec3d& pointer = tacops_view_center;
    if (!overlay_on_surface() || !overlay_on_planet(pointer.x, pointer.y))
        return;
    if (debug_log != nullptr && debug_level > 2) {
        const double ground = surface_height_at(map_region, pointer, vec3d{pointer.x, pointer.y, pointer.z - 1.0}, nullptr);
        std::snprintf(out, size, "H %f,Z %f,", ground, -eye_position.z);
    }
    if (tacops_zone_shown != 0 && tacops_mode != tacops_planet_map) {
        const size_t used = std::strlen(out);
        // Zone coordinates swap the axes: the printed X grows with world y, and the printed Y
        // grows as world x falls.
        std::snprintf(out + used, size - used, "MZ X: %.0f m,Y: %.0f m", pointer.y - tacops_zone_origin[0],
                      tacops_zone_origin[1] - pointer.x);
        return;
    }
    // Whole thousands, cut towards zero. An x of -12345 gives 12 and prints as 00000012 with the
    // HUD_L_SOUTH text; a value of 0 takes the else branches below.
    const int north = static_cast<int>(std::trunc(-pointer.x * 0.001));
    const int east = static_cast<int>(std::trunc(pointer.y * 0.001));
    if (north > 0)
        overlay_append(out, size, "%08d %s ", north, text_lookup("HUD_L_SOUTH"));
    else
        overlay_append(out, size, "%08d %s ", -north, text_lookup("HUD_L_NORTH"));
    if (east > 0)
        overlay_append(out, size, "%08d %s ", east, text_lookup("HUD_L_EAST"));
    else
        overlay_append(out, size, "%08d %s ", -east, text_lookup("HUD_L_WEST"));
}

void tacops_draw_overlay(int frame_ms_now)
{
    clip_rect_full_screen();
    if (overlay_on_surface() && (tacops_mode == tacops_zone_map || tacops_mode == tacops_local_map))
        palette_update_daylight();
    comm_messages_update(0, 0, screen_width - 1, overlay_y(overlay_comm_bottom));
    tacops_strike_countdown(frame_ms_now);
    // Read once, so the column, the boxes and the buttons agree within a frame.
    const bool right_panel = tacops_right_panel_shown();
    if (right_panel)
        overlay_draw_status_column();
    const craft_control* const control = overlay_player_control();
    if (right_panel && gamer != nullptr && control != nullptr && tacops_active_commander())
        overlay_draw_craft_boxes(*control);
    if (!overlay_mouse_on_map() && tacops_pick_state == tacops_pick_ordinary)
        hotbar_update();
    // The countdown, messages and status column above also run without a region; everything below
    // is skipped when there is none.
    if (map_region == nullptr)
        return;
    tacops_draw_panel();
    if (right_panel)
        overlay_draw_right_buttons();
    tacops_draw_object_panel();
    // Drawn last so that the list lies over the panels.
    if (overlay_hover_list_due())
        tacops_draw_hover_list();
}
