// The LOGISTIX repair panel: what a system's repair needs and has at hand, the repairs the crews
// can be ordered to do, their progress and crews, the upgrade levels, and the quote of an
// immediate repair at a base.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "computers/craft_systems.h"
#include "computers/logistix.h"
#include "computers/logistix_craft.h"
#include "computers/logistix_repair.h"
#include "computers/page_frame.h"
#include "computers/screen_frame.h"
#include "core/asset_manager.h"
#include "core/game_clock_text.h"
#include "core/item_defs.h"
#include "core/text_table.h"
#include "frontend/popup_lists.h"
#include "frontend/ui_hotspots.h"
#include "ship/gamer.h"
#include "ship/ship_systems.h"
#include "ship/upgrade_selection.h"

namespace {

// Screen positions and ARGB colours of the panel. Labels start at the left, and numbers are
// right-aligned at needed_right and panel_held_right, so both columns stay in line whatever their
// digits.
constexpr int panel_top = 475;
constexpr int panel_left = 555;
constexpr int panel_label_x = 561;
constexpr int needed_right = 910;
constexpr int panel_held_right = 953;
constexpr int panel_centre = 754;
constexpr uint32_t panel_grey = 0xFFAAAAAA;
constexpr uint32_t panel_green = 0xFF55FF55;
constexpr uint32_t panel_red = 0xFFAA0000;
// change_crew sets these two: 4 while at least one crew is on the job, 5 once the last has been
// taken off.
constexpr int status_under_repair = 4;
constexpr int status_suspended = 5;

// The values are the first index into repair_action_bitmaps, so they must keep the order of that
// table.
enum RepairAction { replace_row = 0, materials_row = 1, upgrade_row = 2, buy_row = 3, repair_now_row = 4 };
// Stored in the system's repair_mode. These are not the modes of logistix_repair_now, where 2
// means materials and 3 a new unit, so the two sets must not be mixed.
enum RepairOrder { order_materials = 1, order_replace = 2, order_upgrade = 3 };

// The unlit replace button stands for the height of every row's button, and the layout sums below
// rely on that.
int button_height()
{
    return repair_action_bitmaps[0][0].height;
}

// Null without a gamer, so a caller that has checked the result may also use gamer freely.
ship_system* panel_system(int id)
{
    return gamer != nullptr ? gamer->systemRecord(id) : nullptr;
}

const SystemDef* panel_definition(int id)
{
    const ship_system* const system = panel_system(id);
    return system != nullptr ? system_def_of(system->kind) : nullptr;
}

// Keeps a count from the definition within 0 to system_component_max, so that loops over the
// component arrays stay in bounds.
int panel_components(const SystemDef& definition)
{
    return std::clamp<int>(definition.component_count, 0, system_component_max);
}

// At a base the market's stock counts as being at hand, elsewhere what gamer itself holds. The
// caller must already know that gamer is not null.
int panel_at_hand(int item)
{
    return logistix_at_base != 0 ? gamer->marketStock(item) : gamer->itemCount(item);
}

// An index outside the item table, or a table that is not loaded, gives an empty name instead of a
// bad read.
const char* panel_item_name(int item)
{
    return item >= 0 && item < item_def_count && item_defs != nullptr ? item_defs[item].name : "";
}

void draw_number_right(int y, int x, const char* format, long value, uint32_t colour)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    set_text_color(colour);
    ui_text_right(y, x, text);
}

// One colour from amount_colour covers the name and both numbers. The numbers are padded to three
// digits, so 7 shows as 007.
void draw_amount_line(int y, int item, int needed)
{
    const int held = panel_at_hand(item);
    const uint32_t colour = amount_colour(needed, held);
    set_text_color(colour);
    ui_text_left(y, panel_label_x, panel_item_name(item));
    draw_number_right(y, needed_right, "%03ld", needed, colour);
    draw_number_right(y, panel_held_right, "%03ld", held, colour);
}

// Only a lit button gets a hotspot. An unlit one is just drawn, which is why callers can pass 0
// and nullptr for it.
void action_button(int row, bool lit, int y, int command, ui_callback callback)
{
    ui_bitmap& bitmap = repair_action_bitmaps[row][lit ? 1 : 0];
    if (lit)
        ui_button(&bitmap, y, panel_left, 4, command, callback);
    else
        ui_blit(bitmap, y, panel_left, 1);
}

// The entry the page shows and whether the player can work on it.
bool entry_selectable()
{
    return system_selectable(selected_craft_kind, selected_craft_index);
}

// Applies only while craftType is 0; for other craft types the entry is not reported here,
// whatever its state.
bool entry_out_of_service()
{
    return gamer->craftType == 0 && !craft_operational(selected_craft_kind, selected_craft_index);
}

void draw_not_operational(int y, const char* key)
{
    char line[96];
    std::snprintf(line, sizeof line, "%s %s", craft_entry_name(selected_craft_kind, selected_craft_index), text_lookup(key));
    set_text_color(panel_red);
    ui_text_centre(y, panel_centre, line);
}

// Callback of the replace and materials buttons, whose command is the RepairOrder to store.
int order_repair(const ui_hotspot* spot)
{
    const int id = selected_system_id();
    ship_system* const system = panel_system(id);
    if (system == nullptr)
        return 0;
    system->repair_mode = static_cast<int16_t>(spot->command);
    // A system already under repair just has its mode changed and is not started again. One with
    // status 0 is not started either, though its mode is stored and the status page still opens.
    if (system->status != 0 && system->status != status_under_repair)
        gamer->startRepair(id, logistix_at_base != 0);
    logistix_repair_status(id, false);
    draw_condition_line(700, 790);
    return 0;
}

int show_upgrades(const ui_hotspot*)
{
    logistix_upgrade_list(selected_system_id());
    return 0;
}

// The arrow's command is the page number. Flag 0x10 asks logistix_repair_options to clear just the
// materials area instead of the whole panel.
int page_materials(const ui_hotspot* spot)
{
    materials_page = spot->command;
    logistix_repair_options(selected_system_id(), 0x10 | materials_page);
    return 0;
}

// Passing materials_page without 0x10 rebuilds the whole panel on the page of materials that was
// last shown.
int back_to_options(const ui_hotspot*)
{
    logistix_repair_options(selected_system_id(), materials_page);
    return 0;
}

// The materials of the page shown, from y on, one row of 20 each; the y below them.
int draw_materials(const ship_system& system, const SystemDef& definition, int y)
{
    const int count = panel_components(definition);
    // Component 0 is the replacement unit and materials start at index 1, so a count of one means
    // there are none to list.
    if (count == 1) {
        set_text_color(panel_grey);
        ui_text_left(y, panel_label_x, text_lookup("LOGISTIX_REPAIRSTAT11"));
        return y + 20;
    }
    const MaterialsShown shown = materials_shown(count, materials_page);
    // components and component_damage run in parallel: the damage entry at i is the amount needed
    // of the component at i. The last index is included.
    for (int i = shown.first; i <= shown.last; ++i, y += 20)
        draw_amount_line(y, definition.components[i], system.component_damage[i]);
    if (shown.paged) {
        // An arrow is lit when it leads to the other page. Both arrows are hotspots even when
        // unlit; pressing the unlit one draws the same page again.
        ui_button(&arrow_bitmaps[0][materials_page == 1 ? 1 : 0], 553, 976, 4, 0, page_materials);
        ui_button(&arrow_bitmaps[1][materials_page == 0 ? 1 : 0], 579, 976, 4, 1, page_materials);
    }
    return y;
}

// startRepair receives neither the level nor the mode, so both are stored before it is called.
// Unlike order_repair, this starts the job whatever the system's status, and passes false even at
// a base.
void fit_upgrade(int level)
{
    const int id = selected_system_id();
    ship_system* const system = panel_system(id);
    if (system == nullptr)
        return;
    upgrade_selection = static_cast<uint8_t>(level);
    system->repair_mode = order_upgrade;
    gamer->startRepair(id, false);
    logistix_repair_status(id, false);
    logistix_redraw_system_row(true);
}

int choose_upgrade(const ui_hotspot* spot)
{
    fit_upgrade(spot->command);
    return 0;
}

// Callback of the two crew arrows, with +1 or -1 as command. At a base it moves repair crews,
// elsewhere engineers, and the counts must come from the same group as the move.
int change_crew(const ui_hotspot* spot)
{
    const int id = selected_system_id();
    ship_system* const system = panel_system(id);
    if (system == nullptr)
        return 0;
    const bool base = logistix_at_base != 0;
    const int on_job = base ? gamer->countRepairCrew(id) : gamer->countEngineersOnJob(id);
    const int free = base ? gamer->countIdleRepairCrew() : gamer->countIdleEngineers();
    const int delta = spot->command;
    // The arrows stay clickable when unlit, so this test is what stops taking a crew from an empty
    // job or adding one when nobody is idle.
    if ((delta < 0 && on_job == 0) || (delta > 0 && free == 0))
        return 0;
    if (base)
        gamer->addRepairCrewToJob(id, delta);
    else
        gamer->addEngineersToJob(id, delta);
    // Each accepted change stamps the assignment time anew, so the first value on the status page
    // is the time of the last crew change.
    ship_system_set_assignment_time(*system, static_cast<int32_t>(gamer->getClock()));
    // The crews are counted again after the move and the status follows that count. With one crew
    // on the job and a delta of -1 the count is 0, and the job becomes suspended.
    const int crews = base ? gamer->countRepairCrew(id) : gamer->countEngineersOnJob(id);
    system->status = crews > 0 ? status_under_repair : status_suspended;
    logistix_repair_status(id, true);
    logistix_redraw_system_row(true);
    return 0;
}

// The colour is found by comparing the shown words, ignoring case, with two other entries of the
// text table. Rewording any of the entries involved can therefore change the colour to the
// default.
uint32_t state_text_colour(const char* text)
{
    if (strcasecmp(text, text_lookup("LOGISTIX_REPAIRSTAT8")) == 0)
        return panel_grey;
    if (strcasecmp(text, text_lookup("LOGISTIX_REPAIRSTAT9")) == 0)
        return 0xFF55FFFF;
    return 0xFFFFD2B9;
}

// Any status other than the two repair states reads as unscheduled.
const char* repair_state_text(const ship_system& system)
{
    if (system.status == status_under_repair)
        return text_lookup("PAPI_SCHEDULED");
    return text_lookup(system.status == status_suspended ? "PAPI_SUSPENDED" : "PAPI_UNSCHEDULED");
}

// Percentage of the way from the health at the start to the target. Starting at 40 with a target
// of 90 and a health of 60 gives 20 * 100 / 50 = 40; fractions are dropped.
int repair_progress(const ship_system& system)
{
    if (system.status != status_under_repair)
        return 0;
    // Besides reporting a job with nothing to gain as done, this keeps the divisor below from
    // being zero or negative.
    if (system.repair_start_health >= system.repair_target)
        return 100;
    return (system.health - system.repair_start_health) * 100 / (system.repair_target - system.repair_start_health);
}

// A time of 0 means that there is none, and shows as dashes.
std::string minute_text(uint32_t minute)
{
    return minute != 0 ? format_game_datetime(minute) : "-----";
}

// Draws seven values 22 apart, in the order of the seven labels that logistix_repair_status
// writes. Adding or moving a row here needs the same change in the labels and in the height that a
// refresh clears.
void draw_status_values(int id, const ship_system& system, int y)
{
    const bool base = logistix_at_base != 0;
    const int on_job = base ? gamer->countRepairCrew(id) : gamer->countEngineersOnJob(id);
    const int free = base ? gamer->countIdleRepairCrew() : gamer->countIdleEngineers();
    set_text_color(panel_green);
    ui_text_right(y, panel_held_right, minute_text(static_cast<uint32_t>(system.assignment_time)).c_str());
    y += 22;
    // The end time is asked for only while work is going on; otherwise the 0 becomes dashes in
    // minute_text.
    const uint32_t end = system.status == status_under_repair ? gamer->repairEndTime(id) : 0;
    ui_text_right(y, panel_held_right, minute_text(end).c_str());
    y += 22;
    draw_number_right(y, panel_held_right, "%ld%%", system.health, panel_green);
    y += 22;
    draw_number_right(y, panel_held_right, "%ld%%", repair_progress(system), panel_green);
    y += 22;
    draw_number_right(y, panel_held_right, "%ld", on_job, panel_green);
    // The first arrow adds a crew and lights when one is idle; the second removes one and lights
    // when one is on the job.
    ui_button(&arrow_bitmaps[0][free > 0 ? 1 : 0], y - (base ? 5 : 2), 956, 4, 1, change_crew);
    ui_button(&arrow_bitmaps[1][on_job > 0 ? 1 : 0], y + 22 + (base ? 2 : 0), 956, 4, -1, change_crew);
    y += 22;
    draw_number_right(y, panel_held_right, "%ld", free, panel_green);
    y += 22;
    const char* const state = repair_state_text(system);
    set_text_color(state_text_colour(state));
    ui_text_right(y, panel_held_right, state);
}

// The command is the mode of logistix_repair_now. Its result is not needed here, since the quote
// is drawn again from the system's present state whether or not the repair took place.
int repair_now(const ui_hotspot* spot)
{
    const int id = selected_system_id();
    logistix_redraw_system_row(false);
    logistix_repair_now(id, spot->command);
    logistix_redraw_system_row(true);
    logistix_repair_quote(id);
    return 0;
}

void draw_price(int y, const char* key, int64_t price, bool unaffordable)
{
    set_text_color(panel_grey);
    ui_text_left(y, panel_left, text_lookup(key));
    draw_number_right(y, panel_held_right, "%ld", static_cast<long>(price), unaffordable ? panel_red : panel_green);
}

// Funds equal to the price are enough, and a base that supplies free makes no price too high.
bool unaffordable(bool free, int64_t price)
{
    return !free && static_cast<uint64_t>(gamer->finances) < static_cast<uint64_t>(price);
}

// The replacement unit's line of the quote; the y below it.
int quote_unit(const SystemDef& definition, bool free, int y)
{
    const int h = button_height();
    const int unit = unit_item(definition.components[0]);
    const int64_t half_hours = definition.repair_time;
    // With no stock, or a code that names no item, the button stays unlit and one line of
    // explanation replaces time and price.
    if (gamer->marketStock(unit) <= 0 || unit == 0) {
        action_button(buy_row, false, y, 0, nullptr);
        set_text_color(panel_red);
        ui_text_left(y + h + 3, panel_left, text_lookup("LOGISTIX_REPAIRSTAT14"));
        return y + h + 3 + 20;
    }
    // Work costs 500 for each half hour on top of the market price. A repair_time of 5 adds 2500.
    const int64_t price = gamer->marketPrice(unit) + 500 * half_hours;
    const bool short_of_funds = unaffordable(free, price);
    action_button(buy_row, !short_of_funds, y, 3, repair_now);
    y += h + 3;
    set_text_color(panel_grey);
    ui_text_left(y, panel_left, text_lookup("LOGISTIX_REPAIRSTAT12"));
    char time[24];
    // Turns half hours into a decimal: 5 gives 5 / 2 = 2 and 25 % 10 = 5, so "2.5 HRS"; 4 gives
    // "2.0 HRS".
    std::snprintf(time, sizeof time, "%d.%d HRS", static_cast<int>(half_hours / 2), static_cast<int>(half_hours * 5 % 10));
    set_text_color(panel_green);
    ui_text_right(y, panel_held_right, time);
    if (!free) {
        y += 20;
        draw_price(y, "LOGISTIX_REPAIRSTAT13", price, short_of_funds);
    }
    return y + 20;
}

void quote_materials(const ship_system& system, bool free, int y)
{
    const int h = button_height();
    const MaterialsQuote quote = materials_quote(system);
    // Refused only when the market can give nothing at all. With part of the materials in stock
    // the quote goes on, and its result shows the health that can be reached.
    if (quote.available == 0 && quote.missing > 0) {
        action_button(repair_now_row, false, y, 0, nullptr);
        set_text_color(panel_red);
        ui_text_centre(y + h + 3, panel_centre, text_lookup("LOGISTIX_REPAIRSTAT16"));
        return;
    }
    const bool short_of_funds = unaffordable(free, quote.cost);
    action_button(repair_now_row, !short_of_funds, y, 2, repair_now);
    y += h + 3;
    char line[96];
    std::snprintf(line, sizeof line, "%s %d%% TIME:", text_lookup("LOGISTIX_REPAIRSTAT17"), quote.result);
    set_text_color(panel_grey);
    ui_text_left(y, panel_left, line);
    std::snprintf(line, sizeof line, "%ld.%ld HRS", static_cast<long>(quote.time / 100), static_cast<long>(quote.time % 100));
    set_text_color(panel_green);
    ui_text_right(y, panel_held_right, line);
    if (free)
        return;
    std::snprintf(line, sizeof line, "%s %d%% %s", text_lookup("LOGISTIX_REPAIRSTAT17"), quote.result,
        text_lookup("LOGISTIX_REPAIRSTAT18"));
    set_text_color(panel_grey);
    ui_text_left(y + 20, panel_left, line);
    draw_number_right(y + 20, panel_held_right, "%ld", static_cast<long>(quote.cost), short_of_funds ? panel_red : panel_green);
}

}  // namespace

// Hotspots and panel are cleared before the checks, so an early return leaves no old button that
// could still be pressed.
void logistix_repair_quote(int system_id)
{
    const ship_system* const system = panel_system(system_id);
    const SystemDef* const definition = panel_definition(system_id);
    ui_hotspots_reset(4, 0);
    logistix_clear_repair_panel();
    if (system == nullptr || definition == nullptr || panel_components(*definition) == 0)
        return;
    if (entry_out_of_service()) {
        draw_not_operational(panel_top, "LOGISTIX_CRAFTNOTONBOARD");
        return;
    }
    // A system at full health has nothing to quote, so the ordinary options take the panel
    // instead.
    if (system->health >= 100) {
        logistix_repair_options(system_id, materials_page);
        return;
    }
    const bool free = base_supplies_free();
    // A free quote omits two price lines of 20 each. Starting 40 lower makes a quote with both
    // parts end at the same height either way.
    int y = free ? panel_top + 40 : panel_top;
    const int unit = definition->components[0];
    // The unit is quoted only if the system has a replaceable one and component 0 needs it.
    if (unit != unit_none && system->component_damage[0] > 0)
        y = quote_unit(*definition, free, y);
    y += 5;
    // Below 15 health a system with a replaceable unit cannot be repaired with materials: 14 is
    // refused, 15 is quoted. A system without such a unit is quoted at any health.
    if (system->health < 15 && unit != unit_none) {
        action_button(repair_now_row, false, y, 0, nullptr);
        set_text_color(panel_red);
        ui_text_centre(y + button_height() + 3, panel_centre, text_lookup("LOGISTIX_REPAIRSTAT15"));
        return;
    }
    if (panel_components(*definition) >= 2)
        quote_materials(*system, free, y);
}

// Bit 0 of flags is the page of materials and 0x10 limits the clearing to the materials area. The
// hotspots are dropped in both cases, so every button has to be drawn and registered again even
// when its picture is still there.
void logistix_repair_options(int system_id, int flags)
{
    ship_system* const system = panel_system(system_id);
    const SystemDef* const definition = panel_definition(system_id);
    ui_hotspots_reset(4, 0);
    const int h = button_height();
    if ((flags & 0x10) != 0)
        blit_background_region(2 * (h + 2) + 495, panel_left, 85, 453);
    else
        logistix_clear_repair_panel();
    // Kept in the shared materials_page, which draw_materials reads next and back_to_options uses
    // later.
    materials_page = flags & 1;
    if (system == nullptr || definition == nullptr || panel_components(*definition) == 0)
        return;
    action_button(replace_row, entry_selectable() && can_replace_unit(*system), panel_top, order_replace, order_repair);
    const int unit = definition->components[0];
    const int unit_y = 477 + h;
    if (unit == unit_none) {
        set_text_color(panel_grey);
        ui_text_left(unit_y, panel_label_x, text_lookup("LOGISTIX_REPAIRSTAT10"));
    } else {
        const int item = unit_item(unit);
        // When nothing is fitted from the upgrade list, the page ends here, without unit line,
        // materials or upgrade button.
        if (unit >= unit_upgrade_first && unit <= unit_upgrade_last && item == no_item)
            return;
        draw_amount_line(unit_y, item, system->component_damage[0]);
    }
    const int materials_y = unit_y + 20;
    action_button(materials_row, entry_selectable() && can_repair_with_materials(*system), materials_y, order_materials,
        order_repair);
    const int below = draw_materials(*system, *definition, materials_y + h + 2);
    if (entry_out_of_service()) {
        draw_not_operational(below, "LOGISTIX_REPAIRSTAT19");
        return;
    }
    // 2h + 584 is the lower edge of the area that a page change clears, so the button lies just
    // outside it.
    action_button(upgrade_row, upgrade_available(*system), 2 * h + 584, 0, show_upgrades);
}

// With refresh only the column of values is cleared and drawn again, which needs the labels of an
// earlier full drawing to be on screen. Without it the whole panel is rebuilt.
void logistix_repair_status(int system_id, bool refresh)
{
    const ship_system* const system = panel_system(system_id);
    if (system == nullptr)
        return;
    const int h = button_height();
    const int values_top = h + 479;
    const ui_bitmap& arrow = arrow_bitmaps[0][1];
    if (refresh) {
        ui_hotspots_reset(4, 0);
        // The width is chosen so that the area ends at x = 1024 whatever the arrow's width, taking
        // in both the numbers and the crew arrows.
        blit_background_region(values_top - 5, panel_held_right - arrow.width / 2, 7 * 22 + 5, 1024 - panel_held_right + arrow.width / 2);
    } else {
        ui_hotspots_reset(4, 0);
        logistix_clear_repair_panel();
        action_button(repair_now_row, false, panel_top, 0, nullptr);
        set_text_color(panel_grey);
        char key[32];
        for (int i = 0; i < 7; ++i) {
            // The seven labels are the keys LOGISTIX_REPAIRSTAT1 to 7, so their order in the text
            // table is the order of the rows.
            std::snprintf(key, sizeof key, "LOGISTIX_REPAIRSTAT%d", i + 1);
            ui_text_left(h + 481 + 22 * i, panel_left, text_lookup(key));
        }
    }
    draw_status_values(system_id, *system, values_top);
    ui_button(&logistix_left_arrow, h + 481 + 22 * 7 + 10, 560, 4, 0, back_to_options);
}

void logistix_upgrade_list(int system_id)
{
    const SystemDef* const definition = panel_definition(system_id);
    const AssetClass* const ship = gamer->getAssetClass();
    if (definition == nullptr || ship == nullptr || panel_components(*definition) == 0)
        return;
    // Unit codes 990-993 become lists 0-3. Any other code, such as 999 giving 9, returns before
    // the panel is touched, leaving the current page in place.
    const int list = definition->components[0] - unit_upgrade_first;
    if (list < 0 || list > unit_upgrade_last - unit_upgrade_first)
        return;
    ui_hotspots_reset(4, 0);
    logistix_clear_repair_panel();
    action_button(upgrade_row, false, panel_top, 0, nullptr);
    int y = 481 + button_height();
    char line[40];
    for (int level = 0; level < ship->upgradeCount(list); ++level, y += 14) {
        const int item = ship->upgradeItem(list, level);
        const bool fitted = level == gamer->upgradeLevel[list];
        const bool held = gamer->itemCount(item) > 0;
        std::snprintf(line, sizeof line, "%s%s", panel_item_name(item), fitted ? "*" : "");
        set_text_color(held ? panel_green : panel_red);
        // A level can be chosen only if its item is held and it is not the fitted one, which bears
        // the star. The command is the level, which choose_upgrade hands to fit_upgrade.
        if (held && !fitted)
            ui_text_button_centre(y, panel_centre, line, 4, level, choose_upgrade);
        else
            ui_text_centre(y, panel_centre, line);
    }
    ui_button(&logistix_left_arrow, y + 10, 560, 4, 0, back_to_options);
}
