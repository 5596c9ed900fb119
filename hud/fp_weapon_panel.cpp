/*
 * Draws the on-foot HUD in two parts: a sliding weapon picture with its digits, and a bottom line
 * of equipment, armour, counts and texts. weapon_panel_draw copies the current weapon's data into
 * fp_weapon_panel, draws from that copy and then advances its two timers, so the last weapon can
 * slide out after it is gone. fp_status_line_draw keeps nothing between frames and reads the
 * player craft and the inventory of the gamer's crew member 0 afresh. A picture that fails to load
 * is skipped, while the digits beside it are still drawn.
 */
#include "hud/fp_weapon_panel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "ai/item_manager.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "draw/bitmap_cache.h"
#include "hud/bar_gauges.h"
#include "hud/digit_display.h"
#include "hud/hot_button_lamps.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/hud_panels.h"
#include "hud/rank_names.h"
#include "hud/weapon_pictures.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "world/region_names.h"

fp_weapon_panel_state fp_weapon_panel;

namespace {

constexpr int fp_kind_count = 37;
// Indexed by weapon kind. The size is given explicitly, so a name left out would compile and leave
// a null pointer at the end; kinds 29 and 30 have empty names.
constexpr const char* fp_short_names[fp_kind_count] = {
    "WRISTLASER", "SCAT1", "SCAT2", "M310", "SP911", "ZS10", "ZS12", "FG45", "TL22", "XN32",
    "GPMG", "PX42", "BMP9", "DTR4A", "PL12", "HD4SG", "RT41", "HK900", "LR12", "HORNET",
    "KLMP", "GLE22", "A9MAG", "SABRE", "FGRENADE", "SGRENADE", "PGRENADE", "BGRENADE", "APM", "",
    "", "DIE", "TDU", "WDU", "PSU", "PRL", "PSS",
};

constexpr int fp_picture_count = static_cast<int>(std::size(fp_pictures));

constexpr int fp_rise_ms = 250;
constexpr int fp_absent_ms = 500;
constexpr int fp_additive = 1;
constexpr uint32_t fp_white = 0xFFFFFFFF;
constexpr int fp_line_colour = 95;
constexpr int fp_band_colour = 14;
constexpr int fp_jetpack_item = 296;
constexpr int fp_backpack_item = 294;
constexpr int fp_tank_item = 96;
constexpr int fp_medkit_item = 25;
constexpr int fp_n_item = 26;
constexpr int fp_full_fuel_ms = 60000;

float fp_h(float v)
{
    return static_cast<float>(hud_h(v));
}

// Takes one decimal digit: a value outside 0 to 9 would give some other character, so callers
// reduce larger numbers with % 10 first.
void fp_digit(int x, int y, int width, int height, int bar, int value)
{
    segment_char_draw(x, y, width, height, bar, static_cast<char>('0' + value));
}

// Tens and units of n at x and x + step; a count that cannot be told (negative) shows 00.
void fp_two_digits(int x, int step, int y, int width, int height, int bar, int n)
{
    n = std::max(n, 0);
    // Hundreds are dropped here, so 123 shows as 23; a caller that wants them draws a third digit
    // itself.
    fp_digit(x, y, width, height, bar, n / 10 % 10);
    fp_digit(x + step, y, width, height, bar, n % 10);
}

// Copies the weapon's data into the panel state and restarts the timer. For a kind without a
// picture, such as -1, it returns before touching anything, which leaves the old picture in place
// and lets since_refresh_ms grow.
void fp_refresh(const dvItemMgr& items, int kind)
{
    if (kind < 0 || kind >= fp_picture_count)
        return;
    fp_weapon_panel_state& panel = fp_weapon_panel;
    // Must be tested before the timer is zeroed below. While a weapon is held the timer holds just
    // the last frame's time, so the rise restarts only after a gap above 500 ms; after a shorter
    // gap the panel is back in its place at once.
    if (panel.since_refresh_ms > fp_absent_ms)
        panel.slide_ms = fp_rise_ms;
    panel.since_refresh_ms = 0;
    const fp_picture& picture = fp_pictures[kind];
    const int ammo = items.currentMode();
    panel.picture = picture.file;
    panel.texel_width = picture.width;
    panel.texel_height = picture.height;
    panel.rounds = items.loadedShots(kind, ammo);
    panel.magazines = items.shotsAvailable(kind, ammo);
    panel.grenade_layout = picture.grenade_layout;
    panel.round_digits = picture.round_digits;
    panel.mode_digit = picture.mode_digit;
    panel.ammo = ammo + 1;
}

void fp_panel_picture(const fp_weapon_panel_state& panel, int x0)
{
    Bitmap* const image = bitmap_load(panel.picture, BITMAP_TYPE_TGA, PIXELS_8888, BITMAP_PURGEABLE);
    if (image == nullptr)
        return;
    // Two independent movements: s pushes the picture down and shrinks to 0 as it rises, t pulls
    // it left and is 0 in a frame that refreshed the weapon. With s at 250, a picture 50 texels
    // high has its top about 200 scaled units below the screen edge.
    const float s = static_cast<float>(panel.slide_ms);
    const float t = static_cast<float>(panel.since_refresh_ms);
    const float left = static_cast<float>(x0) - t;
    const float right = static_cast<float>(x0) + fp_h(static_cast<float>(panel.texel_width) - t);
    const float top = static_cast<float>(screen_height) - fp_h(static_cast<float>(panel.texel_height) - s) - 2.0f;
    const float bottom = static_cast<float>(screen_height) + fp_h(s);
    hud_target().bitmap(top, bottom, left, right, image, 0.0f, static_cast<float>(panel.texel_height), 0.0f,
                        static_cast<float>(panel.texel_width), fp_additive, fp_white);
}

void fp_panel_digits(const fp_weapon_panel_state& panel, int x0)
{
    // The digits share the picture's vertical offset, so both rise together, but move left at a
    // third of its time value: at t = 90 they have gone 30 units.
    const int s = panel.slide_ms;
    const int t = panel.since_refresh_ms;
    if (panel.mode_digit)
        fp_digit(hud_w(4) - t / 3, hud_h(static_cast<float>(s + 440)), hud_w(8), hud_h(8), 1, panel.ammo);
    if (panel.round_digits) {
        // The picture's width is scaled with hud_h, so the offset to its right edge must be as
        // well; hud_w would part the digits from the picture wherever the two scales differ.
        const int x = x0 + hud_h(static_cast<float>(panel.texel_width - t / 3));
        const int y = hud_h(static_cast<float>(s + 430));
        fp_two_digits(x, hud_w(20), y, hud_w(12), hud_h(12), 2, panel.rounds);
        fp_two_digits(x + hud_w(6), hud_w(12), y + hud_h(30), hud_w(8), hud_h(7), 1, panel.magazines);
    }
    if (panel.grenade_layout) {
        const int x = x0 + hud_h(static_cast<float>(panel.texel_width + 12 - t / 3));
        fp_two_digits(x, hud_w(20), hud_h(static_cast<float>(s + 425)) + hud_h(10), hud_w(12), hud_h(12), 2,
                      panel.rounds);
    }
}

// Count of an item carried by crew member 0; without a gamer or that member it is 0, so the
// callers need no null checks.
int fp_inventory(int item)
{
    const PERSON_CLASS* const self = gamer != nullptr ? gamer->crewMember(0) : nullptr;
    return self != nullptr ? self->inventory[item] : 0;
}

// Shows at most one picture: the jetpack item wins over the backpack item when both are carried,
// and with neither nothing is drawn. Only the jetpack brings the two fuel gauges, one on each
// side.
void fp_equipment_picture(const dynamic& person)
{
    const float bottom = static_cast<float>(screen_height - 2);
    const float top = static_cast<float>(screen_height - hud_h(50) - 2);
    const float left = fp_h(296) + static_cast<float>(hud_w(2));
    const float right = fp_h(344) + static_cast<float>(hud_w(2));
    const char* file = nullptr;
    float raise = 0.0f;
    if (fp_inventory(fp_jetpack_item) > 0) {
        file = fp_equipment_pictures[0];
        // Percentage of a full 60000 ms, multiplied before dividing because integer division would
        // otherwise give 0 for anything below full: 30000 * 100 / 60000 is 50.
        const int fuel = person.jetpack_fuel_ms * 100 / fp_full_fuel_ms;
        const int gauge_bottom = screen_height - 2 - hud_h(2);
        const int gauge_top = screen_height - hud_h(50) - 2;
        gauge_vertical_draw(hud_h(296) - hud_w(6), gauge_bottom, hud_h(296), gauge_top, fuel, fuel, 1, true);
        gauge_vertical_draw(hud_h(344) + hud_w(6), gauge_bottom, hud_h(344), gauge_top, fuel, fuel, 1, true);
    } else if (fp_inventory(fp_backpack_item) > 0) {
        file = fp_equipment_pictures[1];
        raise = 2.0f;
    }
    if (file == nullptr)
        return;
    if (Bitmap* const image = bitmap_load(file, BITMAP_TYPE_TGA, PIXELS_8888, BITMAP_PURGEABLE))
        hud_target().bitmap(top - raise, bottom - raise, left, right, image, 0.0f, 48.0f, 0.0f, 48.0f, fp_additive,
                            fp_white);
}

void fp_armour(const dynamic& person)
{
    if (Bitmap* const image = bitmap_load(fp_equipment_pictures[2], BITMAP_TYPE_TGA, PIXELS_8888, BITMAP_PURGEABLE))
        hud_target().bitmap(static_cast<float>(screen_height - hud_h(50) - 2), static_cast<float>(screen_height - 2),
                            static_cast<float>(hud_w(410)), static_cast<float>(hud_w(458)), image, 0.0f, 48.0f, 0.0f,
                            48.0f, fp_additive, fp_white);
    const int armour = person.hull;
    const int y = screen_height - hud_h(52) + hud_h(10);
    // The hundreds digit appears from 100 up, so 105 reads 1, 0, 5 while 42 has no leading zero.
    // fp_two_digits adds the last two digits and turns a negative value into 00.
    if (armour > 99)
        fp_digit(hud_w(459) - hud_w(105), y, hud_w(12), hud_h(12), 2, armour / 100 % 10);
    fp_two_digits(hud_w(459) - hud_w(85), hud_w(20), y, hud_w(12), hud_h(12), 2, armour);
}

// A letter and a count, and for some the units left of them.
void fp_count_row(int row, char letter, int count, bool with_left, int left)
{
    const int x = hud_w(459);
    const int y = screen_height - hud_h(52) + row * hud_h(16);
    segment_char_draw(x, y, hud_w(9), hud_h(6), 1, letter);
    fp_two_digits(x + hud_w(15), hud_w(8), y, hud_w(6), hud_h(6), 1, count);
    if (!with_left)
        return;
    // The units always take three places, so 11 left reads 011; fp_two_digits drops the hundreds,
    // hence the separate digit.
    fp_digit(x + hud_w(34), y, hud_w(6), hud_h(6), 1, left / 100 % 10);
    fp_two_digits(x + hud_w(42), hud_w(8), y, hud_w(6), hud_h(6), 1, left);
}

void fp_texts(const dynamic& person)
{
    hud_canvas& canvas = hud_target();
    // The palette colour's own alpha is masked out and replaced by 0x40, a quarter of full
    // opacity, so the scene stays visible behind the texts.
    canvas.fillRect(0, hud_h(415) - 10, screen_width - 1, hud_h(415) + 8,
                    (base_palette_argb(fp_band_colour) & 0x00FFFFFFu) | 0x40000000u, false);
    char text[128];
    // lamp_distress already includes the blink, so the SOS prefix comes and goes in step with the
    // distress lamp.
    std::snprintf(text, sizeof text, "%s%s", lamp_distress() ? "SOS " : "",
                  region_display_name(person.region != nullptr ? person.region->name : nullptr));
    canvas.textPalette(text, hud_w(637), hud_h(415), 5, 0, fp_line_colour, false);
    const int kind = person.items != nullptr ? person.items->getWeapon() : -1;
    // The precision limits the read to the size of the name array, so a name that fills it without
    // a terminator is not overrun. Without items the kind is -1, which yields an empty weapon
    // name.
    std::snprintf(text, sizeof text, "%s %.*s ( %d ) %s", player_rank_name(),
                  gamer != nullptr ? static_cast<int>(sizeof gamer->name) : 0, gamer != nullptr ? gamer->name : "",
                  gamer != nullptr ? gamer->experience : 0, fp_weapon_short_name(kind));
    canvas.textPalette(text, hud_w(3), hud_h(415), 1, 0, fp_line_colour, false);
    if (person.fp_state_text[0] == '\0')
        return;
    // A boxed text gets a blank at each end so that the box extends past the letters; both forms
    // stop after 40 characters.
    std::snprintf(text, sizeof text, person.fp_state_text_boxed != 0 ? " %.40s " : "%.40s", person.fp_state_text);
    // The box needs both the 0x100 alignment bit and the colour in the upper half of the colour
    // argument, which leaves 0 as the text colour below it.
    if (person.fp_state_text_boxed != 0)
        canvas.textPalette(text, hud_w(480), hud_h(415), 0x109, 0, static_cast<uint32_t>(fp_line_colour) << 16, false);
    else
        canvas.textPalette(text, hud_w(480), hud_h(415), 9, 0, fp_line_colour, false);
}

}  // namespace

const char* fp_weapon_short_name(int kind)
{
    return kind >= 0 && kind < fp_kind_count ? fp_short_names[kind] : "";
}

void weapon_panel_draw()
{
    const dynamic* const person = player_craft;
    if (person == nullptr || person->items == nullptr)
        return;
    fp_refresh(*person->items, person->items->getWeapon());
    fp_weapon_panel_state& panel = fp_weapon_panel;
    // Shifts the picture and its counts right to leave room for the mode digit, which is drawn at
    // the screen's left edge.
    const int x0 = panel.mode_digit ? hud_w(16) : 0;
    if (panel.picture != nullptr) {
        fp_panel_picture(panel, x0);
        fp_panel_digits(panel, x0);
    }
    hud_target().flush();
    // The timers advance after drawing, so a panel that has just come back is first drawn at the
    // full 250 ms offset. Without a weapon the next frame sees the added time and moves the panel
    // left.
    panel.since_refresh_ms += frame_ms;
    // Stops at exactly 0: a negative offset would lift the panel above its resting place. At 16 ms
    // a frame, 250 reaches 0 after 16 frames.
    panel.slide_ms = panel.slide_ms > frame_ms ? panel.slide_ms - frame_ms : 0;
}

void fp_status_line_draw()
{
    const dynamic* const person = player_craft;
    if (person == nullptr)
        return;
    fp_equipment_picture(*person);
    fp_armour(*person);
    const int tanks = fp_inventory(fp_tank_item);
    const int medkits = fp_inventory(fp_medkit_item);
    // A tank counts for 4 units and a medkit for 2, less those used: 3 tanks with 5 units used
    // show 03 and 007.
    fp_count_row(0, 'T', tanks, true, 4 * tanks - person->fp_tanks_used);
    fp_count_row(1, 'M', medkits, true, 2 * medkits - person->fp_medkits_used);
    fp_count_row(2, 'N', fp_inventory(fp_n_item), false, 0);
    hud_target().flush();
    // The texts come after the flush, so the pictures and digits drawn so far are handed over
    // before them.
    fp_texts(*person);
}
