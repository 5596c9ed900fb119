/*
 * Handlers for key presses in flight, each given the player's craft and control in a
 * flight_key_context and the code of the key. Where several keys share a handler, the code picks
 * the action. The handlers check whether the key applies at the moment, then open a screen, ask a
 * question or pass the work on, and a refused key is either silent or answered by a voice or a
 * beep.
 */
#include <algorithm>

#include "ai/craft_exit.h"
#include "computers/perscan.h"
#include "computers/tacops_keys.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "hud/hud_helpers.h"
#include "objects/craft_slots.h"
#include "objects/craft_voices.h"
#include "scene/picture_viewer.h"
#include "shell/comm_prompts.h"
#include "shell/flight_key_actions.h"
#include "shell/flight_key_rows.h"
#include "shell/frame_loop.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/screens.h"
#include "sound/frame_sound.h"
#include "sound/music_list.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/region_names.h"
#include "world/transitions.h"

namespace {

constexpr int question_priority = 271;
constexpr int cheat_damage = 5;
constexpr uint8_t cheat_hostile_race = 10;

// A channel's first message is on the panel once its count-down before display has run out.
bool comm_message_displayed()
{
    return std::any_of(comm_channels.begin(), comm_channels.end(),
        [](const comm_node* node) { return node != nullptr && node->state == 0; });
}

}  // namespace

// A question that waits on the comm panel until the player answers it.
void ask_question(const char* key, int mode)
{
    comm_message(0, text_lookup(key), "BEEP12.WAV", 0, question_priority, mode);
}

void key_quit(flight_key_context& keys, int code)
{
    // Only asks; nothing is shut down here. In external view mode 4 the key is ignored.
    if (external_view_mode != 4)
        ask_question("MAINLOOP_QUIT", prompt_quit);
}

void key_cheat_damage(flight_key_context& keys, int code)
{
    if (!cheat_keys_allowed())
        return;
    dynamic* const victim = viewed_object != nullptr ? viewed_object : keys.control.target;
    if (victim != nullptr) {
        victim->take_damage(cheat_damage, nullptr, "ALT-W", false, false);
        return;
    }
    dynamic& craft = keys.craft;
    const uint8_t invulnerable = craft.invulnerable;
    // The flag is lifted for this one hit so that it cannot hold the damage off, then put back as
    // it was. A viewed object or target, handled above, keeps its own flag.
    craft.invulnerable = 0;
    craft.take_damage(cheat_damage, nullptr, "ALT-W", false, false);
    craft.invulnerable = invulnerable;
}

void key_exit_craft(flight_key_context& keys, int code)
{
    if (keys.craft.anomaly == nullptr)
        player_exit_craft(keys.craft.region, 0);
}

// Alt+T, Alt+L and Alt+C: the ship-computer screens.
void key_screen(flight_key_context& keys, int code)
{
    // The comm link opens in any view, so it is handled before the view mode test that the other
    // two screens must pass.
    if (code == 246) {
        set_active_screen(screen_comm_link, nullptr, screen_flight);
        crew_say(3, "DVV83ICM", 500);
        return;
    }
    if (view_mode != 0)
        return;
    if (code == 220) {
        set_active_screen(screen_tactical, nullptr, screen_flight);
        crew_say(8, "DVV88DTO", 500);
    } else {
        set_active_screen(screen_logistix, nullptr, screen_flight);
    }
}

void key_perscan(flight_key_context& keys, int code)
{
    perscan_open ^= 1;
    // Closing runs perscan_init every time. Opening runs it only when no comm message is on the
    // panel, so a message being displayed holds it back.
    if (perscan_open == 0 || !comm_message_displayed())
        perscan_init();
}

void key_tacops(flight_key_context& keys, int code)
{
    // Only a command craft needs power for this; any other craft enters directly and without a
    // voice line.
    if (keys.control.is_command_craft != 0) {
        if (!keys.craft.power_available(4, 5)) {
            crew_say(8, "DVV88BTO", 500);
            return;
        }
        crew_say(8, "DVV88CTO", 500);
    }
    tacops_enter();
}

void key_dock(flight_key_context& keys, int code)
{
    // An anomaly answers with a beep, while a stranded craft gets no response at all.
    if (keys.craft.anomaly != nullptr)
        play_sound("BEEP01.WAV", nullptr, nullptr, 0, 1.0f, 0);
    else if (!keys.craft.is_stranded())
        transit_dock_player();
}

void key_save_screen(flight_key_context& keys, int code)
{
    // The test for a null gamer must stay first, since the game mode is read through it.
    if (gamer != nullptr && gamer->gameMode != game_mode_instant_action)
        active_screen = screen_profile_save;
}

void key_navitron(flight_key_context& keys, int code)
{
    if (view_mode != 0)
        return;
    if (!keys.craft.power_available(6, 5)) {
        crew_say(4, "DVV82MNO", 1000);
        return;
    }
    const region* const where = keys.craft.region;
    // A craft without a region still opens the screen, with null passed in place of the region's
    // name.
    set_active_screen(screen_navitron, where != nullptr ? region_display_name(where->name) : nullptr, 0);
    crew_say(4, "DVV82ONO", 500);
}

void key_galaxy_map(flight_key_context& keys, int code)
{
    galaxy_map_show();
}

void key_music(flight_key_context& keys, int code)
{
    if (code == 251)
        music_previous();
    else
        music_next();
}

void key_cheat_kill(flight_key_context& keys, int code)
{
    // There is no guard here because cheat_kill_target tests cheats_enabled itself.
    cheat_kill_target();
}

// Alt+/: the target turns on the player.
void key_cheat_turn(flight_key_context& keys, int code)
{
    dynamic* const target = keys.control.target;
    if (!cheat_keys_allowed() || target == nullptr || (target->flags & DYN_FLAG_LIGHT) != 0)
        return;
    target->race = cheat_hostile_race;
    // Leader and escort ties are cut before the new orders are given, so the target no longer
    // counts as a wingman when it had been one. The contact count is then set to -1, as its race
    // has changed.
    target->leader = nullptr;
    target->escort_target = nullptr;
    target->order_target = &keys.craft;
    target->set_target(&keys.craft);
    contact_count = -1;
}

void key_cheat_pause(flight_key_context& keys, int code)
{
    if (cheat_keys_allowed())
        pause_count = pause_count == 0 ? 1 : 0;
}
