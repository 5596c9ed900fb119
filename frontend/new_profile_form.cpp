/*
 * Runs the form that sets up a new player: names in a campaign game, and in a free-roaming game
 * also a column of fields with pick lists and a preview. The choices live in the shared
 * new_profile_form as indexes into the lists that field_texts builds. A pick goes from an arrow
 * button to pick_value, which stores the index, and refresh, which updates the dependent fields,
 * the asset name entry and the preview before the values are redrawn. new_profile_screen saves the
 * screen area first, builds the controls, waits for an answer and restores the area.
 */
#include "frontend/new_profile_form.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/data_error_log.h"
#include "core/diagnostics.h"
#include "core/launch_bases.h"
#include "core/text_table.h"
#include "frontend/new_profile_preview.h"
#include "frontend/popup_lists.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "frontend/ui_text_entry.h"
#include "frontend/ui_toolkit.h"
#include "render/gfx.h"
#include "ship/entity_defs.h"
#include "ship/new_profile_rules.h"
#include "ship/player_gear.h"

// True from the opening of new_profile_screen until the saved screen is back in place.
bool new_profile_form_open = false;
// Optional hook: when set, it is called once each time the form opens.
void (*new_profile_disable_buttons)() = nullptr;

namespace {

constexpr int form_top = 140;
constexpr int form_left = 82;
constexpr int form_bottom = 731;
constexpr int form_right = 681;
constexpr int first_row_y = 155;
constexpr int form_row_step = 20;
constexpr int label_x = 182;
constexpr int value_x = 192;
constexpr int box_characters = 24;
constexpr int arrow_gap = 10;
constexpr int preview_buttons_y = 432;
constexpr int button_y = 684;
constexpr int ok_command = 1;
constexpr int form_cancel_command = -1;
// The same value as ok_command, so wait_for_answer treats a finished text entry and the OK button
// alike.
constexpr int entry_command = 1;
constexpr int button_layer = 4;
constexpr int control_layer = 5;
// A layer of its own lets show_asset_name_entry remove this entry without touching the controls on
// layer 5.
constexpr int asset_name_layer = 6;
constexpr int pick_list_rows = 10;
constexpr int entity_exit_code = -1;

constexpr int name_row = 0;
// Shown but not picked: the zone follows from the chosen base, so the row has no entry in
// form_rows and no arrow.
constexpr int zone_row = 7;
constexpr int asset_name_row_roam = 12;
constexpr int asset_name_row_campaign = 1;
constexpr const char* name_mask = "XXXXXXXXXXXXXXXXXXX";

// The form's rows in the free-roaming game: field, label key, row.
struct FormRow {
    int field;
    const char* label;
    int row;
};
constexpr FormRow form_rows[] = {{field_sex, "FE_GAME_SEX", 1}, {field_race, "FE_GAME_RACE", 2},
    {field_caste, "FE_GAME_CASTE", 3}, {field_career, "FE_GAME_CAREER", 4}, {field_region, "FE_GAME_REGION", 5},
    {field_base, "FE_GAME_BASE", 6}, {field_asset_type, "FE_GAME_ACLASS", 8}, {field_asset_class, "FE_GAME_ATYPE", 9},
    {field_loadout, "FE_GAME_ALOADOUT", 10}, {field_gear, "FE_GAME_GEAR", 11}};

struct FormBitmaps {
    ui_bitmap ok;
    ui_bitmap cancel;
    ui_bitmap career;
    ui_bitmap gear;
    ui_bitmap asset;
};

FormBitmaps form_bitmaps = {};
// What was on the screen under the form, grabbed on opening and blitted back on closing.
ui_bitmap form_saved = {0, 0, -1, 0};
int preview_mode = preview_career;
// Tells whether the asset name entry is on its layer, so that repeated refreshes don't add it
// again and lose what was typed.
bool asset_entry_shown = false;
// The loadout labels, looked up once.
const char* loadout_labels[profile_loadout_labels] = {};

bool roam()
{
    return new_game_is_roam != 0;
}

// Row 7, for example, lies at 155 + 7 * 20 = 295.
int form_row_y(int row)
{
    return first_row_y + row * form_row_step;
}

int asset_name_row()
{
    return roam() ? asset_name_row_roam : asset_name_row_campaign;
}

// The box is as wide as 24 letters X in the current font, or 24 * 8 = 192 with no renderer.
// create_controls places the arrows by the same width, so they stay clear of the value.
int box_width()
{
    const std::string box(box_characters, 'X');
    return renderer != nullptr ? renderer->textWidth(box.c_str(), box_characters) : box_characters * 8;
}

int form_text_height()
{
    return renderer != nullptr ? renderer->textHeight("X", 1) : 14;
}

void blacken_box(int row)
{
    const int y = form_row_y(row);
    if (renderer != nullptr)
        renderer->fillRect(value_x, y - 1, value_x + box_width(), y + form_text_height() + 1, 0xFF000000);
}

// The box is blackened first, since a shorter text would leave the end of the old one visible.
void form_draw_value(int row, const std::string& text)
{
    blacken_box(row);
    set_text_color(ui_value_colour);
    ui_text_left(form_row_y(row), value_x, text.c_str());
}

const char* const* loadout_texts()
{
    // A filled first slot means the whole table was looked up. The pointers are kept between
    // visits, so the looked-up texts have to stay valid.
    if (loadout_labels[0] == nullptr) {
        loadout_labels[0] = text_lookup("FE_GAME_D");
        for (int i = 1; i < profile_loadout_labels; ++i) {
            const std::string key = "FE_GAME_" + std::to_string(i);
            loadout_labels[i] = text_lookup(key.c_str());
        }
    }
    return loadout_labels;
}

// The texts a field offers, in list order.
std::vector<std::string> field_texts(const NewProfileForm& form, int field)
{
    // The order matters: form.selection holds positions in this list, so a field's texts have to
    // run parallel to the list the rest of the form indexes.
    std::vector<std::string> texts;
    switch (field) {
    case field_sex: texts.assign(PROFILE_SEX_NAMES, PROFILE_SEX_NAMES + profile_sex_count); break;
    case field_race: texts.assign(PROFILE_RACE_NAMES, PROFILE_RACE_NAMES + profile_race_count); break;
    case field_caste: texts.assign(PROFILE_CASTE_NAMES, PROFILE_CASTE_NAMES + profile_caste_count); break;
    case field_career:
        for (const ProfileCareer& career : form.careers)
            texts.push_back(career.name);
        break;
    case field_region:
        for (const std::string& region : form.regions)
            texts.push_back(region_label(region));
        break;
    case field_base:
        for (const LaunchBaseDef& base : form.bases)
            texts.push_back(base_label(base.name));
        break;
    case field_asset_type: texts = form.types; break;
    case field_asset_class:
        for (const AssetClass* asset : form.classes)
            texts.emplace_back(asset->className());
        break;
    case field_loadout: texts.assign(loadout_texts(), loadout_texts() + profile_loadout_labels); break;
    case field_gear: texts.assign(player_gear.labels.begin(), player_gear.labels.end()); break;
    default: break;
    }
    return texts;
}

std::string selected_text(const NewProfileForm& form, int field)
{
    const std::vector<std::string> texts = field_texts(form, field);
    // The cast turns a negative selection into a huge index, so the one comparison catches it and
    // an index past the end; both give an empty text.
    const auto index = static_cast<std::size_t>(form.selection[field]);
    return index < texts.size() ? texts[index] : std::string();
}

void draw_values(const NewProfileForm& form)
{
    // The campaign form has just the two name rows, so there are no values to draw.
    if (!roam())
        return;
    for (const FormRow& row : form_rows)
        form_draw_value(row.row, selected_text(form, row.field));
    const LaunchBaseDef* const base = chosen_base(form);
    form_draw_value(zone_row, base != nullptr ? base->zone : "");
}

void draw_labels()
{
    set_text_color(ui_label_colour);
    ui_text_right(form_row_y(name_row), label_x, text_lookup("ROSTER_PLAYERNAME"));
    ui_text_right(form_row_y(asset_name_row()), label_x, text_lookup("ROSTER_ASSETNAME"));
    if (!roam())
        return;
    for (const FormRow& row : form_rows)
        ui_text_right(form_row_y(row.row), label_x, text_lookup(row.label));
    ui_text_right(form_row_y(zone_row), label_x, text_lookup("ROSTER_MZONE"));
}

// Goes by words within the type's name, so a longer name that contains CRUISER, CARRIER or
// TRANSPORT counts too.
bool capital_type(const NewProfileForm& form)
{
    const char* const type = chosen_type(form);
    return type != nullptr &&
           (std::strstr(type, "CRUISER") != nullptr || std::strstr(type, "CARRIER") != nullptr ||
               std::strstr(type, "TRANSPORT") != nullptr);
}

// Offers the asset name for a capital ship, or in a campaign game whatever the type; otherwise it
// takes the entry away.
void show_asset_name_entry(const NewProfileForm& form)
{
    if (capital_type(form) || !roam()) {
        if (!asset_entry_shown) {
            set_text_color(ui_value_colour);
            ui_text_entry_add(form_row_y(asset_name_row()) - 2, value_x, name_mask, new_profile_form.asset_name,
                asset_name_layer, entry_command, nullptr);
            asset_entry_shown = true;
        }
        return;
    }
    ui_hotspots_reset(asset_name_layer, 0);
    blacken_box(asset_name_row());
    // Cleared along with its entry, so a name typed for a carrier does not stay on after a switch
    // to a fighter.
    new_profile_form.asset_name[0] = '\0';
    asset_entry_shown = false;
}

// Brings the form up to date after a change to one field; -1 passes both tests below and so
// refreshes everything. The tests compare field numbers, so they depend on the order of the field
// constants.
void refresh(int field)
{
    NewProfileForm& form = new_profile_form;
    if (field <= field_career) {
        preview_mode = preview_career;
        ui_hotspots_reset(7, 0);
    }
    // Has to come before the asset name entry and the preview, which read the form's choices as
    // updated.
    new_profile_refresh(form, field);
    if (field <= field_asset_type)
        show_asset_name_entry(form);
    preview_draw(form, preview_mode, roam());
}

// The first entry a field's pick list offers: the race list skips its empty entry, the caste
// list EARTHCOM and INSURGENT unless the race is Terran.
int first_offered(const NewProfileForm& form, int field)
{
    if (field == field_race)
        return 1;
    if (field == field_caste && form.selection[field_race] != profile_race_terran)
        return profile_caste_military;
    return 0;
}

bool fighter_chosen(const NewProfileForm& form)
{
    const char* const type = chosen_type(form);
    return type != nullptr && std::strstr(type, "FIGHTER") != nullptr;
}

int pick_value(const ui_hotspot* spot)
{
    if ((ui_mouse_buttons & 1) == 0)
        return 0;
    NewProfileForm& form = new_profile_form;
    const int field = spot->command;
    // The loadout can be changed for fighters alone; for other types the click does nothing.
    if (field == field_loadout && !fighter_chosen(form))
        return 0;
    const std::vector<std::string> texts = field_texts(form, field);
    const int first = first_offered(form, field);
    // A list with fewer than two choices is not opened.
    if (static_cast<int>(texts.size()) - first < 2)
        return 0;
    int choice = -1;
    if (field == field_base || field == field_region) {
        std::vector<ui_list_entry> entries;
        for (const std::string& text : texts)
            entries.emplace_back(text.c_str());
        // Regions and bases can be added up without an offset, as first_offered gives 0 for them.
        // The entries point into texts, which has to stay alive until the list closes.
        choice = ui_listbox_vector(entries, pick_list_rows, spot->top, spot->left, 0, -1);
    } else {
        std::vector<const char*> pointers;
        for (std::size_t i = static_cast<std::size_t>(first); i < texts.size(); ++i)
            pointers.push_back(texts[i].c_str());
        choice = ui_listbox(pointers.data(), static_cast<int>(pointers.size()), spot->top, spot->left, 0, -1);
        // The list shown starts at first: picking the top race returns 0 and is stored as 1. A
        // negative result means no choice and stays as it is.
        if (choice >= 0)
            choice += first;
    }
    // Picking the current value again changes nothing, except for the base, where the refresh runs
    // anyway.
    if (choice < 0 || (choice == form.selection[field] && field != field_base))
        return 0;
    form.selection[field] = choice;
    // The gear list is kept in player_gear, whose own index has to follow the form's before
    // refresh draws the preview.
    if (field == field_gear)
        player_gear.index = choice;
    refresh(field);
    draw_values(form);
    return 0;
}

// The three preview buttons carry the preview mode as their command. The mode is kept, so later
// refreshes redraw the same preview until a field up to the career changes and sets it back to the
// career.
int pick_preview(const ui_hotspot* spot)
{
    if ((ui_mouse_buttons & 1) == 0)
        return 0;
    preview_mode = spot->command;
    preview_draw(new_profile_form, preview_mode, roam());
    return 0;
}

void create_controls()
{
    set_text_color(ui_value_colour);
    ui_text_entry_add(form_row_y(name_row) - 2, value_x, name_mask, new_profile_form.player_name, control_layer,
        entry_command, nullptr);
    // Cleared for each new form, so the refresh(-1) that follows in new_profile_screen adds the
    // asset name entry where it is wanted.
    asset_entry_shown = false;
    if (roam()) {
        const int arrow_x = value_x + box_width() + arrow_gap;
        // The field number is the button's command, and pick_value finds the field from it.
        for (const FormRow& row : form_rows)
            ui_button(&arrow_bitmaps[1][0], form_row_y(row.row), arrow_x, control_layer, row.field, pick_value);
        ui_button(&form_bitmaps.career, preview_buttons_y, 102, control_layer, preview_career, pick_preview);
        ui_button(&form_bitmaps.gear, preview_buttons_y, 212, control_layer, preview_gear, pick_preview);
        ui_button(&form_bitmaps.asset, preview_buttons_y, 322, control_layer, preview_asset, pick_preview);
    }
    preview_open();
}

void load_bitmaps()
{
    ui_bitmap_load("srb50.bmp", &form_bitmaps.asset);
    ui_bitmap_load("srb70.bmp", &form_bitmaps.gear);
    ui_bitmap_load("srb60.bmp", &form_bitmaps.career);
    ui_bitmap_load("srb01.bmp", &form_bitmaps.ok);
    ui_bitmap_load("srb11.bmp", &form_bitmaps.cancel);
}

void form_free_bitmaps()
{
    for (ui_bitmap* bitmap : {&form_bitmaps.asset, &form_bitmaps.gear, &form_bitmaps.career, &form_bitmaps.ok,
             &form_bitmaps.cancel})
        ui_bitmap_free(bitmap);
}

// OK counts once a name is typed and a base exists.
int wait_for_answer()
{
    while (true) {
        const int command = ui_wait_command();
        // Cancel's -1 and a 0 end the form at once, whatever has been typed.
        if (command <= 0)
            return command;
        // A positive command without a name or a base is dropped and the wait goes on, with no
        // message.
        if (!new_profile_form.bases.empty() && new_profile_form.player_name[0] != '\0')
            return command;
    }
}

}  // namespace

void new_profile_load_definitions()
{
    // The definitions are loaded once and shared; later calls return here. A failed load is fatal,
    // because the form can't go on without them.
    if (entity_defs.count() > 0)
        return;
    if (entity_defs.load("entity.ini") != 0) {
        log_fatal_error("Can't find file entity.ini");
        shutdown_and_exit(entity_exit_code);
    }
}

int new_profile_screen()
{
    load_bitmaps();
    new_profile_load_definitions();
    if (new_profile_disable_buttons != nullptr)
        new_profile_disable_buttons();
    new_profile_form_open = true;

    // Grabbed before the area is blackened. The bounds are inclusive, hence the + 1: 731 - 140 + 1
    // = 592 high and 681 - 82 + 1 = 600 wide.
    ui_subscreen_grab(&form_saved, form_top, form_left, form_bottom - form_top + 1, form_right - form_left + 1);
    if (renderer != nullptr)
        renderer->fillRect(form_left, form_top, form_right, form_bottom, 0xFF000000);
    // The names are emptied before the text entries are made on these buffers, so each form starts
    // blank; the other choices are left to refresh.
    new_profile_form.player_name[0] = '\0';
    new_profile_form.asset_name[0] = '\0';
    draw_labels();
    ui_hotspots_reset(1, 1);
    ui_button(&form_bitmaps.ok, button_y, 84, button_layer, ok_command, nullptr);
    ui_button(&form_bitmaps.cancel, button_y, 194, button_layer, form_cancel_command, nullptr);
    create_controls();
    // Fills the lists and settles the choices, so it has to run before draw_values reads them.
    refresh(-1);
    draw_values(new_profile_form);

    const int result = wait_for_answer();

    // The preview is closed before the saved area is drawn back over the form, and the saved image
    // is freed just after that blit.
    preview_close();
    ui_blit(form_saved, form_top, form_left, 0);
    ui_bitmap_free(&form_saved);
    new_profile_form_open = false;
    form_free_bitmaps();
    return result;
}
