/*
 * Turns an object into one menu line whose columns are parted by tabs. A live object goes through
 * table_live_line, which adds region, names, condition and range in a fixed order; any other
 * object gets a short line built on the spot. Empty columns keep their tabs, so that lines of both
 * sorts stay aligned.
 */
#include "menus/craft_table_text.h"

#include <cstdint>
#include <cstdio>

#include "core/race_names.h"
#include "hud/hud_helpers.h"
#include "menus/popup_menu.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "world/contact_list.h"
#include "world/region_load.h"
#include "world/region_names.h"

namespace {

// Display flag of objects whose condition is not shown (indestructible scenery).
constexpr uint32_t table_no_condition_flag = 0x1000000;
constexpr char table_colour_escape = 27;
constexpr int table_number_size = 48;

void table_region(std::string& text, const dynamic& object)
{
    if (object.region != nullptr)
        menu_append_name(text, region_display_name(region_name(object.region)));
}

void table_condition(std::string& text, const dynamic& object)
{
    if ((object_display_flags(&object) & table_no_condition_flag) != 0) {
        // Bare tabs stand in for the SHE, HUL and INT columns, so a range appended next still
        // falls in its own column.
        text += "\t\t\t";
        return;
    }
    char numbers[table_number_size];
    std::snprintf(numbers, sizeof numbers, "\tSHE:%d\tHUL:%d\tINT:%d", static_cast<int>(object.shield),
                  static_cast<int>(object.hull), static_cast<int>(object.integrity));
    text += numbers;
}

void table_range(std::string& text, const dynamic& object)
{
    if (player_craft == nullptr || player_craft->region != object.region)
        return;
    vec3d offset;
    char range[table_number_size];
    format_range(range, sizeof range, "\tRNG:", vec3d_length(vec3d_sub(offset, object.pos, player_craft->pos)));
    text += range;
}

void table_live_line(std::string& text, dynamic& object)
{
    text += '|';
    text += table_colour_escape;
    text += 'c';
    // The colour goes in as one raw byte after the escape and 'c', not as digits.
    text += static_cast<char>(contact_colour(&object, object_display_flags(&object)));
    table_region(text, object);
    text += '\t';
    const char* const columns[] = {race_abbrev(object.race), caste_abbrev(object.side), object_short_name(&object),
                                   object.order_name()};
    for (const char* column : columns) {
        menu_append_name(text, column);
        text += '\t';
    }
    // An object that targets itself is shown without a target; the tab below is added either way.
    if (object.target != nullptr && object.target != &object)
        menu_append_name(text, object_short_name(object.target));
    text += '\t';
    table_condition(text, object);
    table_range(text, object);
}

}  // namespace

void craft_table_text(std::string& text, dynamic* object)
{
    if (object == nullptr)
        return;
    if ((object->flags & DYN_FLAG_LIVE) != 0) {
        table_live_line(text, *object);
        return;
    }
    text += '|';
    table_region(text, *object);
    // Three tabs skip race and caste, which puts the name in the fourth column, as on a live line.
    text += "\t\t\t";
    menu_append_name(text, object_short_name(object));
}
