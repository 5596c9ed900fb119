/*
 * Keeps the roster's categories and drives its frames. perscan_init resets the screen state and
 * takes the crew counts from the player's asset class; perscan_draw then recounts the visitors,
 * passes the mouse on and has the list drawn. Expanded and label flags are not touched by
 * perscan_init: only perscan_setup puts the whole table back to its start values.
 */
#include "computers/perscan.h"

#include <algorithm>

#include "computers/perscan_screen.h"
#include "core/asset_manager.h"
#include "core/fixed_math.h"
#include "draw/g2d_frame.h"
#include "frontend/ui_host.h"
#include "render/host_services.h"
#include "ship/gamer.h"

namespace {

// Slot ranges join without gaps or overlaps, but rows follow the display order: medics stand third
// although their slots 57 to 76 come after both engineer groups.
constexpr std::array<perscan_category, perscan_category_count> perscan_table{{
    {"OFFICERS", 0, 9, 0, 1, 1, nullptr, {}, {}, 0, 0, 0, 0},
    {"PILOTS", 9, 17, 0, 1, 1, nullptr, {}, {}, 0, 0, 0, 0},
    {"MEDICS", 57, 77, 0, 1, 0, "medic.bmp", {}, {}, 0, 0, 0, 0},
    {"SYSTEMS ENGINEERS", 17, 37, 0, 1, 0, "sengineer.bmp", {}, {}, 0, 0, 0, 0},
    {"FLIGHT ENGINEERS", 37, 57, 0, 1, 0, "fengineer.bmp", {}, {}, 0, 0, 0, 0},
    {"MARINES", 77, 117, 0, 1, 0, nullptr, {}, {}, 0, 0, 0, 0},
    {"GUESTS", 117, 157, 0, 1, 1, nullptr, {}, {}, 0, 0, 0, 0},
    {"PRISONERS", 157, 197, 0, 1, 0, nullptr, {}, {}, 0, 0, 0, 0},
    {"INTRUDERS", 197, 237, 0, 1, 0, nullptr, {}, {}, 0, 0, 0, 0},
    {"END OF LOG", 0, 0, 0, 0, 0, nullptr, {}, {}, 0, 0, 0, 0},
}};

// The asset class's crew group behind the count of each crew category; the visitors after
// them are counted at every drawing.
constexpr int perscan_crew_groups[] = {0, 1, 4, 2, 3, 5};

int perscan_group_count(const AssetClass* asset, int group)
{
    return asset != nullptr ? asset->crewGroup[group].count : 0;
}

int perscan_count_listed(const perscan_category& category)
{
    int listed = 0;
    for (int slot = category.first; slot < category.end; ++slot)
        listed += perscan_listed(slot) ? 1 : 0;
    return listed;
}

}  // namespace

std::array<perscan_category, perscan_category_count> perscan_categories = perscan_table;
int perscan_open = 0;
perscan_screen_state perscan_screen;

int perscan_x(int design)
{
    // Scales from a design 640 units wide: on a 1280-pixel screen 320 becomes 640.
    return fmuldiv(static_cast<float>(design), static_cast<float>(screen_width), 640.0f);
}

int perscan_y(int design)
{
    return fmuldiv(static_cast<float>(design), static_cast<float>(screen_height), 480.0f);
}

int perscan_strip_top()
{
    return screen_height - perscan_y(perscan_header_height) - 1;
}

bool perscan_listed(int slot)
{
    // An empty slot, an inactive person and a missing player record all mean no row.
    const PERSON_CLASS* const person = gamer != nullptr ? gamer->crewMember(slot) : nullptr;
    return person != nullptr && person->isActive();
}

void perscan_setup()
{
    perscan_categories = perscan_table;
}

void perscan_sections_init()
{
    perscan_setup();
}

void perscan_init()
{
    perscan_screen = perscan_screen_state{};
    perscan_screen.layoutPending = true;
    const AssetClass* const asset = gamer != nullptr ? gamer->getAssetClass() : nullptr;
    for (int i = perscan_officers; i <= perscan_marines; ++i) {
        perscan_category& category = perscan_categories[static_cast<size_t>(i)];
        category.count = perscan_group_count(asset, perscan_crew_groups[i]);
        // Cuts the slots to the crew size: 12 medics end at 57 + 12 = 69, while 30 stop at the
        // table's 77. The limit comes from the constant table because an earlier opening may have
        // shortened the live one.
        if (i != perscan_officers)
            category.end = std::min(perscan_table[static_cast<size_t>(i)].end, category.first + category.count);
    }
    // The player heads the officers.
    ++perscan_categories[perscan_officers].count;
}

void perscan_draw()
{
    for (const int visitors : {perscan_guests, perscan_prisoners, perscan_intruders}) {
        perscan_category& category = perscan_categories[static_cast<size_t>(visitors)];
        category.count = perscan_count_listed(category);
    }
    set_viewport(0, 0, screen_width - 1, screen_height - 1);
    // Headers and boxes have no positions until the list has been laid out, so the mouse is left
    // out of the first frame. Later, a false result from perscan_mouse ends the frame undrawn.
    if (!perscan_screen.layoutPending) {
        const UiWindowState window = ui_host.window_state();
        if (!perscan_mouse(window.mouse_x, window.mouse_y, window.mouse_buttons))
            return;
    }
    perscan_draw_list();
}
