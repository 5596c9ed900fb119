/*
 * Sets up the frame the computer pages share: set_screen_background hands the title through
 * set_screen_title to load_screen_bitmaps, which replaces the background and title art and draws
 * both. The two bitmaps stay loaded so that blit_background_region can later wipe text by
 * repainting a rectangle from them. The remaining functions report system health, the craft shown
 * and the class of the current dock, looked up in the navigation chart.
 */
#include "computers/page_frame.h"

#include <strings.h>

#include <cstring>

#include "computers/screen_frame.h"
#include "core/nav_chart.h"
#include "frontend/ui_toolkit.h"
#include "frontend/ui_tooltip.h"
#include "render/gfx.h"
#include "ship/gamer.h"
#include "ship/screens.h"

int selected_craft_kind = 0;
int selected_craft_index = -1;

namespace {

int current_base_class = 0;
ui_bitmap screen_title_bitmap = {0, 0, -1, 0};

constexpr int condition_line_y = 700;
constexpr int condition_line_x = 790;

// The pages that show no condition line whatever craft the player is in.
bool page_without_condition_line(int screen)
{
    return screen == screen_configuration || screen == screen_navitron || screen == screen_miscon ||
           screen == screen_roster || screen == screen_comm_link;
}

// The class of a base of the chart named exactly so: 2 station, 3 starbase, 0 none. Stations of a
// planet are searched before its starbases.
int chart_base_class(const char* name)
{
    for (const NavPlanet& planet : nav_planets) {
        for (int i = 0; i < planet.stationCount(); ++i) {
            if (planet.station(i).name == name)
                return 2;
        }
        for (int i = 0; i < planet.starbaseCount(); ++i) {
            if (planet.starbase(i).name == name)
                return 3;
        }
    }
    return 0;
}

}  // namespace

void load_screen_bitmaps(const char* background, const char* title)
{
    ui_tooltip_hide(1, 0);
    // The old art is released first, because the load below overwrites the only handle to it.
    ui_bitmap_free(&screen_bitmap);
    ui_bitmap_load(background, &screen_bitmap);
    ui_bitmap_free(&screen_title_bitmap);
    ui_bitmap_load(title, &screen_title_bitmap);
    if (renderer != nullptr)
        renderer->clear(1);
    ui_blit(screen_bitmap, 0, 0, 0);
    ui_blit(screen_title_bitmap, 0, 0, 1);
}

const char* screen_background_name()
{
    return "locbak.bmp";
}

void set_screen_title(const char* title)
{
    ui_tooltip_hide(1, 0);
    load_screen_bitmaps(screen_background_name(), title);
}

void set_screen_background(const char* title)
{
    ui_tooltip_hide(1, 0);
    set_screen_title(title);
    ui_set_font(nullptr);
    // active_screen must already name the new page, since it decides whether the line is drawn.
    if (!page_without_condition_line(active_screen) && craft_class() == 0)
        draw_condition_line(condition_line_y, condition_line_x);
}

bool ship_system_is_critical(int id)
{
    constexpr int critical_health = 15;
    // The id is checked against the array's range before it is used as an index; health 14 is
    // critical, 15 is not.
    return gamer != nullptr && id >= 0 && id < gamer_ship_systems && gamer->systems[id].health < critical_health;
}

int int_midpoint(int a, int b)
{
    // Truncation leans toward a: 10 and 15 give 12, but 15 and 10 give 13.
    return a + (b - a) / 2;
}

void blit_background_region(int top, int left, int height, int width)
{
    ui_blit_part(screen_bitmap, top, left, height, width, top, left, 0);
    ui_blit_part(screen_title_bitmap, top, left, height, width, top, left, 1);
}

void set_row_text(uint32_t colour, bool chosen)
{
    constexpr uint32_t black = 0xFF000000;
    constexpr uint32_t page_text_box = 0;
    constexpr uint32_t no_text_box = 0xFF000000;
    set_text_color(chosen ? black : colour);
    set_shadow_color(chosen ? no_text_box : page_text_box);
}

int update_craft_class()
{
    selected_craft_kind = craft_class();
    selected_craft_index = selected_craft_kind != 0 ? gamer->craftIndex : -1;
    return selected_craft_kind;
}

int classify_current_base()
{
    // Without a player record the answer is headquarters, not "none".
    if (gamer == nullptr)
        return 1;
    const char* const dock = gamer->dockLocation;
    if (dock[0] == '\0')
        return 0;
    // Headquarters is matched without regard to case, whereas chart bases must match exactly.
    if (strcasecmp(dock, "GALCOMHQ") == 0)
        return 1;
    return chart_base_class(dock);
}

int get_current_base_class()
{
    return current_base_class;
}

void set_current_base_class(int value)
{
    // classify_current_base only returns its answer; a caller that wants it kept must pass it
    // here.
    current_base_class = value;
}
