/*
 * Builds and draws the card of one crew slot. crew_card_bars turns the person's state into
 * labelled percentages in an array the caller owns, and crew_card_draw lays them out as lines
 * between an optional portrait and an optional name. Slot 0 is the player, whose card also draws
 * on gamer and player_craft. A count of 0 means nobody is there and ends the drawing before the
 * person is used.
 */
#include "hud/crew_card.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "draw/bitmap_cache.h"
#include "draw/g2d_images.h"
#include "draw/g2d_text.h"
#include "hud/bar_gauges.h"
#include "hud/hud_canvas.h"
#include "hud/hud_helpers.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "ship/comm_messages.h"
#include "ship/crew_classes.h"
#include "ship/crew_table.h"
#include "ship/gamer.h"
#include "ship/speaker_names.h"

namespace {

// Careers from 3 up are marines, 1 and 2 pilots, and anything lower gets the commander portraits.
constexpr int card_first_pilot_career = 1;
constexpr int card_first_marine_career = 3;
constexpr int card_column_width = 98;
constexpr int card_column_origin = 60;
constexpr int card_portrait_top = 40;
constexpr int card_portrait_size = 58;
constexpr int card_label_style = 2;
constexpr int card_large_label_style = 0;
constexpr int card_large_line = 11;
constexpr int card_name_font = 0;
// The bar of a line runs between these layout columns right of the label.
constexpr float card_bar_start = 16.0f;
constexpr float card_bar_end = 80.0f;
constexpr int card_bar_ramp = 1;

constexpr const char* card_marine_portraits[] = {
    "MARINE_EFORCE.BMP",
    "MARINE_INFANTRY.BMP",
    "MARINE_SFORCE.BMP",
    "MARINE_AFORCE.BMP",
    "MARINE_RFORCE.BMP",
    "MARINE_ECORPS.BMP",
    "MARINE_MCORPS.BMP",
};
constexpr int card_marine_portrait_count = static_cast<int>(std::size(card_marine_portraits));

// 100 x the whole decades of the value over the scale's decades: 0 for no count at all, where a
// logarithm would have none.
int card_decade_bar(int64_t value, int64_t cap, int decades)
{
    int whole = 0;
    // Counts whole decades by dividing, so the bar moves in steps. With cap 10000 and 4 decades,
    // 2500 goes to 250, 25 and 2, which is 3 decades or 75; 20000 is capped first and gives 100,
    // and 9 gives 0.
    for (int64_t v = std::min(value, cap); v >= 10; v /= 10)
        ++whole;
    return value <= 0 ? 0 : 100 * whole / decades;
}

// Appends a bar and returns a reference into the caller's array, so its text can be filled in
// later. The index is not checked against the array's size; the callers must keep within it.
crew_card_bar& card_add(crew_card_bar (&bars)[crew_card_max_bars], int& count, const char* label, int percent)
{
    crew_card_bar& bar = bars[count++];
    bar.label = label;
    bar.percent = std::clamp(percent, 0, 100);
    bar.text[0] = '\0';
    return bar;
}

int card_air_percent(int seconds_left)
{
    // Capacity is divided by 1000 to match the seconds passed in: 300 seconds left of 600000 gives
    // 50. A missing craft or a capacity under one second gives 0 instead of a division by zero.
    const int capacity = player_craft != nullptr ? player_craft->air_capacity() / 1000 : 0;
    return capacity > 0 ? seconds_left * 100 / capacity : 0;
}

bool card_in_group(int slot, const crew_group& group)
{
    // The end is exclusive: a group starting at 10 with size 5 holds slots 10 to 14.
    return slot >= group.first_slot && slot < group.first_slot + group.size;
}

const char* card_player_portrait(const GAMER_CLASS& record)
{
    if (record.career >= card_first_marine_career)
        return card_marine_portraits[std::min(record.career - card_first_marine_career, card_marine_portrait_count - 1)];
    if (record.career >= card_first_pilot_career)
        return "pilot.bmp";
    return record.sex != 0 ? "FCMDR.BMP" : "MCMDR.BMP";
}

const char* card_portrait_file(const GAMER_CLASS& record, int slot, const PERSON_CLASS& person)
{
    // The player is settled first, by the career in his record, whatever class his person object
    // has.
    if (slot == 0)
        return card_player_portrait(record);
    if (const auto* marine = dynamic_cast<const MARINE_CLASS*>(&person)) {
        const int type = marine->marineType();
        // A type outside the table gives null, which card_draw_portrait treats as no picture.
        return type >= 0 && type < card_marine_portrait_count ? card_marine_portraits[type] : nullptr;
    }
    if (card_in_group(slot, crew_system_engineers))
        return "SENGINEER.BMP";
    if (card_in_group(slot, crew_flight_engineers))
        return "FENGINEER.BMP";
    if (card_in_group(slot, crew_medics))
        return "MEDIC.BMP";
    return crew_portrait_file(slot);
}

void card_draw_portrait(const char* file, int left)
{
    Bitmap* const picture = file != nullptr ? bitmap_load(file, BITMAP_TYPE_BMP, PIXELS_8888, 0) : nullptr;
    if (picture == nullptr)
        return;
    // Each edge is scaled from the 640 by 480 layout by itself, so neighbouring edges round alike.
    // At 1280 pixels wide, a left of 98 gives 196 to 312.
    const int x0 = left * screen_width / 640;
    const int x1 = (left + card_portrait_size) * screen_width / 640;
    const int y0 = card_portrait_top * screen_height / 480;
    const int y1 = (card_portrait_top + card_portrait_size) * screen_height / 480;
    draw_tiled_image(y0, y1, x0, x1, picture, 2, 0xFFFFFFFF);
}

}  // namespace

int crew_card_bars(int slot, int flags, crew_card_bar (&bars)[crew_card_max_bars])
{
    const PERSON_CLASS* const person = gamer != nullptr ? gamer->crewMember(slot) : nullptr;
    if (person == nullptr || !person->isReal())
        return 0;
    // The cases below add at most ten bars: four for a pilot, EP, AI, the three for everyone and
    // O2. That fills crew_card_max_bars exactly, so another bar needs a larger limit.
    int count = 0;
    if (const auto* pilot = dynamic_cast<const PILOT_CLASS*>(person)) {
        card_add(bars, count, "CK", card_decade_bar(pilot->kills, 10000, 4));
        card_add(bars, count, "CM", card_decade_bar(pilot->sorties, 10000, 4));
        card_add(bars, count, "BA", pilot->ratingBA);
        card_add(bars, count, "DF", pilot->ratingDF);
    }
    if (slot == 0 && (flags & crew_card_experience) != 0)
        card_add(bars, count, "EP", card_decade_bar(gamer->experience, 1000000, 6));
    if ((flags & crew_card_skill) != 0)
        card_add(bars, count, "AI", person->skill);
    const bool values = (flags & crew_card_hide_values) == 0;
    // The bar shows what is left while its text shows the ailment itself: an ailment of 30 fills
    // the bar to 70 and prints 30.
    crew_card_bar& ailment = card_add(bars, count, "FF", 100 - person->getAilment());
    crew_card_bar& health = card_add(bars, count, "LF", person->getHealth());
    // Capped before use so that bar and text agree: 130 gives an empty bar and the text 100%.
    const int hunger = std::min(person->hungerPercent(), 100);
    crew_card_bar& hungry = card_add(bars, count, "HF", 100 - hunger);
    if (values) {
        std::snprintf(ailment.text, sizeof ailment.text, "%d", person->getAilment());
        std::snprintf(health.text, sizeof health.text, "%d%%", person->getHealth());
        std::snprintf(hungry.text, sizeof hungry.text, "%d%%", hunger);
    }
    if (slot == 0 && player_craft != nullptr) {
        // Negative air counts as none, which keeps minus signs out of the clock text.
        const int seconds = std::max(player_craft->air_ms, 0) / 1000;
        crew_card_bar& air = card_add(bars, count, "O2", card_air_percent(seconds));
        // The minutes wrap at 100 to stay at two digits: 725 seconds prints 12:05. This text is
        // written even when crew_card_hide_values is set.
        std::snprintf(air.text, sizeof air.text, "%02d:%02d", seconds / 60 % 100, seconds % 60);
    }
    return count;
}

namespace {

// One line: the label in the text style (the air label's "2" set lower and to the right), the
// bar shaded up to its percent, and its text beside it when there is one.
void card_bar_draw(const crew_card_bar& bar, int left, int top, int line_height, int style, int colour)
{
    hud_canvas& canvas = hud_target();
    const auto colours = static_cast<uint32_t>(colour);
    if (std::string_view(bar.label) == "O2") {
        canvas.textPalette("O", left, top, 0, style, colours, true);
        canvas.textPalette("2", left + (style == card_large_label_style ? 9 : 7), top + 2, 0, style, colours, true);
    } else {
        canvas.textPalette(bar.label, left, top, 0, style, colours, true);
    }
    // An empty text is passed on as null together with a false flag, so the gauge is told twice
    // that there is none.
    const bool has_text = bar.text[0] != '\0';
    hud_bar_gauge(left + hud_w(card_bar_start), top + 1, left + hud_w(card_bar_end), top + line_height - 3,
        bar.percent, bar.percent, card_bar_ramp, false, has_text, has_text ? bar.text : nullptr, true);
}

}  // namespace

void crew_card_draw(int slot, int column, int x, int y, int spacing, int line_height, int flags, int colour)
{
    crew_card_bar bars[crew_card_max_bars];
    const int count = crew_card_bars(slot, flags, bars);
    // Anybody real has at least the FF, LF and HF bars, so passing this test also proves that
    // gamer and the crew member are not null, which the portrait and name code below relies on.
    if (count == 0)
        return;
    // Columns are laid out in 640-wide units: column 2 with spacing 4 starts at 204. The portrait
    // stands there, and the bars start 60 units further right, just past its 58, with x added in
    // pixels after scaling.
    const int column_left = column * (spacing + card_column_width);
    if ((flags & crew_card_portrait) != 0)
        card_draw_portrait(card_portrait_file(*gamer, slot, *gamer->crewMember(slot)), column_left);
    const int left = x + (card_column_origin + column_left) * screen_width / 640;
    // A line height of 12 or more takes the large label style, 11 or less the small one.
    const int style = line_height > card_large_line ? card_large_label_style : card_label_style;
    for (int i = 0; i < count; ++i)
        card_bar_draw(bars[i], left, y + i * line_height, line_height, style, colour);
    if ((flags & crew_card_name) != 0) {
        char name[64];
        // The precision stops the read at the size of the name field, so a name that fills it
        // needs no terminator.
        if (slot == 0)
            std::snprintf(name, sizeof name, "%s %.*s", gamer->rankName(), static_cast<int>(sizeof gamer->name), gamer->name);
        else
            std::snprintf(name, sizeof name, "%s", gamer->crewName(slot));
        draw_text_palette(name, left, y + count * line_height, 0, card_name_font, static_cast<uint32_t>(colour), true);
    }
    comm_portrait_busy = true;
}
