/*
 * Lists the loaded space regions as three nested choices and runs the pending order with the one
 * picked. A handler called with a null menu clears its name array, refills it from the region
 * table and opens the menu; called with a menu, it takes the choice as a 1-based index into that
 * array. The quadrant and system handlers store their pick and then open the next menu, whose
 * filter reads it, so the order of the steps matters. The arrays borrow their strings and copy
 * none.
 */
#include "menus/hyperspace_menus.h"

#include <strings.h>

#include <span>
#include <string>

#include "core/region_table.h"
#include "core/text_table.h"
#include "menus/menu_orders.h"
#include "menus/popup_menu.h"
#include "world/region_load.h"
#include "world/region_names.h"

const char* hsd_quadrants[hsd_quadrant_capacity] = {};
const char* hsd_systems[hsd_system_capacity] = {};
const char* hsd_locales[hsd_locale_capacity] = {};
const char* hsd_quadrant = nullptr;
const char* hsd_system = nullptr;

namespace {

// Quadrants that are never a destination.
constexpr const char* hsd_closed_quadrants[] = {"eluria", "boranis", "perula", "ravix", "unknown"};

int32_t hsd_memory_quadrant = 0;
int32_t hsd_memory_system = 0;
int32_t hsd_memory_locale = 0;

bool hsd_same_name(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && strcasecmp(a, b) == 0;
}

bool hsd_closed(const char* quadrant)
{
    // A null quadrant matches nothing and so counts as open; hsd_list_names drops null names
    // itself before it asks.
    for (const char* closed : hsd_closed_quadrants) {
        if (hsd_same_name(quadrant, closed))
            return true;
    }
    return false;
}

// Whether an earlier entry already holds the name; names differ when they differ in more than
// case, so a name inside a longer one still gets its own entry.
bool hsd_listed(std::span<const char* const> listed, const char* name)
{
    for (const char* entry : listed) {
        if (hsd_same_name(entry, name))
            return true;
    }
    return false;
}

std::span<const region> hsd_regions()
{
    // Without a table the span is empty, so a menu still opens with its title and no entries.
    if (regions == nullptr)
        return {};
    return {regions, region_count};
}

std::string hsd_title(const char* key)
{
    // The title is followed by a separator row: a title T with names A and B ends up as
    // "T|-|A@|B@".
    std::string text = text_lookup(key);
    text += "|-";
    return text;
}

Menu* hsd_open(MenuHandler handler, int32_t* memory, const std::string& text)
{
    Menu* const menu = menu_create(menu_style_standard);
    menu_build_from_text(memory, menu, text.c_str(), menu_anchor_x, menu_anchor_y, false);
    menu->handler = handler;
    return menu;
}

// One entry per distinct name of the field, over the space regions that pass the filter.
template <class Accept>
std::string hsd_list_names(const char* title_key, std::span<const char*> names, const char* region::*field,
                           Accept accept)
{
    std::string text = hsd_title(title_key);
    std::size_t count = 0;
    for (const region& r : hsd_regions()) {
        // A full array ends the scan, so further names are left out and nothing is written past
        // the end.
        if (count == names.size())
            break;
        const char* const name = r.*field;
        // The null test must stand before the filter and the duplicate search. Only the filled
        // part of the array is searched, and the first spelling met is the one kept.
        if (r.surface_kind != 0 || name == nullptr || !accept(r) || hsd_listed(names.first(count), name))
            continue;
        names[count++] = name;
        text += '|';
        menu_append_name(text, name);
        text += '@';
    }
    return text;
}

bool hsd_valid(int choice, int capacity, const char* const* names)
{
    // Choice 1 is names[0]. Each build clears the array first, so with 3 names listed choice 4
    // finds a null slot and is refused although the capacity is larger.
    return choice >= 1 && choice <= capacity && names[choice - 1] != nullptr;
}

}  // namespace

Menu* menu_hsd_quadrant(Menu* menu, int choice)
{
    if (menu == nullptr) {
        std::fill(std::begin(hsd_quadrants), std::end(hsd_quadrants), nullptr);
        const std::string text = hsd_list_names("MENU_HSD_QUADRANT", hsd_quadrants, &region::quadrant_name,
                                                [](const region& r) { return !hsd_closed(r.quadrant_name); });
        return hsd_open(menu_hsd_quadrant, &hsd_memory_quadrant, text);
    }
    if (hsd_valid(choice, hsd_quadrant_capacity, hsd_quadrants)) {
        // Stored before the next call, because the system menu filters by it while it is built.
        hsd_quadrant = hsd_quadrants[choice - 1];
        menu_hsd_system(nullptr, 0);
    }
    return menu;
}

Menu* menu_hsd_system(Menu* menu, int choice)
{
    if (menu == nullptr) {
        std::fill(std::begin(hsd_systems), std::end(hsd_systems), nullptr);
        const std::string text = hsd_list_names("MENU_HSD_SYSTEM", hsd_systems, &region::prefix_name,
                                                [](const region& r) { return r.quadrant_name == hsd_quadrant; });
        return hsd_open(menu_hsd_system, &hsd_memory_system, text);
    }
    if (hsd_valid(choice, hsd_system_capacity, hsd_systems)) {
        hsd_system = hsd_systems[choice - 1];
        menu_hsd_locale(nullptr, 0);
    }
    return menu;
}

Menu* menu_hsd_locale(Menu* menu, int choice)
{
    if (menu == nullptr) {
        std::fill(std::begin(hsd_locales), std::end(hsd_locales), nullptr);
        std::string text = hsd_title("MENU_HSD_LOCALE");
        int count = 0;
        for (const region& r : hsd_regions()) {
            if (count == hsd_locale_capacity)
                break;
            if (r.surface_kind != 0 || r.quadrant_name != hsd_quadrant || r.prefix_name != hsd_system)
                continue;
            // The array keeps the region's own name for find_region; the entry shows its display
            // name.
            hsd_locales[count++] = r.name;
            text += '|';
            menu_append_name(text, region_display_name(r.name));
        }
        return hsd_open(menu_hsd_locale, &hsd_memory_locale, text);
    }
    if (!hsd_valid(choice, hsd_locale_capacity, hsd_locales))
        return menu;
    menu_close_all();
    // The name array outlives the closed menus, so the choice can still be read here. The
    // destination has to be set before the pending order runs.
    order_destination = find_region(hsd_locales[choice - 1]);
    return execute_pending_order();
}
