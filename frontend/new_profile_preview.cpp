/*
 * Draws what the new-profile form's current choices lead to, reading the form and the player's
 * gear without changing them. The background saved by preview_open is put back at the start of
 * preview_draw, which then goes one of three ways by mode. The asset way shows a picture and lists
 * the loadout, which is worked out again from the form at each draw. One picture is held at a
 * time, and it stays loaded until the next one replaces it or preview_close frees it.
 */
#include "frontend/new_profile_preview.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "core/asset_manager.h"
#include "core/fp_gear.h"
#include "core/item_defs.h"
#include "core/loadouts.h"
#include "core/text_table.h"
#include "frontend/ui_toolkit.h"
#include "render/gfx.h"
#include "ship/new_profile_rules.h"
#include "ship/player_gear.h"

namespace {

constexpr int preview_top = 160;
constexpr int preview_left = 620;
constexpr int preview_height = 400;
constexpr int preview_width = 320;
constexpr int loadout_top = 460;
constexpr int loadout_x = 820;
constexpr int loadout_row = 16;
constexpr int loadout_band_height = 200;
constexpr int gear_heading_x = 740;
constexpr int gear_name_x = 750;
constexpr int gear_row = 20;

ui_bitmap preview_background = {0, 0, -1, 0};
ui_bitmap preview_picture = {0, 0, -1, 0};

bool fighter_type(const NewProfileForm& form)
{
    // The match is on part of the text, so a longer type name that contains FIGHTER counts as
    // well.
    const char* const type = chosen_type(form);
    return type != nullptr && std::strstr(type, "FIGHTER") != nullptr;
}

// The ten items of the chosen loadout, or of the class's own list; null when none applies.
const int32_t* loadout_items(const NewProfileForm& form, int32_t (&scratch)[loadout_size])
{
    // The field holds the loadout index plus one: 2 picks loadouts[1], and 0 or below means no
    // explicit choice. An explicit choice is taken without looking at the asset type.
    const int choice = form.selection[field_loadout];
    if (choice > 0)
        return static_cast<std::size_t>(choice - 1) < loadouts.size() ? loadouts[static_cast<std::size_t>(choice - 1)].values : nullptr;
    if (!fighter_type(form))
        return nullptr;
    const AssetClass* const asset = chosen_asset_class(form);
    if (asset != nullptr && asset->hasLoadout()) {
        // The class hands out its items one by one, so they are gathered in the caller's array.
        // The returned pointer is then good only as long as that array.
        for (int i = 0; i < loadout_size; ++i)
            scratch[i] = asset->loadoutItem(i);
        return scratch;
    }
    return loadouts.size() > 1 ? loadouts[1].values : nullptr;
}

const char* item_name(int item)
{
    return item_defs != nullptr && item >= 0 && item < item_def_count ? item_defs[item].name : "";
}

void show_picture(const std::string& file)
{
    ui_bitmap_free(&preview_picture);
    ui_bitmap_load(file.c_str(), &preview_picture);
    ui_blit(preview_picture, preview_top, preview_left, 0);
}

void draw_loadout(const NewProfileForm& form)
{
    // The band is cut from the saved background, whose rows count from preview_top, hence the
    // subtraction: screen row 460 is its row 300. It wipes the part of the asset picture that
    // would lie behind the lines.
    ui_blit_part(preview_background, loadout_top - preview_top, 0, loadout_band_height, preview_width, loadout_top,
        preview_left, 0);
    set_text_color(ui_value_colour);
    int y = loadout_top;
    for (const std::string& line : loadout_lines(form)) {
        ui_text_left(y, loadout_x, line.c_str());
        y += loadout_row;
    }
}

void draw_gear_list(const char* heading_key, const std::vector<GearItem>& list, int& y)
{
    // An empty list leaves y alone, so its heading takes no room and the next list moves up.
    if (list.empty())
        return;
    set_text_color(ui_label_colour);
    ui_text_right(y, gear_heading_x, text_lookup(heading_key));
    ui_set_font(nullptr);
    for (const GearItem& entry : list) {
        set_text_color(ui_value_colour);
        ui_text_left(y, gear_name_x, entry.name);
        char count[16];
        std::snprintf(count, sizeof count, "%d", entry.count);
        const int width = renderer != nullptr ? renderer->textWidth(entry.name, static_cast<int>(std::strlen(entry.name))) : 0;
        ui_text_left(y, gear_name_x + width + 5, count);
        y += gear_row;
    }
}

}  // namespace

std::string asset_picture_name(const char* model)
{
    // Two characters go and the dot stays, so the name must end in a two-letter extension. The
    // model must not be null.
    std::string picture = model;
    if (picture.size() >= 2)
        picture.resize(picture.size() - 2);
    return picture + "bmp";
}

std::vector<std::string> loadout_lines(const NewProfileForm& form)
{
    int32_t scratch[loadout_size] = {};
    const int32_t* const items = loadout_items(form, scratch);
    std::vector<std::string> lines;
    if (items == nullptr)
        return lines;
    // The map merges repeats and sorts by item number: 7, 3, 7 and seven times -1 give "1x" of
    // item 3, then "2x" of item 7. Numbers outside the item table are passed over.
    std::map<int, int> counts;
    for (int i = 0; i < loadout_size; ++i) {
        if (items[i] >= 0 && items[i] < item_def_count)
            ++counts[items[i]];
    }
    for (const auto& [item, count] : counts) {
        char line[48];
        std::snprintf(line, sizeof line, "%dx %s", count, item_name(item));
        lines.emplace_back(line);
    }
    return lines;
}

void preview_open()
{
    ui_bitmap_free(&preview_background);
    ui_subscreen_grab(&preview_background, preview_top, preview_left, preview_height, preview_width);
}

void preview_close()
{
    ui_bitmap_free(&preview_picture);
    ui_bitmap_free(&preview_background);
}

void preview_draw(const NewProfileForm& form, int mode, bool roam)
{
    ui_blit(preview_background, preview_top, preview_left, 0);
    if (mode == preview_gear) {
        gear_preview_draw();
        return;
    }
    if (mode == preview_career) {
        // The cast turns a negative selection into a huge number, so one comparison rejects both
        // ends.
        const ProfileCareer* const career =
            static_cast<std::size_t>(form.selection[field_career]) < form.careers.size() ? &form.careers[static_cast<std::size_t>(form.selection[field_career])] : nullptr;
        if (roam && career != nullptr)
            show_picture(career->picture);
        return;
    }
    const AssetClass* const asset = chosen_asset_class(form);
    // The class named "none" has no picture, but the loadout is still drawn below.
    if (asset != nullptr && std::strcmp(asset->name(), "none") != 0)
        show_picture(asset_picture_name(asset->name()));
    draw_loadout(form);
}

void gear_preview_draw()
{
    const GearCareer* const career = player_gear.career;
    if (career == nullptr || career->profiles.empty())
        return;
    // An index outside the list, negative ones included, falls back to the first profile.
    const std::size_t index = static_cast<std::size_t>(player_gear.index);
    const GearProfile& profile = career->profiles[index < career->profiles.size() ? index : 0];
    // One y runs through the six lists, each starting where the one before it ended.
    int y = preview_top;
    draw_gear_list("ROSTER_GEAR1", profile.standard, y);
    draw_gear_list("ROSTER_GEAR2", profile.primary, y);
    draw_gear_list("ROSTER_GEAR3", profile.secondary, y);
    draw_gear_list("ROSTER_GEAR4", profile.auxiliary, y);
    draw_gear_list("ROSTER_GEAR5", profile.armor, y);
    draw_gear_list("ROSTER_GEAR6", profile.ammo, y);
}
