// The TRADCOM storage panel, the planet information page and the box of the contraband search.
#include <algorithm>
#include <cstdio>

#include "computers/craft_entries.h"
#include "computers/logistix.h"
#include "computers/page_frame.h"
#include "computers/tradcom.h"
#include "computers/tradcom_planet.h"
#include "computers/tradcom_rules.h"
#include "core/asset_manager.h"
#include "core/nav_chart.h"
#include "core/text_table.h"
#include "frontend/screen_dispatch.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "ship/gamer.h"

namespace {

constexpr int shuttle_seats = 20;
constexpr int max_bay_entries = 4;

// One line of the storage panel. Capacity and free amount share a unit, load for a bay and persons
// for the crew line, so one percentage formula serves both.
struct BayEntry {
    const char* label;
    int capacity;
    int free;
};

// Returns 0 for no parts, so it serves both to split a capacity over bays and to work out a
// percentage when the capacity may be 0.
int shares(int total, int parts)
{
    return parts > 0 ? total / parts : 0;
}

// Counts up to the first empty seat, marked 255, so it relies on the occupants being listed
// without gaps; the limit ends the count for a full shuttle.
int shuttle_crew_count(int n)
{
    int count = 0;
    while (count < shuttle_seats && gamer->shuttleOccupant(n, count) != 255)
        ++count;
    return count;
}

// The class whose cargo a craft of the kind carries: its own entry when the player commands the
// capital ship, else the player's own asset.
int craft_cargo_capacity(int kind, int n)
{
    // Either branch may yield no class, and the capacity is then 0.
    const AssetClass* const asset = gamer->commandsCapitalShip == 1 ? craft_class_of(kind, n) : gamer->getAssetClass();
    return asset != nullptr ? asset->cargo_capacity : 0;
}

// Fills entries for the selected craft and returns how many are set. The rest stay uninitialised,
// so callers may read only up to the count; a kind without storage gives 0 and nothing is drawn.
int bay_entries(BayEntry (&entries)[max_bay_entries])
{
    const int n = selected_craft_index;
    switch (selected_craft_kind) {
    case 0: {
        const AssetClass* const asset = gamer->getAssetClass();
        const int cargo = asset != nullptr ? shares(asset->cargo_capacity, asset->cargo_bay_count) : 0;
        const int weapons = asset != nullptr ? shares(asset->weapon_capacity, asset->weapon_bay_count) : 0;
        entries[0] = {"CARGO BAY 1:", cargo, gamer->bayFree(0)};
        entries[1] = {"CARGO BAY 2:", cargo, gamer->bayFree(1)};
        entries[2] = {"WEAPON BAY 1:", weapons, gamer->bayFree(2)};
        entries[3] = {"WEAPON BAY 2:", weapons, gamer->bayFree(3)};
        return 4;
    }
    case 2:
        entries[0] = {"CARGO BAY", craft_cargo_capacity(2, n), gamer->shuttleFreeLoad(n)};
        // The free amount is the number of empty seats: 6 aboard leave 14 of 20.
        entries[1] = {"CREW", shuttle_seats, shuttle_seats - shuttle_crew_count(n)};
        return 2;
    case 3: entries[0] = {"CARGO BAY", craft_cargo_capacity(3, n), gamer->vehicleFreeLoad(n)}; return 1;
    case 4: entries[0] = {"CARGO BAY", transporter_stage_capacity, gamer->transporterFreeSpace()}; return 1;
    default: return 0;
    }
}

// Two entries share a line: 0 and 1 stand at y 560, 2 and 3 at 585.
int bay_entry_y(int i)
{
    return 560 + 25 * (i / 2);
}

// Even entries go left and odd ones right; a single entry stands midway between the two columns,
// (56 + 280) / 2 = 168.
int bay_entry_x(int i, int count)
{
    if (count == 1)
        return 168;
    return i % 2 == 0 ? 56 : 280;
}

struct InfoLine {
    const char* label;
    const char* value;
};

// The label is a text key looked up here, while the value is finished text and is drawn as given.
void draw_info_lines(const InfoLine* lines, int count, int label_x, int value_x, int y)
{
    for (int i = 0; i < count; ++i, y += 20) {
        ui_text_left(y, label_x, text_lookup(lines[i].label));
        ui_text_right(y, value_x, lines[i].value);
    }
}

// The line tables hold only pointers, so the number buffers must stay alive until draw_info_lines
// returns, which is why they are locals of this function.
void draw_planet_column(const NavPlanet& planet, const NavSystem* system)
{
    char moons[8];
    char lifeforms[8];
    char minerals[8];
    std::snprintf(moons, sizeof moons, "%d", nav_planet_moons(planet));
    std::snprintf(lifeforms, sizeof lifeforms, "%d%c", nav_planet_lifeforms(planet), '%');
    std::snprintf(minerals, sizeof minerals, "%d%c", nav_planet_minerals(planet), '%');
    const InfoLine planet_lines[] = {
        {"TRADCOM_PLANET", planet.name},
        {"TRADCOM_TYPE", text_lookup(planet_type_key(nav_planet_type(planet)))},
        {"TRADCOM_WEATHER", text_lookup(planet_weather_key(nav_planet_weather(planet)))},
        {"TRADCOM_TEMPERATURE", text_lookup(planet_temperature_key(nav_planet_temperature(planet)))},
        {"TRADCOM_MOONS", moons},
        {"TRADCOM_LIFEFORMS", lifeforms},
        {"TRADCOM_MINERALS", minerals},
    };
    draw_info_lines(planet_lines, 7, 30, 310, 90);
    // The planet's lines are already drawn at this point and stand alone when no system is known.
    if (system == nullptr)
        return;
    char planets[8];
    char stations[8];
    char starbases[8];
    std::snprintf(planets, sizeof planets, "%d", system->planets);
    std::snprintf(stations, sizeof stations, "%d", system->starstations);
    std::snprintf(starbases, sizeof starbases, "%d", system->starbases);
    const InfoLine system_lines[] = {
        {"TRADCOM_SYSTEM", system->name},
        {"TRADCOM_SPECIES", system->species},
        {"TRADCOM_ALLIANCE", system->alliance},
        {"TRADCOM_LOCATION", system->location},
        {"TRADCOM_PLANETS", planets},
        {"TRADCOM_SSTATIONS", stations},
        {"TRADCOM_SBASES", starbases},
    };
    // Starts seven lines of 20 further down, at y 230, directly below the planet's last line at
    // 210.
    draw_info_lines(system_lines, 7, 30, 310, 90 + 7 * 20);
}

void draw_base_column(const NavPlanet& planet)
{
    bool is_station = false;
    const NavBase* const base = tradcom_dock_base(&planet, gamer->dockLocation, &is_station);
    // Without a base for the dock location the right column stays empty.
    if (base == nullptr)
        return;
    char tech[8];
    char inflation[16];
    std::snprintf(tech, sizeof tech, "%d", nav_base_tech_level(*base));
    // The market level is a percentage with 100 as the normal price level: 115 shows as 15% and 90
    // as -10%.
    std::snprintf(inflation, sizeof inflation, "%d%%", gamer->marketLevel - 100);
    const InfoLine base_lines[] = {
        {is_station ? "TRADCOM_SSTATION" : "TRADOM_SBASE", base->name.c_str()},
        {"TRADCOM_TECHLVL", tech},
        {"TRADCOM_CLASSLVL", nav_base_class_code(*base)},
        {"TRADCOM_INFLVL", inflation},
        {"TRADCOM_SECLVL", text_lookup(nav_base_illegal_trade(*base) == 0 ? "TRADCOM_LEGAL" : "TRADCOM_ILLEGAL")},
    };
    draw_info_lines(base_lines, 5, 340, 610, 90);
}

// Runs its own event loop, so the caller is held until the box is answered. The pictures are local
// and freed before it returns.
void show_violation_box()
{
    ui_bitmap box = {0, 0, -1, 0};
    ui_bitmap button = {0, 0, -1, 0};
    ui_bitmap under = {0, 0, -1, 0};
    ui_bitmap_load("iibox.bmp", &box);
    ui_bitmap_load("srb01.bmp", &button);
    // Centres the box on x 320, y 220: one 200 high starts at y 120.
    const int top = 220 - box.height / 2;
    const int left = 320 - box.width / 2;
    // The screen below must be saved before the box is drawn, or the restore at the end would
    // bring the box back.
    ui_subscreen_grab(&under, top, left, box.height, box.width);
    ui_blit(box, top, left, 1);
    // Takes group 1's earlier spots away, so that they do not answer while the box is up.
    ui_hotspots_reset(1, 1);
    ui_button(&button, top + 150, left + 180, 1, 1, nullptr);
    ui_event_loop(0);
    ui_blit(under, top, left, 0);
    ui_bitmap_free(&under);
    ui_bitmap_free(&button);
    ui_bitmap_free(&box);
    // Removes the box's button. The earlier spots of the group are not put back, so a page that
    // needs them has to add its own afterwards.
    ui_hotspots_reset(1, 1);
}

}  // namespace

// Labels and bars are separate so that a change of cargo can redraw the bars and numbers alone.
void tradcom_draw_bay_panel()
{
    tradcom_draw_bay_labels();
    tradcom_draw_bay_bars();
}

void tradcom_draw_bay_labels()
{
    if (gamer == nullptr)
        return;
    BayEntry entries[max_bay_entries];
    const int count = bay_entries(entries);
    ui_set_font(nullptr);
    set_text_color(ui_value_colour);
    // The position depends on the count as well, so labels and bars must both take it from
    // bay_entries to line up.
    for (int i = 0; i < count; ++i)
        ui_text_left(bay_entry_y(i), bay_entry_x(i, count), entries[i].label);
}

void tradcom_draw_bay_bars()
{
    if (gamer == nullptr)
        return;
    BayEntry entries[max_bay_entries];
    const int count = bay_entries(entries);
    ui_set_font(nullptr);
    for (int i = 0; i < count; ++i) {
        const int y = bay_entry_y(i);
        const int x = bay_entry_x(i, count);
        // 30 free of 120 gives 25. The clamp keeps the bar within its frame when the free amount
        // is negative or above the capacity.
        const int percent = std::clamp(shares(entries[i].free * 100, entries[i].capacity), 0, 100);
        logistix_draw_bar(tradcom_art.slider_frame, tradcom_art.slider_fill, y + 14, x + 30, percent);
        // Clears the 30 pixels up to x + 211, the number's right edge, so that old digits do not
        // remain under a shorter number.
        blit_background_region(y, x + 181, 14, 30);
        char free[16];
        std::snprintf(free, sizeof free, "%d", entries[i].free);
        set_text_color(logistix_level_colour(entries[i].free, entries[i].capacity));
        ui_text_right(y, x + 211, free);
    }
}

void tradcom_draw_planet_info()
{
    // Both are needed: the planet for every line, and gamer for the dock location and the market
    // level.
    if (current_nav_planet == nullptr || gamer == nullptr)
        return;
    ui_set_font(&tradcom_art.planet_font);
    set_text_color(ui_value_colour);
    draw_planet_column(*current_nav_planet, current_nav_system);
    draw_base_column(*current_nav_planet);
}

void tradcom_contraband_search()
{
    // The call removes the goods as it searches, so by the time the box shows they are already
    // gone; 0 means nothing was found and the entry passes without a trace.
    if (tradcom_remove_contraband() == 0)
        return;
    // The violation and the log entry are recorded before the box, which waits for the player.
    gamer->addViolations(1);
    gamer->captainsLogEntry("", text_lookup("TRADCOM_VIOLATION"));
    show_violation_box();
}
