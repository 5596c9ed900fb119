/*
 * Builds the diagnostic menus and carries out what is chosen in them. An opening function first
 * sets the shared context: the region, the reference object and, from the map, the mode. The main
 * menu sets the mode when modifying or creating, and the race, caste and class menus then read it
 * to decide whether they act on the player, the target or a new object. Changes to the world
 * mostly end in debug_done. A menu function called with a null menu builds its menu; otherwise it
 * handles the choice.
 */
#include "menus/diagnostic_menus.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/diagnostics.h"
#include "draw/camera_view.h"
#include "menus/crew_ids.h"
#include "menus/popup_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/player_side.h"
#include "world/tacops_state.h"
#include "world/transit_control.h"

int debug_menu_mode = 0;
region* debug_region = nullptr;
dynamic* debug_ref_object = nullptr;
const class_entry* debug_class = nullptr;
dynamic* debug_new_object = nullptr;

namespace {

constexpr int debug_mode_self = 0;
constexpr int debug_mode_target = 1;
constexpr int debug_mode_create = 2;
constexpr int debug_person_slot = 66;
// CC is entry 1 and the three kinds of 16 fill entries 2 to 49, which makes FP entry 50. Its slot
// does not follow on from the others, so it is mapped by hand.
constexpr int debug_switch_person_entry = 50;
// Must equal the number of names in the "Set Race" text.
constexpr int debug_races = 15;

// The switches in menu order (beam before laser), each with its entry text.
struct debug_switch {
    // Index into diagnostic_flags. It is looked up through the table because the menu order need
    // not be the flag order.
    int flag;
    const char* entry;
};
// The row order sets the menu numbers, and there must be diagnostic_flag_count rows for the entry
// after them to be numbered correctly. Each text ends in the check box sign so that
// debug_main_text can add the tick.
constexpr debug_switch debug_switches[] = {
    {diag_disable_collision, "|Disable Collision Detect ~"},
    {diag_disable_object_tracking, "|Disable Object Tracking ~"},
    {diag_disable_missile_tracking, "|Disable Missile Tracking ~"},
    {diag_disable_gun_tracking, "|Disable Gun Tracking ~"},
    {diag_disable_turret_tracking, "|Disable Turret Tracking ~"},
    {diag_disable_beam_rendering, "|Disable Beam Rendering ~"},
    {diag_disable_laser_rendering, "|Disable Laser Rendering ~"},
    {diag_disable_planet_rendering, "|Disable Planet Rendering ~"},
    {diag_disable_dynamic_rendering, "|Disable Dynamic Rendering ~"},
    {diag_disable_shield_anims, "|Disable Shield Anims ~"},
    {diag_disable_font_display, "|Disable Font Display ~"},
    {diag_disable_icon_display, "|Disable Icon Display ~"},
};
// Six entries come before the switches, as separators take no number. The twelve switches are
// therefore 7 to 18 and the colours entry is 19.
constexpr int debug_first_switch_entry = 7;
constexpr int debug_colours_entry = debug_first_switch_entry + diagnostic_flag_count;

// The contact kinds' palette colours, a separator before the region items'.
struct debug_colour {
    int palette;
    const char* label;
};
// A row without a label is the separator. The other rows need a palette number other than 0,
// because it is written into the text as a single character and a zero would end the string.
constexpr debug_colour debug_colours[] = {{10, "Friendly"}, {101, "Independent"}, {79, "Enemy"}, {7, "Disabled"},
    {15, "Threat"}, {11, "Tractor"}, {14, "Fatal"}, {9, "Undefined/Neutral"}, {8, "SOS"}, {0, nullptr}, {99, "Planet"},
    {40, "Moon"}, {111, "Jumpgate"}, {92, "Fluxfield"}, {127, "Wormhole"}, {74, "Blackhole/Debris Field/Hazard"}};

int32_t debug_memory_main = 0;
int32_t debug_memory_modify = 0;
int32_t debug_memory_race = 0;
int32_t debug_memory_caste = 0;
int32_t debug_memory_switch = 0;
int32_t debug_memory_colours = 0;

Menu* debug_build(MenuHandler handler, int32_t* memory, const char* text)
{
    Menu* const menu = menu_create(menu_style_standard);
    menu_build_from_text(memory, menu, text, menu_anchor_x, menu_anchor_y, false);
    menu->handler = handler;
    return menu;
}

// The world changed: the contact list is rebuilt, and every menu closes.
Menu* debug_done()
{
    contact_count = -1;
    menu_close_all();
    return nullptr;
}

dynamic* debug_player_target()
{
    // The target is returned whatever its flags are; it is null when the player's craft has no
    // control record.
    const craft_control* const control = craft_control_of(player_craft);
    return control != nullptr ? control->target : nullptr;
}

std::string debug_main_text()
{
    std::string text = "Diagnostic Menu|-|Modify Self @|Modify Target @|Create @|-|Switch To @|-|Kill Alter Ego|"
                       "Destroy Alter Ego Asset";
    // The text is put together again at each opening, so the ticks show the current flags.
    for (const debug_switch& s : debug_switches) {
        text += s.entry;
        if (diagnostic_flags[s.flag] != 0)
            text += '*';
    }
    return text + "|-|Check Menu Colours";
}

void debug_kill_alter_ego()
{
    // Nothing happens when there is no gamer or the player's post is empty.
    if (PERSON_CLASS* const self = gamer != nullptr ? gamer->crewMember(crew_post_player) : nullptr)
        self->die();
}

void debug_destroy_asset()
{
    if (player_craft != nullptr)
        player_craft->kill(nullptr, false, "Menu Cheat");
}

}  // namespace

void debug_menu_open()
{
    // The context is set before the menu opens because creating an object uses it. Without a craft
    // both values are null and the menu opens all the same.
    debug_region = player_craft != nullptr ? player_craft->region : nullptr;
    debug_ref_object = player_craft;
    menu_diagnostic(nullptr, 0);
}

void debug_map_menu_open()
{
    // The map goes straight to the class list, past the main menu that would otherwise set the
    // mode, so the mode is set here.
    debug_menu_mode = debug_mode_create;
    debug_region = map_region;
    debug_ref_object = tacops_object;
    if (debug_region != nullptr && debug_ref_object != nullptr)
        menu_debug_select_class(nullptr, 0);
}

Menu* menu_diagnostic(Menu* menu, int choice)
{
    if (menu == nullptr) {
        // What an earlier round created or chose is forgotten, so the race and caste menus cannot
        // change an old object by mistake.
        debug_new_object = nullptr;
        debug_class = nullptr;
        return debug_build(menu_diagnostic, &debug_memory_main, debug_main_text().c_str());
    }
    if (choice >= debug_first_switch_entry && choice < debug_colours_entry) {
        // Choice 9 gives row 2, the missile tracking switch, and through it the flag. Any value
        // other than 0 counts as on and becomes 0.
        uint8_t& flag = diagnostic_flags[debug_switches[choice - debug_first_switch_entry].flag];
        flag = flag != 0 ? 0 : 1;
        return debug_done();
    }
    switch (choice) {
    case 1:
    case 2:
        // The mode has to be set before "Modify" opens, since that menu and the ones below it only
        // read it.
        debug_menu_mode = choice == 1 ? debug_mode_self : debug_mode_target;
        return menu_debug_modify(nullptr, 0);
    case 3: debug_menu_mode = debug_mode_create; return menu_debug_select_class(nullptr, 0);
    case 4: return menu_debug_switch_to(nullptr, 0);
    case 5: debug_kill_alter_ego(); return debug_done();
    case 6: debug_destroy_asset(); return debug_done();
    case debug_colours_entry: return menu_check_colours(nullptr, 0);
    default: return menu;
    }
}

Menu* menu_debug_modify(Menu* menu, int choice)
{
    if (menu == nullptr)
        return debug_build(menu_debug_modify, &debug_memory_modify, "Modify|-|Race @|Caste @|Class @");
    // The choices only lead on to other menus; whether the player or the target is changed was
    // settled by the mode.
    switch (choice) {
    case 1: return menu_debug_set_race(nullptr, 0);
    case 2: return menu_debug_set_caste(nullptr, 0);
    case 3: return menu_debug_select_class(nullptr, 0);
    default: return menu;
    }
}

Menu* menu_debug_set_race(Menu* menu, int choice)
{
    if (menu == nullptr) {
        return debug_build(menu_debug_set_race, &debug_memory_race,
            "Set Race|-|Mixed|Terran|Empirian|Vesperon|Credian|Kandorian|Mandorian|Zelon|Valkerie|Falkerie|"
            "Gammulan|Syrion|Droidan|Galaxian|Unexplored");
    }
    if (choice < 1 || choice > debug_races)
        return menu;
    // Races are stored from 0, so choice 1, Mixed, is race 0 and choice 15 is race 14.
    const auto race = static_cast<uint8_t>(choice - 1);
    if (debug_menu_mode == debug_mode_self) {
        // The player's race is kept in a variable of its own and set_player_race_caste has to
        // follow it, while a target's race is written straight into the object.
        player_race = race;
        set_player_race_caste();
    } else if (debug_menu_mode == debug_mode_target) {
        if (dynamic* const target = debug_player_target())
            target->race = race;
    } else if (debug_menu_mode == debug_mode_create && debug_new_object != nullptr) {
        // A new object goes on to the caste menu, so debug_done is not reached here and the
        // contact list must be marked on this path.
        contact_count = -1;
        debug_new_object->race = race;
        menu_debug_set_caste(nullptr, 0);
        return menu;
    }
    return debug_done();
}

Menu* menu_debug_set_caste(Menu* menu, int choice)
{
    if (menu == nullptr) {
        return debug_build(menu_debug_set_caste, &debug_memory_caste,
            "Set Caste|-|Military|Explorer|Colonist|Scientist|Earthcom|Police|Raider|Insurgent|Assassin|Diplomat|"
            "Mercenary|Paramedic|Hacker|Trader|Criminal|Commercial|Journalist|Worker|Tourist|Hazard");
    }
    if (choice < 1 || choice > object_caste_count)
        return menu;
    // Castes are stored from 0 like races: choice 7, Raider, becomes 6. On an object the value
    // goes into the side field.
    const auto caste = static_cast<uint8_t>(choice - 1);
    if (debug_menu_mode == debug_mode_self) {
        player_caste = caste;
        set_player_race_caste();
    } else if (debug_menu_mode == debug_mode_target) {
        if (dynamic* const target = debug_player_target())
            target->side = caste;
    } else if (debug_menu_mode == debug_mode_create && debug_new_object != nullptr) {
        debug_new_object->side = caste;
    }
    return debug_done();
}

Menu* menu_debug_switch_to(Menu* menu, int choice)
{
    if (menu == nullptr) {
        std::string text = "Switch To|-|CC";
        // Text order must follow slot order: CC is slot 0, FC 1 to 16, SC 17 to 32 and OV 33 to
        // 48. SC3 is choice 20 and so slot 19.
        for (const char* kind : {"FC", "SC", "OV"}) {
            for (int k = 1; k <= 16; ++k)
                text += "|" + std::string(kind) + std::to_string(k);
        }
        return debug_build(menu_debug_switch_to, &debug_memory_switch, (text + "|FP").c_str());
    }
    if (choice < 1)
        return menu;
    const int slot = choice == debug_switch_person_entry ? debug_person_slot : choice - 1;
    if (slot >= craft_slot_count)
        return menu;
    craft_slot& taken = craft_slots[slot];
    // Only a slot with deploy_state 1 can be taken over; for another the menus close and control
    // stays where it was.
    if (taken.deploy_state == 1) {
        // The old craft and view are read before player_craft changes, because
        // transit_take_control is given both.
        const dynamic* const previous = player_craft;
        const int previous_view = view_mode;
        player_craft = &taken;
        transit_take_control(previous, previous_view);
    }
    menu_close_all();
    return nullptr;
}

Menu* menu_check_colours(Menu* menu, int choice)
{
    if (menu == nullptr) {
        std::string text = "Check Menu Colours|-";
        for (const debug_colour& c : debug_colours) {
            if (c.label == nullptr) {
                text += "|-";
                continue;
            }
            // The colour is an escape character, the letter c and the palette number as one
            // character, placed directly before the label.
            text += "|\033c";
            text += static_cast<char>(c.palette);
            text += c.label;
        }
        return debug_build(menu_check_colours, &debug_memory_colours, text.c_str());
    }
    // The entries only show colours, so choosing one just closes the menus.
    if (choice < 1)
        return menu;
    menu_close_all();
    return nullptr;
}
