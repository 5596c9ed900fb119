// The second display's page 2: where the player's craft is. On a planet surface the planet, site,
// zone, scene, grid position, date, local time, weather and forecast; in space the quadrant,
// sector and region with the date and time.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/region_table.h"
#include "core/text_table.h"
#include "hud/hud_canvas.h"
#include "hud/hud_helpers.h"
#include "hud/mfd_pages.h"
#include "hud/page_location.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "scene/weather_rows.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_place_texts.h"
#include "terrain/pte_planet_load.h"
#include "world/clock_texts.h"
#include "world/region_names.h"

namespace {

// Prints a column of labels and values centred in the page, one row after another. The row printer
// keeps a running y, so the order of the calls is the order on screen: place, a small gap, clock,
// and on a surface another gap and the weather. Surface and space have different place rows, and
// only a surface adds the local time. Nothing is drawn without a player craft that has a region.
constexpr int location_label_x = 60;
constexpr int location_surface_rows = 11;
constexpr int location_space_rows = 6;
constexpr int location_wide_screen = 800;
constexpr int location_align_left = 0;
constexpr int location_align_right = 4;
constexpr uint32_t location_colour = 10;

// Labels end at x and values start there, so x is the line between the two columns. A null label
// leaves its side blank.
class location_rows {
public:
    location_rows(int x, int y, int step) : x_(x), y_(y), step_(step) {}

    void row(const char* label, const char* value)
    {
        if (label != nullptr)
            hud_target().textPalette(label, x_, y_, location_align_right, 0, location_colour, false);
        hud_target().textPalette(value, x_, y_, location_align_left, 0, location_colour, false);
        y_ += step_;
    }

    void gap(int extra) { y_ += extra; }

private:
    int x_;
    int y_;
    int step_;
};

const char* label_for_width(const char* wide, const char* narrow)
{
    return screen_width >= location_wide_screen ? wide : narrow;
}

void to_capitals(char* text)
{
    // The cast is needed because toupper accepts only unsigned char values or EOF, and a plain
    // char may be negative.
    for (; *text != '\0'; ++text)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

// The grid rows: kilometres south or north and east or west of the map's centre.
void position_rows(location_rows& rows)
{
    // Two blank rows keep the clock and weather at the same height when there is no planet.
    if (pte_planet == nullptr) {
        rows.row(nullptr, "");
        rows.row(nullptr, "");
        return;
    }
    // 3 map blocks give 307, cut down from 307.2. Despite its name, north is positive to the
    // south: a z reading of 350 prints 43 S, one of 300 prints 7 N, and 307 prints 0 N. East is
    // positive to the east, with 0 printed as W.
    const int half = static_cast<int>(pte_planet->map_blocks * 256 * 800 * 0.0005);
    const int north = pte_view_z_km() - half;
    const int east = pte_view_x_km() - half;
    char text[32];
    std::snprintf(text, sizeof text, north > 0 ? "%d S" : "%d N", north > 0 ? north : -north);
    rows.row(label_for_width("POSITION: ", "POS: "), text);
    std::snprintf(text, sizeof text, east > 0 ? "%d E" : "%d W", east > 0 ? east : -east);
    rows.row(nullptr, text);
}

void surface_place_rows(location_rows& rows, const dynamic& craft)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s", region_display_name(craft.region->name));
    rows.row("PLANET: ", text);
    rows.row(text_lookup("HUD_L_REGION"), pte_site_text_at(craft.pos, '/'));
    rows.row("MZONE: ", pte_mzone_name_at(craft.pos));
    rows.row("SCENE: ", pte_scene_name_at(craft.pos));
    position_rows(rows);
}

void space_place_rows(location_rows& rows, const region& where)
{
    rows.row(text_lookup("HUD_L_QUAD"), where.quadrant_name != nullptr ? where.quadrant_name : "");
    rows.row(text_lookup("HUD_L_SECTOR"), where.sector_name != nullptr ? where.sector_name : "");
    rows.row(nullptr, where.location_name != nullptr ? where.location_name : "");
    rows.row(text_lookup("HUD_L_REGION"), region_display_name(where.name));
}

void clock_rows(location_rows& rows, const dynamic& craft, bool surface)
{
    char clock[32];
    format_game_clock(clock, sizeof clock);
    char date[16];
    // The clock text is split by position: characters 0 to 9 are the date, 10 is skipped, and the
    // time starts at 11. A text of 11 characters or fewer gives an empty time.
    std::snprintf(date, sizeof date, "%.10s", clock);
    rows.row(text_lookup("HUD_L_DATE"), date);
    char time[64];
    std::snprintf(time, sizeof time, "%s", std::strlen(clock) > 11 ? clock + 11 : "");
    if (surface) {
        char local[32];
        pte_local_time_text(craft.region, local, sizeof local, craft.pos.x, craft.pos.y);
        const size_t used = std::strlen(time);
        std::snprintf(time + used, sizeof time - used, " -%s", local);
    }
    rows.row(text_lookup("HUD_L_TIME"), time);
}

void weather_rows(location_rows& rows)
{
    char text[48];
    // A level below the first weather row has no name, so this row is left out and the forecast
    // moves up.
    if (const char* const now = weather_name_at(weather_level)) {
        std::snprintf(text, sizeof text, "%s", now);
        to_capitals(text);
        rows.row(label_for_width("WEATHER: ", "WTHER: "), text);
    }
    const char* const coming = weather_name_at(weather_target);
    if (coming != nullptr)
        std::snprintf(text, sizeof text, "%s %im", coming, weather_eta);
    else
        std::snprintf(text, sizeof text, "OVERCAST 99m");
    // The m after the count is capitalised too: the name rain with 12 to go comes out as RAIN 12M.
    to_capitals(text);
    rows.row(label_for_width("FORECAST: ", "FCAST: "), text);
}

}  // namespace

const char* weather_name_at(int level)
{
    const int row = weather_row_at(level);
    return row >= 0 ? WEATHER_TABLE[row].name : nullptr;
}

void location_page_draw(int left, int, int top, int bottom)
{
    const dynamic* const craft = player_craft;
    if (craft == nullptr || craft->region == nullptr)
        return;
    const bool surface = craft->region->surface_kind != 0;
    const int step = hud_h(12);
    const int rows_shown = surface ? location_surface_rows : location_space_rows;
    // The row count serves only to centre the block: from 0 to 200 with a step of 12, six rows
    // start at 64 and eleven at 34.
    location_rows rows(left + hud_w(location_label_x), (top + bottom - rows_shown * step) / 2, step);
    if (surface)
        surface_place_rows(rows, *craft);
    else
        space_place_rows(rows, *craft->region);
    rows.gap(step / 4);
    clock_rows(rows, *craft, surface);
    if (!surface)
        return;
    rows.gap(step / 4);
    weather_rows(rows);
}
