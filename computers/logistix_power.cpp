// The LOGISTIX power page: the reactor's levels, the minerals that feed it, and one row per
// power consumer whose allocation the player raises or lowers.
#include <cstdio>

#include "computers/logistix.h"
#include "computers/page_frame.h"
#include "core/asset_manager.h"
#include "core/text_table.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "frontend/ui_input.h"
#include "render/host_services.h"
#include "ship/gamer.h"

namespace {

// The page loads both slider bitmaps on entry and frees them before it returns, so the drawing
// helpers here are valid only while the page runs.
ui_bitmap power_slider_frame = {0, 0, -1, 0};
ui_bitmap power_slider_fill = {0, 0, -1, 0};

constexpr uint32_t power_on_colour = 0xFF00AA00;
constexpr uint32_t power_off_colour = 0xFFAA0000;
// Raising and lowering both turn this index away before they read any power entry.
constexpr int no_consumer = 19;
constexpr int solar_reactor_system = 53;
constexpr int power_levels_count = 9;
constexpr int power_value_right = 448;

// With no asset class the count is 0, so the page shows its levels and minerals but no consumer
// rows.
int consumer_count()
{
    const AssetClass* const asset = gamer->getAssetClass();
    return asset != nullptr ? static_cast<int>(asset->power_list.size()) : 0;
}

// In assets.ini an entry gives the maximum first and the minimum second.
int consumer_maximum(int consumer)
{
    return gamer->powerEntryAt(consumer).first;
}

int consumer_minimum(int consumer)
{
    return gamer->powerEntryAt(consumer).second;
}

// The fraction is cut off after the sum, so rows sit 27 or 28 pixels apart: consumer 0 is at 115,
// consumer 1 at 142 (142.6) and consumer 2 at 169 (169.8).
int consumer_row_y(int consumer)
{
    return static_cast<int>(27.2 * consumer + 115.4);
}

// Rows count from 0 and lie about 27 pixels apart: row 0 falls at 156 (156.8) and row 8 at 374
// (374.4).
int level_row_y(int row)
{
    return static_cast<int>(1.6 * (17 * row + 98));
}

// The strip from 400 to 448 is restored first, because a refresh may write a shorter number over a
// longer one. Its right edge is where the text is aligned, so both must move together.
void draw_level_value(int y, int value, int reference)
{
    blit_background_region(y, 400, 25, 48);
    char text[16];
    std::snprintf(text, sizeof text, " %d", value);
    set_text_color(logistix_level_colour(value, reference));
    ui_text_right(y, power_value_right, text);
}

// The reference goes to logistix_level_colour together with the value; the three sums over
// consumers pass 0.
struct PowerLevel {
    int value;
    int reference;
};

// Rows 1-9 of the power levels table.
void power_levels(PowerLevel (&levels)[power_levels_count])
{
    const int reactor = gamer->reactorPower();
    // Multiplying before dividing keeps the integer result useful: an auxPower of 50 at health 75
    // gives 37, while dividing first would give 0 for any health below 100.
    const int solar = gamer->auxPower * gamer->systems[solar_reactor_system].health / 100;
    // The index order is fixed by the labels: levels[0] is printed beside LOGISTIX_POWERLVL1 and
    // levels[8] beside LOGISTIX_POWERLVL9.
    levels[0] = {gamer->reactorOutput, 100};
    levels[1] = {reactor, 100};
    levels[2] = {gamer->auxPower, 100};
    levels[3] = {solar, 100};
    levels[4] = {reactor + solar, 100};
    levels[5] = {gamer->sumMaximumPower(), 0};
    levels[6] = {gamer->sumMinimumPower(), 0};
    levels[7] = {gamer->allocatedPower(), 0};
    levels[8] = {gamer->powerBalance(), 100};
}

// The first draw shows the title and every label; a refresh only the last label and the values.
void draw_power_levels(bool first)
{
    set_text_color(ui_value_colour);
    if (first)
        ui_text_centre(48, 248, text_lookup("LOGISTIX_POWERLVLS"));
    char key[24];
    PowerLevel levels[power_levels_count];
    power_levels(levels);
    for (int row = 0; row < power_levels_count; ++row) {
        const int y = level_row_y(row);
        if (first || row == power_levels_count - 1) {
            std::snprintf(key, sizeof key, "LOGISTIX_POWERLVL%d", row + 1);
            // Set again for each label, since draw_level_value leaves the text colour at that of
            // the previous row's value.
            set_text_color(ui_value_colour);
            ui_text_left(y, 48, text_lookup(key));
        }
        draw_level_value(y, levels[row].value, levels[row].reference);
    }
}

// Drawn once when the page opens; changing an allocation redraws the power levels but not this
// table.
void draw_minerals()
{
    struct Mineral {
        const char* label;
        const char* system;
        int item;
        int reference;
    };
    constexpr Mineral minerals[] = {
        {"RADINE", "(REACTOR)", 71, 1000}, {"PLUTONIUM", "(SHIELD)", 67, 100}, {"IRIDIUM", "(CLOAK)", 58, 100}};
    set_text_color(ui_value_colour);
    ui_text_centre(483, 248, text_lookup("LOGISTIX_MINERALLVLS"));
    int y = 543;
    char text[16];
    for (const Mineral& mineral : minerals) {
        set_text_color(ui_value_colour);
        ui_text_left(y, 48, mineral.label);
        ui_text_left(y, 160, mineral.system);
        const int held = gamer->itemCount(mineral.item);
        std::snprintf(text, sizeof text, "%d", held);
        set_text_color(logistix_level_colour(held, mineral.reference));
        ui_text_right(y, power_value_right, text);
        y += 27;
    }
}

// Clears the 60 pixels left of 960, where the text ends, so "OFF" and a number can replace each
// other without leftovers.
void draw_allocation(int consumer)
{
    const int y = consumer_row_y(consumer);
    blit_background_region(y, 900, 27, 60);
    const int allocation = gamer->powerAt(consumer);
    char text[16];
    std::snprintf(text, sizeof text, " %d", allocation);
    set_text_color(allocation != 0 ? power_on_colour : power_off_colour);
    ui_text_right(y, 960, allocation != 0 ? text : "OFF");
}

// One changed allocation also moves the allocated total and the balance, so the levels table is
// refreshed along with the row.
void redraw_consumer(int consumer)
{
    draw_allocation(consumer);
    logistix_draw_bar(power_slider_frame, power_slider_fill, consumer_row_y(consumer), 808, logistix_power_fill(consumer));
    draw_power_levels(false);
}

int raise_power(const ui_hotspot* spot)
{
    if (logistix_raise_power(spot->command))
        redraw_consumer(spot->command);
    return 0;
}

int lower_power(const ui_hotspot* spot)
{
    if (logistix_lower_power(spot->command))
        redraw_consumer(spot->command);
    return 0;
}

void draw_consumer_row(int consumer)
{
    const int y = consumer_row_y(consumer);
    set_text_color(ui_value_colour);
    ui_text_left(y, 512, gamer->powerEntryAt(consumer).name);
    draw_allocation(consumer);
    // Starts empty because animate_bars fills the bar afterwards.
    logistix_draw_bar(power_slider_frame, power_slider_fill, y, 808, 0);
    const int bottom = static_cast<int>(y + 17.6);
    const int frame_width = power_slider_frame.width;
    // The consumer index travels as the hotspot's command, which the two handlers read back. The
    // right-hand area is placed from the frame's width, so the bitmap must be loaded before any
    // row is drawn.
    ui_hotspot_add(y - 3, 792, bottom, 856, 2, consumer, lower_power);
    ui_hotspot_add(y - 3, frame_width + 776, bottom, static_cast<int>(frame_width + 950.4), 2, consumer, raise_power);
}

// Returns as soon as the tick counter changes, pumping messages meanwhile so the host stays served
// during the animation.
void wait_for_tick()
{
    const int tick = ui_ticks();
    while (ui_ticks() == tick)
        host_services.pump_messages();
}

// The bars fill from empty to their allocations in ten steps, one interface tick each.
void animate_bars(int consumers)
{
    for (int step = 0; step <= 100; step += 10) {
        for (int consumer = 0; consumer < consumers; ++consumer) {
            const int maximum = consumer_maximum(consumer);
            // The step scales the allocation before the division: 3 of 4 at step 50 gives 37, and
            // at step 100 the 75 that logistix_power_fill also returns. A maximum of 0 leaves the
            // bar empty instead of dividing by zero.
            const int percent = maximum > 0 ? step * gamer->powerAt(consumer) / maximum : 0;
            logistix_draw_bar(power_slider_frame, power_slider_fill, consumer_row_y(consumer), 808, percent);
        }
        ui_idle();
        wait_for_tick();
        host_services.present_frame();
    }
}

}  // namespace

// Gives the filled share in whole percent, rounded down: 1 of 3 gives 33.
int logistix_power_fill(int consumer)
{
    const int maximum = consumer_maximum(consumer);
    return maximum > 0 ? gamer->powerAt(consumer) * 100 / maximum : 0;
}

bool logistix_raise_power(int consumer)
{
    if (consumer == no_consumer || gamer->powerAt(consumer) >= consumer_maximum(consumer))
        return false;
    // Switching a consumer on takes its whole minimum at once.
    const int needed = gamer->powerAt(consumer) < consumer_minimum(consumer) ? consumer_minimum(consumer) : 1;
    // The balance must cover the whole step. With a minimum of 5 and nothing allocated, a balance
    // of 4 is refused; once at the minimum, a balance of 1 is enough.
    if (gamer->powerBalance() < needed)
        return false;
    gamer->setPower(consumer, 1);
    return true;
}

// Refuses at 0, so an allocation is not lowered below "OFF"; false tells the handler that nothing
// needs redrawing.
bool logistix_lower_power(int consumer)
{
    if (consumer == no_consumer || gamer->powerAt(consumer) <= 0)
        return false;
    gamer->setPower(consumer, -1);
    return true;
}

int logistix_power_page()
{
    // The background comes first because the helpers restore parts of it before writing values.
    set_screen_background("lx-pow.bmp");
    logistix_blank_menu_buttons();
    ui_bitmap_load("slider01.bmp", &power_slider_frame);
    ui_bitmap_load("slider02.bmp", &power_slider_fill);
    draw_power_levels(true);
    draw_minerals();
    ui_hotspots_reset(2, 1);
    const int consumers = consumer_count();
    for (int consumer = 0; consumer < consumers; ++consumer)
        draw_consumer_row(consumer);
    animate_bars(consumers);
    const int command = ui_wait_command();
    // The row hotspots go before the bitmaps are freed, so none outlives the page; the command
    // that ended the wait is handed to the caller.
    ui_hotspots_reset(2, 1);
    ui_bitmap_free(&power_slider_frame);
    ui_bitmap_free(&power_slider_fill);
    return command;
}
