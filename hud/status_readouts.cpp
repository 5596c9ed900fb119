// The read-outs beside the status hot buttons of the left column: a gauge per ship system, a grey
// button for a system the vehicle lacks, and for one frame after the pointer asked for it the
// system's power text in a box beside the button.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/asset_manager.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "hud/bar_gauges.h"
#include "hud/hot_button_boxes.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/hud_panels.h"
#include "menus/hotbar.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/weapon_records.h"
#include "ship/gamer.h"
#include "ship/ship_systems.h"
#include "world/anomalies.h"
#include "world/region_names.h"

namespace {

// Fills one row description per left-column button and then draws it, so what a system shows is
// decided apart from how it looks. The draw loop walks the hotbar table, the button's id picks a
// filling function, and the finished row becomes centred text or a gauge, with a box and a label.
// Pending entries in hud_panel_requests are shared state that a row clears as it answers them,
// which is why the text lasts for one draw. Location and turret power are the exceptions that draw
// while the row is being filled. Rows share one text buffer, so a row must be drawn before the
// next is filled.
constexpr int status_on_colour = 10;
constexpr int status_off_colour = 79;
constexpr int status_unset_colour = 71;
constexpr int status_low_colour = 14;
constexpr int status_cloak_idle_colour = 15;
constexpr int status_align_centre = 9;
constexpr int status_align_left = 1;
constexpr int status_item_fuel = 71;
constexpr int status_item_shield_cell = 67;
constexpr int status_item_cloak = 58;
constexpr int status_hull_system = 63;
constexpr int status_full_charge = 30000;
// Heat per gauge percent: a reactor_heat of 200000 / 4000 shows as 50.
constexpr int status_cloak_heat_unit = 4000;
constexpr int status_cloak_ready_ms = 24000;
constexpr int status_cloak_unready_ms = 6000;
constexpr int status_cloak_warning_ms = 10000;
constexpr int status_shield_bright = 25;
constexpr int readouts_text_size = 64;

// The turret arrays with their power consumers.
struct status_turret_array {
    // Used both to test that the array is fitted and to read its health; consumer is the separate
    // index its power is looked up by.
    int system;
    int consumer;
};
constexpr status_turret_array status_turret_arrays[] = {{27, 10}, {61, 11}, {62, 12}};

// What one row shows.
struct status_row {
    const char* label = nullptr;
    bool unavailable = false;
    bool gauge = false;
    // Percentage handed to the gauge as both of its level arguments; it has no effect unless gauge
    // is set and text is null.
    int value = 0;
    int ramp = 1;
    const char* text = nullptr;  // the request's text, centred in the box
    bool boxed = false;          // a read-out drawn by its row shows in the box too
    int text_colour = status_on_colour;
};

// What the rows share during one draw. A row's text may point into the buffer here, so the context
// has to outlive the drawing of that row.
struct status_context {
    dynamic& craft;
    craft_control& control;
    int font;
    char text[readouts_text_size];
};

// Counts as zero when there is no gamer, so the read-outs still draw.
int status_held(int item)
{
    return gamer != nullptr ? gamer->itemCount(item) : 0;
}

int status_system_health(int system)
{
    return gamer != nullptr ? ship_system_health(gamer->systems[system]) : 0;
}

// 100 less the part done; a whole of 0 has nothing to wait for, so the gauge is full.
int status_left_percent(int32_t done, int32_t whole)
{
    // Also keeps the zero away from the division below.
    if (whole == 0)
        return 100;
    // With 250 done of 1000 the gauge shows 75. The clamp holds it at 0 once the part done passes
    // the whole, and at 100 if the part is negative.
    return std::clamp(100 - muldiv(done, 100, whole), 0, 100);
}

// Asking clears the request, so a row must call this once and act on the answer at once. Rows call
// it after their unavailable test, so a system that is lacking leaves its request pending.
bool status_request(int index)
{
    if (hud_panel_requests[index] == 0)
        return false;
    hud_panel_requests[index] = 0;
    return true;
}

// The mean charge of the type's turrets, each 100 less its reload count's share of the reload time.
int status_turret_charge(const dynamic& craft)
{
    const ::objdef* const type = craft.type_record();
    // The last two tests guard the divisors used below, the reload time and the number of turrets.
    if (type == nullptr || craft.turrets == nullptr || type->turret_count <= 0 || type->gun_charge <= 0)
        return 0;
    int sum = 0;
    for (int i = 0; i < type->turret_count; ++i)
        sum += std::max(100 - muldiv(craft.turrets[i].recharge, 100, type->gun_charge), 0);
    return sum / type->turret_count;
}

void status_reactor(status_context& c, status_row& row)
{
    row.label = text_lookup("HUD_NREACTOR");
    const int power = gamer != nullptr ? gamer->reactorPower() : 0;
    row.gauge = true;
    row.value = power;
    if (!status_request(hud_request_reactor))
        return;
    // The gauge level comes from the gamer, while this switch picks the wording and colour; the
    // stored fuel count is shown in both cases.
    if (c.control.reactor_on != 0) {
        std::snprintf(c.text, sizeof c.text, "PWR:%03d%% RLVL:%5d", power, status_held(status_item_fuel));
    } else {
        std::snprintf(c.text, sizeof c.text, "PWR:OFF  RLVL:%5d", status_held(status_item_fuel));
        row.text_colour = status_off_colour;
    }
    row.text = c.text;
}

void status_shield(status_context& c, status_row& row)
{
    row.label = text_lookup("HUD_SHIELD");
    const int32_t maximum = c.craft.shield_max;
    // A craft with no shield has a maximum of 0, and returning here also protects the two
    // divisions by it.
    row.unavailable = maximum == 0;
    if (row.unavailable)
        return;
    row.gauge = true;
    // Charge may stand above the maximum, so the gauge is capped at 100.
    row.value = std::min(muldiv(c.craft.shield, 100, maximum), 100);
    if (!status_request(hud_request_shield))
        return;
    // This is the power set for the shield, not its charge, and it is not capped as the gauge is.
    const int percent = muldiv(c.control.shield_power, 100, maximum);
    if (c.control.is_command_craft != 0)
        std::snprintf(c.text, sizeof c.text, "PWR:%03d%% PLVL:%5d", percent, status_held(status_item_shield_cell));
    else
        std::snprintf(c.text, sizeof c.text, "PWR:%03d%%", percent);
    // The threshold is compared with the raw shield value, not with the percentage: exactly 25
    // still gives the off colour, whatever the maximum.
    const bool bright = c.control.shield_power != 0 && c.craft.shield > status_shield_bright;
    row.text_colour = bright ? status_on_colour : status_off_colour;
    row.text = c.text;
}

void status_armour(status_context& c, status_row& row)
{
    row.label = text_lookup("HUD_ARMOR");
    row.unavailable = c.craft.hull_max == 0;
    if (row.unavailable)
        return;
    row.gauge = true;
    row.value = muldiv(c.craft.hull, 100, c.craft.hull_max);
    row.ramp = 0;
}

// The cloak's time: the stored charges and the running counter, whole seconds; the colons blink
// while the cloak is on.
void status_cloak_timer(status_context& c, status_row& row)
{
    const int charges = status_held(status_item_cloak);
    const int per_charge = c.craft.cloak_ready() ? status_cloak_ready_ms : status_cloak_unready_ms;
    // Two charges with a ready cloak and 5000 ms on the counter make 2 * 24000 + 5000 = 53000 ms.
    // A negative counter can take time off the charges, but the total stops at 0.
    const int ms = std::max(charges * per_charge + c.control.cloak_time_ms, 0);
    const int cloak = c.craft.cloak;
    // Above ten seconds the off colour is steady. At ten seconds or less it gives way, whenever
    // blink_on is 0, to a colour chosen by the cloak's state.
    if (ms > status_cloak_warning_ms || blink_on != 0)
        row.text_colour = status_off_colour;
    else
        row.text_colour = cloak == 0 || cloak == 3 ? status_cloak_idle_colour : status_on_colour;
    const int seconds = ms / 1000;
    // Each colon is replaced by one space, so the text keeps its number of characters in both
    // phases.
    const bool colons_off = hud_blink_phase == 0 && (cloak == 1 || cloak == 2);
    // A total of 3725 seconds prints as 1:02:05.
    const int used = std::snprintf(c.text, sizeof c.text, colons_off ? "%s %d %02d %02d" : "%s %d:%02d:%02d",
        text_lookup("HUD_TIMER"), seconds / 3600, seconds / 60 % 60, seconds % 60);
    // snprintf returns the length it wanted, which can exceed the buffer, or a negative value on
    // failure. Without this test the pointer could pass the end and the remaining size would wrap
    // round.
    if (used >= 0 && used < readouts_text_size)
        std::snprintf(c.text + used, sizeof c.text - static_cast<size_t>(used), " ILVL:%5d", charges);
    row.text = c.text;
}

void status_cloak(status_context& c, status_row& row)
{
    row.label = text_lookup("HUD_CLOAK");
    const bool command_craft = c.control.is_command_craft != 0;
    // A craft that is not a command craft gets a plain label, neither grey nor with a gauge; the
    // grey state is for a command craft without a cloak.
    row.unavailable = command_craft && !c.craft.has_cloak();
    if (!command_craft || row.unavailable)
        return;
    row.gauge = true;
    row.value = c.control.reactor_heat / status_cloak_heat_unit;
    row.ramp = 0;
    if (status_request(hud_request_cloak))
        status_cloak_timer(c, row);
}

void status_drive(status_context& c, status_row& row)
{
    const ::objdef* const type = c.craft.type_record();
    row.label = text_lookup(type != nullptr && type->type == OBJTYPE_CLOSEAIR ? "HUD_ENGINE" : "HUD_HDRIVE");
    row.unavailable = c.control.is_person != 0 || c.control.is_atv != 0;
    if (row.unavailable)
        return;
    row.gauge = true;
    // In transit the gauge falls as the passage goes on; otherwise it rises as jump_recharge runs
    // down. With 15000 ms left of a 60000 ms recharge it shows 75, and a missing type gives a
    // whole of 0 and so a full gauge.
    if (const ::anomaly* const transit = c.craft.anomaly)
        row.value = status_left_percent(transit->elapsed, transit->duration);
    else
        row.value = status_left_percent(c.craft.jump_recharge, type != nullptr ? type->jump_recharge_ms : 0);
    if (!status_request(hud_request_engine))
        return;
    const bool on = c.control.engine_on != 0;
    row.text = text_lookup(on ? "HUD_ENGINEON" : "HUD_ENGINEOFF");
    row.text_colour = on ? status_on_colour : status_off_colour;
}

void status_guns(status_context& c, status_row& row)
{
    row.label = text_lookup("HUD_GUNS");
    row.unavailable = !c.craft.has_gun();
    if (row.unavailable)
        return;
    const bool armed = c.control.weapons_armed != 0;
    // The gauge needs both armed weapons and a level above 0, but a request is answered in either
    // case.
    row.gauge = armed && c.control.iod_level != 0;
    // Against a full charge of 30000, a weapon_charge of 15000 shows 50.
    row.value = muldiv(c.control.weapon_charge, 100, status_full_charge);
    if (!status_request(hud_request_guns))
        return;
    std::snprintf(c.text, sizeof c.text, "PWR:%d%%", c.control.iod_level * 10);
    // Being disarmed outranks the level: the unset colour appears only with weapons armed and the
    // level at 0.
    if (!armed)
        row.text_colour = status_off_colour;
    else
        row.text_colour = c.control.iod_level == 0 ? status_unset_colour : status_on_colour;
    row.text = c.text;
}

// The turret arrays' power level and each fitted array's share of it, coloured by how much of
// it reaches the turrets.
void status_turret_power_line(const status_context& c, const hotbar_button& button, const hot_button_place& place)
{
    const AssetClass* const asset = player_asset_class();
    if (asset == nullptr)
        return;
    const bool any = std::any_of(std::begin(status_turret_arrays), std::end(status_turret_arrays),
        [asset](const status_turret_array& a) { return asset->hasSystem(a.system); });
    // Without a fitted array no text is drawn, though the caller still asks for the box.
    if (!any)
        return;
    // The same three conditions switch on the turret gauge in status_turrets, so a change to one
    // belongs in both.
    const bool lit = c.control.pta_level != 0 && c.control.turret_auto != 0 && c.control.weapons_armed != 0;
    const int colour = lit ? status_on_colour : status_off_colour;
    hud_canvas& canvas = hud_target();
    const bool small_font = c.font == 2;
    char text[16];
    std::snprintf(text, sizeof text, "PWR:%d%%", c.control.pta_level * 10);
    int x = hud_w(static_cast<float>(button.x2 + 5));
    canvas.textPalette(text, x, place.label_y, status_align_left, c.font, static_cast<uint32_t>(colour), false);
    // Font 2 advances by fixed steps, 45 units here and 16 per number, while other fonts advance
    // by the measured text. From here on x is a canvas position, not a layout unit.
    x += small_font ? hud_w(45) : canvas.textWidth(c.font, text);
    for (const status_turret_array& array : status_turret_arrays) {
        if (!asset->hasSystem(array.system))
            continue;
        const int power = gamer != nullptr ? gamer->powerFor(array.consumer) : 0;
        // Power 4 at health 80 gives 4 * 80 / 5 = 64; five units of power at full health make 100.
        const int share = power * status_system_health(array.system) / 5;
        int number_colour = colour;
        // From 75 up the number keeps the colour of the line, from 25 to 74 it takes the low
        // colour, and below 25 the off colour.
        if (share < 75)
            number_colour = share < 25 ? status_off_colour : status_low_colour;
        std::snprintf(text, sizeof text, " %03d ", share);
        canvas.textPalette(text, x, place.label_y, status_align_left, c.font, static_cast<uint32_t>(number_colour), false);
        x += small_font ? hud_w(16) : canvas.textWidth(c.font, text);
    }
}

// Takes the button and its place because the answer to the request is several pieces of text in
// different colours, which a single row.text cannot hold.
void status_turrets(status_context& c, status_row& row, const hotbar_button& button, const hot_button_place& place)
{
    row.label = text_lookup("HUD_TURRETS");
    row.unavailable = c.craft.turrets == nullptr;
    if (row.unavailable)
        return;
    row.gauge = c.control.weapons_armed != 0 && c.control.pta_level != 0 && c.control.turret_auto != 0;
    row.value = status_turret_charge(c.craft);
    if (!status_request(hud_request_turrets))
        return;
    // Draws straight to the canvas and leaves row.text null, so boxed has to ask for the box.
    status_turret_power_line(c, button, place);
    row.boxed = true;
}

// Writes the region's name to the right of the button at half its height, on every draw and
// without a request.
void status_location(const status_context& c, const hotbar_button& button)
{
    const char* const name = c.craft.region != nullptr ? c.craft.region->name : nullptr;
    hud_target().textPalette(region_display_name(name), hud_w(static_cast<float>(button.x2 + 3)),
        hud_h(static_cast<float>(button.y1 + button.height / 2)), status_align_left, c.font,
        static_cast<uint32_t>(hud_colour()), false);
}

// Fills the row's read-out by its id; false for an id without one.
bool status_row_of(status_context& c, const hotbar_button& button, const hot_button_place& place, status_row& row)
{
    // Filling a row can clear a request and draw text, so this must run once per button in a draw.
    const bool command_craft = c.control.is_command_craft != 0;
    switch (button.id) {
    case 39: status_reactor(c, row); return true;
    case 40:
        row.label = text_lookup("HUD_SREACTOR");
        row.gauge = true;
        row.value = c.control.solar_input;
        return true;
    case 41: status_shield(c, row); return true;
    case 42: status_armour(c, row); return true;
    case 43:
        row.label = "HULL";
        // Other craft keep the label without a gauge, although the health is still read.
        row.gauge = command_craft;
        row.value = status_system_health(status_hull_system);
        row.ramp = 0;
        return true;
    case 103: status_cloak(c, row); return true;
    case 44: status_drive(c, row); return true;
    case 45: status_guns(c, row); return true;
    case 46: status_turrets(c, row, button, place); return true;
    // Missiles and mines show just whether the system is fitted: a label, grey when it is lacking.
    case 154:
        row.label = text_lookup("HUD_MISSILES");
        row.unavailable = !c.craft.has_missile_system();
        return true;
    case 155:
        row.label = text_lookup("HUD_MINES");
        row.unavailable = !c.craft.has_mine_system();
        return true;
    case 157:
        row.label = text_lookup("HUD_LOCATION");
        status_location(c, button);
        return true;
    default: return false;
    }
}

void status_button_draw(status_context& c, const hotbar_button& button)
{
    const hot_button_place place = hot_button_place_of(button, true);
    status_row row;
    // An id without a read-out draws nothing at all, not even its box.
    if (!status_row_of(c, button, place, row))
        return;
    const int gauge_x = hud_w(static_cast<float>(button.x2 + 3));
    // Requested text takes the place of the gauge, since both start in the same space beside the
    // button.
    if (row.text != nullptr) {
        // The text is centred on x2 + 63, the middle of the box that runs from x2 + 3 to x2 + 123.
        hud_target().textPalette(row.text, hud_w(static_cast<float>(button.x2 + 63)), place.label_y,
            status_align_centre, c.font, static_cast<uint32_t>(row.text_colour), false);
    } else if (row.gauge) {
        // The bar stays one unit inside the button: for y1 = 100 and a height of 14 it spans 113
        // to 101, lower edge first.
        hud_bar_gauge(gauge_x, hud_h(static_cast<float>(button.y1 + button.height - 1)), gauge_x + hud_w(32),
            hud_h(static_cast<float>(button.y1 + 1)), row.value, row.value, row.ramp, false, true, nullptr, true);
    }
    hot_button_box(button.x1, button.y1, button.x2, button.height, row.unavailable);
    if (row.boxed || row.text != nullptr) {
        // Bridges the three-unit gap between the button and the box.
        hot_button_connector(button.x2, button.x2 + 3, place.mid_y);
        hot_button_box(button.x2 + 3, button.y1, button.x2 + 123, button.height, false);
    }
    hot_button_label(place, row.label, row.unavailable);
}

}  // namespace

void status_readouts_draw()
{
    craft_control* const control = craft_control_of(player_craft);
    hotbar_button* button = hotbar_select_table();
    // The control is tested first, so player_craft is not dereferenced when it has none.
    if (control == nullptr || button == nullptr || player_craft->naval_view_active())
        return;
    status_context c{*player_craft, *control, hot_button_readout_font(), {}};
    // The table carries no count; an entry of the end kind closes it, and each table needs one for
    // this loop to stop.
    for (; button->kind != hotbar_kind_end; ++button) {
        if ((button->mask & hotbar_mask_left_panel) != 0)
            status_button_draw(c, *button);
    }
}
