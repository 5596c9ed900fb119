/*
 * Draws a centred row of status lamps for the player's craft and moves some hot buttons onto them.
 * lamp_row_draw first collects the lamps that apply, since their number decides where the row
 * starts, then draws them from left to right. Blinking comes from the shared blink flags read in
 * each frame, not from state kept here. The distress, target and autopilot tests are also callable
 * on their own, so other displays can blink in step.
 */
#include "hud/hot_button_lamps.h"

#include <cstdint>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "draw/bitmap_cache.h"
#include "hud/hud_canvas.h"
#include "hud/hud_helpers.h"
#include "hud/hud_panels.h"
#include "menus/hotbar.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "world/relations.h"

namespace {

constexpr uint32_t lamp_green = 0xFF3FFF3F;
constexpr uint32_t lamp_yellow = 0xFFFFFF00;
constexpr uint32_t lamp_blue = 0xFF3F3FFF;
constexpr uint32_t lamp_lit = 0xFFFFFF3F;
constexpr int lamp_width = 28;
constexpr int lamp_top = 326;
constexpr int lamp_bottom = 338;
constexpr int lamp_icon_sheet = 1;
constexpr int lamp_blend_mode = 3;
constexpr int32_t lamp_type_flies = 0x20;
constexpr int lamp_max = 7;

struct lamp_cell {
    int u0;
    int u1;
    int v0;
    int v1;
    int button;  // the hot button the lamp stands in for, 0 for none
};

// Indexed by lamp kind, so the order must match the numbers that lamps_of_player passes to add.
constexpr lamp_cell lamp_cells[lamp_max] = {
    {160, 192, 72, 84, 0},
    {128, 160, 72, 84, 0},
    {32, 64, 104, 116, 47},
    {224, 256, 72, 84, 0},
    {192, 224, 72, 84, 0},
    {64, 96, 104, 116, 48},
    {96, 128, 104, 116, 50},
};

struct lamp {
    int kind;
    uint32_t argb;
};

struct lamp_list {
    lamp lamps[lamp_max];
    int count = 0;

    // Has no bounds check: the array holds one lamp of each kind, and lamps_of_player adds a kind
    // at most once.
    void add(int kind, uint32_t argb) { lamps[count++] = {kind, argb}; }
};

bool lamp_live(const dynamic* object)
{
    return object != nullptr && (object->flags & DYN_FLAG_LIVE) != 0;
}

uint32_t lamp_condition_colour()
{
    // In one blink phase the lamp is green whatever the condition, so a yellow or blue condition
    // alternates with green and a green one looks steady.
    if (hud_blink_phase == 0 || gamer == nullptr)
        return lamp_green;
    switch (gamer->condition) {
    case condition_green: return lamp_green;
    case condition_yellow: return lamp_yellow;
    default: return lamp_blue;
    }
}

uint32_t lamp_lit_or_blue(bool lit)
{
    return lit ? lamp_lit : lamp_blue;
}

void lamps_of_player(lamp_list& list, const dynamic& craft, const craft_control& control)
{
    const bool command_craft = control.is_command_craft != 0;
    if (command_craft) {
        list.add(1, lamp_green);
        list.add(0, lamp_condition_colour());
    }
    if (craft.primary_weapon_ready())
        list.add(2, craft.emd() && blink_on == 0 ? lamp_lit : lamp_blue);
    list.add(3, lamp_lit_or_blue(lamp_distress()));
    list.add(4, lamp_lit_or_blue(lamp_friendly_target()));
    if (command_craft || control.is_shuttle != 0)
        list.add(5, lamp_lit_or_blue(craft.towing != nullptr));
    const ::objdef* const type = craft.type_record();
    if (type != nullptr && (type->flags & lamp_type_flies) != 0) {
        // Bit 1 of autopilot only selects the colour. Bit 0 and the blink phase, tested by
        // lamp_autopilot, decide whether that colour or blue is shown.
        const uint32_t engaged = (control.autopilot & 2) != 0 ? lamp_lit : lamp_green;
        list.add(6, lamp_autopilot() ? engaged : lamp_blue);
    }
}

// Puts the lamp's hot button over the lamp so that a click on the lamp works as the button.
void lamp_button_place(int id, int x)
{
    hotbar_button* button = hotbar_select_table();
    if (button == nullptr)
        return;
    // An entry with id 0 ends the table. The new place is written into the shared table and stays
    // there after the lamp is no longer drawn.
    for (; button->id != 0; ++button) {
        if (button->id == id) {
            // The button spans 325 to 338, one layout unit more than the lamp at the top and on
            // the left.
            button->y1 = 325;
            button->height = 13;
            button->x1 = x - 1;
            button->x2 = x + lamp_width;
            return;
        }
    }
}

void lamp_draw(const lamp& shown, int x)
{
    const lamp_cell& cell = lamp_cells[shown.kind];
    if (cell.button != 0)
        lamp_button_place(cell.button, x);
    hud_target().bitmap(static_cast<float>(hud_h(lamp_top)), static_cast<float>(hud_h(lamp_bottom)),
        static_cast<float>(hud_w(static_cast<float>(x))), static_cast<float>(hud_w(static_cast<float>(x + lamp_width)) - 1),
        icon_bitmap(lamp_icon_sheet), static_cast<float>(cell.v0), static_cast<float>(cell.v1),
        static_cast<float>(cell.u0), static_cast<float>(cell.u1), lamp_blend_mode, shown.argb);
}

}  // namespace

bool lamp_distress()
{
    if (player_craft == nullptr)
        return false;
    const craft_control* const control = craft_control_of(player_craft);
    const dynamic* const target = control != nullptr ? control->target : nullptr;
    const bool own = player_craft->derelict != 0;
    const bool other = lamp_live(target) && (target->derelict & 1) != 0;
    // Both in distress give a steady light. Otherwise the two cases use opposite blink phases, so
    // the player's own distress can be told from the target's when both are compared with another
    // blinking lamp.
    if (own && other)
        return true;
    if (own)
        return blink_on == 0;
    return other && blink_on != 0;
}

bool lamp_friendly_target()
{
    const craft_control* const control = craft_control_of(player_craft);
    return blink_on == 0 && control != nullptr && control->target != nullptr &&
           is_friendly(player_craft, control->target);
}

bool lamp_autopilot()
{
    const craft_control* const control = craft_control_of(player_craft);
    return control != nullptr && (control->autopilot & 1) != 0 && hud_blink_phase != 0;
}

int lamp_first_x(int count)
{
    const int half = count / 2 * lamp_width;
    // Centres the row on 320: 7 lamps start at 306 - 84 = 222 and end at 418, while 4 start at 320
    // - 56 = 264 and end at 376. An odd row begins half a lamp further left, hence 306.
    return count % 2 != 0 ? 306 - half : 320 - half;
}

void lamp_row_draw()
{
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    lamp_list list;
    lamps_of_player(list, *player_craft, *control);
    int x = lamp_first_x(list.count);
    for (int i = 0; i < list.count; ++i, x += lamp_width)
        lamp_draw(list.lamps[i], x);
}
