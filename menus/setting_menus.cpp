/*
 * Builds the menus that change one setting of the player's craft or of the commlink panel, and
 * carries out their choices. Each handler works in two ways: called with a null menu it builds and
 * returns its menu, and called with an existing one it applies the numbered choice. A choice that
 * is carried out closes every menu and returns null, while a number the handler does not accept
 * hands the same menu back unchanged. The commlink menu sets nothing itself and leads to three
 * submenus.
 */
#include "menus/setting_menus.h"

#include <iterator>
#include <string>

#include "core/text_table.h"
#include "menus/crew_ids.h"
#include "menus/menu_links.h"
#include "menus/popup_menu.h"
#include "objects/craft_actions.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/craft_voices.h"
#include "objects/dynamic.h"
#include "objects/flight_modes.h"
#include "render/host_services.h"
#include "ship/comm_messages.h"
#include "ship/commlink_settings.h"
#include "ship/gamer.h"

// Written when the cloak menu is built and read when a choice arrives, so a choice is judged by
// the text on screen even if the craft's anomaly has changed since.
bool cloak_menu_locked = false;

namespace {

constexpr int settings_mission_page = 6;
// The key handler's campaign-step command.
constexpr int settings_campaign_step_key = 646;
constexpr int settings_iod_switch_choice = 12;
// Choices 1 to 11 stand for levels 0 to 10, which leaves choice 12 free for the disruptor switch.
constexpr int settings_levels = 11;
constexpr int settings_voice_ms = 500;
constexpr int settings_shield_consumer = 8;
// Indexed by choice - 1, so choice 4 sets 75 percent.
constexpr int settings_shield_percents[] = {0, 25, 50, 75, 100};
constexpr int settings_delays = 10;
constexpr int settings_lines = 7;
constexpr int settings_icons = 8;

// Each menu passes the address of its own variable to the menu builder, so no two menus here share
// one.
int32_t settings_memory_mission = 0;
int32_t settings_memory_iod = 0;
int32_t settings_memory_pta = 0;
int32_t settings_memory_commlink = 0;
int32_t settings_memory_delay = 0;
int32_t settings_memory_lines = 0;
int32_t settings_memory_icons = 0;
int32_t settings_memory_shield = 0;
int32_t settings_memory_cloak = 0;
int32_t settings_memory_reactor = 0;
int32_t settings_memory_engine = 0;

// Builds a handler's menu from a menu text at the anchor.
Menu* settings_build(MenuHandler handler, int32_t* memory, const char* text)
{
    Menu* const menu = menu_create(menu_style_standard);
    menu_build_from_text(memory, menu, text, menu_anchor_x, menu_anchor_y, false);
    // Choices come back to the function that built the menu, which is why each handler passes
    // itself in.
    menu->handler = handler;
    return menu;
}

// The null result lets a handler finish in one return statement; the menu it was called with must
// not be used afterwards.
Menu* settings_done()
{
    menu_close_all();
    return nullptr;
}

// The result can be null, so callers test it before reading a field.
craft_control* settings_control()
{
    return craft_control_of(player_craft);
}

bool settings_in_command_craft()
{
    const craft_control* const control = settings_control();
    return control != nullptr && control->is_command_craft != 0;
}

// Any nonzero value counts as on: 0 becomes 1, while 1 and 2 both become 0.
uint8_t settings_toggled(uint8_t value)
{
    return value == 0 ? 1 : 0;
}

// In the command craft the last entry is the disruptor switch's check box, checked while it is on.
std::string settings_iod_text()
{
    // The marks are appended at the very end, so the looked-up text has to finish with the
    // switch's entry: "~" is added for off, "~*" for on.
    std::string text = text_lookup("MENU_IOD_SET");
    const craft_control* const control = settings_control();
    if (control != nullptr && control->is_command_craft != 0) {
        text += '~';
        if (control->iod_switch != 0)
            text += '*';
    }
    return text;
}

// A message already on the panel or queued stays (delay + 1) times its own time from now.
void settings_rescale_messages()
{
    // With comm_delay at 2, a node whose delay is 500 gets a timer of 1500. The timer is set
    // afresh, so time already counted down is not deducted. Channels without a node are skipped.
    for (comm_node* node : comm_channels) {
        if (node != nullptr)
            node->timer = (comm_delay + 1) * node->delay;
    }
}

}  // namespace

Menu* menu_mission(Menu* menu, int choice)
{
    if (menu == nullptr)
        return settings_build(menu_mission, &settings_memory_mission, text_lookup("MENU_MISSION"));
    if (choice == 1) {
        // Without a control record nothing is set, yet the menu still closes.
        if (craft_control* const control = settings_control()) {
            control->mfd_toggle_b = 1;
            control->mfd1_page = settings_mission_page;
        }
        return settings_done();
    }
    if (choice == 2) {
        menu_push_key(settings_campaign_step_key);
        return settings_done();
    }
    return menu;
}

Menu* menu_iod_set(Menu* menu, int choice)
{
    if (menu == nullptr)
        return settings_build(menu_iod_set, &settings_memory_iod, settings_iod_text().c_str());
    craft_control* const control = settings_control();
    if (choice >= 1 && choice <= settings_levels) {
        if (control != nullptr)
            control->iod_level = static_cast<int8_t>(choice - 1);
        return settings_done();
    }
    if (choice == settings_iod_switch_choice) {
        // The two tests are independent of each other. For an ATV each global flag is flipped from
        // its own value, so flags that differed before still differ afterwards.
        if (control != nullptr && control->is_command_craft != 0)
            control->toggle_iod_switch();
        if (control != nullptr && control->is_atv != 0) {
            iod_on = settings_toggled(iod_on);
            iod_mode = settings_toggled(iod_mode);
        }
        return settings_done();
    }
    return menu;
}

Menu* menu_pta_set(Menu* menu, int choice)
{
    if (menu == nullptr)
        return settings_build(menu_pta_set, &settings_memory_pta, text_lookup("MENU_PTA_SET"));
    if (choice < 1 || choice > settings_levels)
        return menu;
    craft_control* const control = settings_control();
    if (control == nullptr)
        return settings_done();
    // While weapons are not armed the old level counts as 0, whatever is stored. With a stored
    // level of 5 and weapons unarmed, choice 4 sets level 3, arms the weapons and speaks the line;
    // with weapons already armed, the same choice only changes the level.
    const int previous = control->weapons_armed != 0 ? control->pta_level : 0;
    control->pta_level = static_cast<int8_t>(choice - 1);
    if (control->pta_level != 0 && previous == 0) {
        control->weapons_armed = 1;
        player_craft->arm_weapons();
        crew_say(crew_post_tactical_officer, "DVV87PTO", settings_voice_ms);
    }
    // Level 0 also clears the armed flag, so the next nonzero level arms the weapons again.
    if (control->pta_level == 0)
        control->weapons_armed = 0;
    return settings_done();
}

Menu* menu_commlink(Menu* menu, int choice)
{
    if (menu == nullptr) {
        menu = settings_build(menu_commlink, &settings_memory_commlink, text_lookup("MENU_COMMLINK"));
        // Bounded by both the logged count and the array size, so a larger count cannot read past
        // the lines.
        for (int i = 0; i < comm_log_count && i < comm_log_line_count; ++i)
            menu_add_item(menu, menu_item_text, comm_log_lines[static_cast<size_t>(i)].c_str(), 1, true);
        // The log items were added after the text was laid out, so layout and centring must run
        // again to include them.
        menu_layout_vertical(menu, menu_anchor_x, menu_anchor_y, screen_height - 1);
        menu_center(menu, false, true);
        return menu;
    }
    switch (choice) {
    case 2: return menu_com_lines(nullptr, 0);
    case 3: return menu_com_icons(nullptr, 0);
    default:
        // The logged lines act as the first entry.
        return choice >= 1 ? menu_com_delay(nullptr, 0) : menu;
    }
}

// Choices 1 to 10 store delays 0 to 9.
Menu* menu_com_delay(Menu* menu, int choice)
{
    if (menu == nullptr)
        return settings_build(menu_com_delay, &settings_memory_delay, text_lookup("MENU_COM_DELAY"));
    if (choice < 1 || choice > settings_delays)
        return menu;
    comm_delay = choice - 1;
    // Must follow the assignment, because the rescaling reads the new comm_delay.
    settings_rescale_messages();
    return settings_done();
}

Menu* menu_com_lines(Menu* menu, int choice)
{
    if (menu == nullptr)
        return settings_build(menu_com_lines, &settings_memory_lines, text_lookup("MENU_COM_LINES"));
    if (choice < 1 || choice > settings_lines)
        return menu;
    // Choice 1 gives 2 lines and choice 7 gives 8.
    comm_lines = choice + 1;
    return settings_done();
}

Menu* menu_com_icons(Menu* menu, int choice)
{
    if (menu == nullptr)
        return settings_build(menu_com_icons, &settings_memory_icons, text_lookup("MENU_COM_ICONS"));
    if (choice < 1 || choice > settings_icons)
        return menu;
    // Stored as chosen, 1 to 8, without the offset the other two commlink submenus apply.
    comm_icons = choice;
    return settings_done();
}

Menu* menu_shield_set(Menu* menu, int choice)
{
    if (menu == nullptr) {
        // Only the command craft can show the text for missing shield power, and there a missing
        // gamer counts as no power.
        const bool unpowered =
            settings_in_command_craft() && (gamer == nullptr || gamer->powerFor(settings_shield_consumer) == 0);
        return settings_build(menu_shield_set, &settings_memory_shield,
            text_lookup(unpowered ? "MENU_NO_SHIELD_PWR" : "MENU_SHIELD_SET"));
    }
    if (choice < 1 || choice > static_cast<int>(std::size(settings_shield_percents)))
        return menu;
    set_player_shield_level(0, settings_shield_percents[choice - 1]);
    return settings_done();
}

Menu* menu_cloak_set(Menu* menu, int choice)
{
    if (menu == nullptr) {
        cloak_menu_locked = player_craft != nullptr && player_craft->anomaly != nullptr;
        return settings_build(menu_cloak_set, &settings_memory_cloak,
            text_lookup(cloak_menu_locked ? "MENU_CLOAK_LOCKED" : "MENU_CLOAK_SET"));
    }
    // A locked menu never reaches the cloak calls: choice 1 closes it and other numbers leave it
    // as it is.
    if (cloak_menu_locked)
        return choice == 1 ? settings_done() : menu;
    // With no player craft both tests fail, and the last branch returns the menu instead of
    // closing it.
    if (choice == 1 && player_craft != nullptr)
        player_craft->cloak_engage();
    else if (choice == 2 && player_craft != nullptr)
        player_craft->cloak_disengage();
    else
        return menu;
    return settings_done();
}

Menu* menu_reactor_set(Menu* menu, int choice)
{
    if (menu == nullptr)
        return settings_build(menu_reactor_set, &settings_memory_reactor, text_lookup("MENU_REACTOR_SET"));
    // Closing is reserved for a start or stop that was really requested; without a player craft,
    // both choices return the menu.
    if (choice == 1 && player_craft != nullptr)
        player_craft->reactor_start();
    else if (choice == 2 && player_craft != nullptr)
        player_craft->reactor_stop();
    else
        return menu;
    return settings_done();
}

Menu* menu_engine_set(Menu* menu, int choice)
{
    if (menu == nullptr)
        return settings_build(menu_engine_set, &settings_memory_engine, text_lookup("MENU_ENGINE_SET"));
    // Follows the same rule as the reactor menu: 1 starts, 2 stops, and a missing craft leaves the
    // menu in place.
    if (choice == 1 && player_craft != nullptr)
        player_craft->engines_start();
    else if (choice == 2 && player_craft != nullptr)
        player_craft->engines_stop();
    else
        return menu;
    return settings_done();
}
