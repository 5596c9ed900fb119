/*
 * Turns a key code into an answer to the question at the front of the comm channel and runs the
 * game action that belongs to it. comm_prompt_key first withdraws a question whose target is gone,
 * then checks that the front message is waiting, and passes the panel mode with a yes, no or other
 * answer to prompt_answer. Closing a question has two halves, clearing comm_panel_mode and
 * lowering the front node's timer, and some answers do just the first. The pause notice differs
 * from the rest by holding the game in a key loop of its own.
 */
#include "shell/comm_prompts.h"

#include <cstring>

#include "core/region_table.h"
#include "draw/camera_view.h"
#include "menus/portal_menu.h"
#include "objects/craft_actions.h"
#include "objects/craft_slots.h"
#include "objects/view_selection.h"
#include "scene/picture_viewer.h"
#include "shell/flight_key_actions.h"
#include "shell/frame_loop.h"
#include "shell/key_input.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/profile_slots.h"
#include "ship/screens.h"
#include "sound/frame_sound.h"
#include "sound/music_list.h"
#include "world/transit_answers.h"
#include "world/transitions.h"

int pause_prompt_count = 0;
int (*pause_read_key)() = read_command_key;

namespace {

enum PromptAnswer { prompt_yes, prompt_no, prompt_other };

constexpr int prompt_transfer_cargo = 7;
constexpr int prompt_deliver = 6;
constexpr int prompt_recover = 10;
constexpr int prompt_capture = 14;
constexpr int prompt_notice = 4;
constexpr int prompt_commlink = 11;
constexpr int prompt_station = 16;
constexpr int prompt_portal = 17;
constexpr int prompt_quit_unsaved = 18;
constexpr int prompt_screen = 20;
constexpr uint8_t transit_planetfall_after_jump = 0x40;
constexpr int quick_save_slot = 9;
constexpr int quick_save_name_size = 1024;
constexpr float planetfall_reach = 10000000.0f;

comm_node* prompt_front()
{
    return comm_channels[0];
}

void prompt_answered()
{
    comm_panel_mode = 0;
}

// The panel retires the message once its time is lowered.
void prompt_dismiss()
{
    // A waiting message has timer 0, so one step down makes it -1 and prompt_waiting stops
    // accepting keys for it. An empty channel is left alone.
    if (comm_node* const front = prompt_front())
        front->timer -= 1;
}

void prompt_answered_and_dismissed()
{
    prompt_answered();
    prompt_dismiss();
}

bool prompt_about_target(int mode)
{
    return mode == prompt_deliver || mode == prompt_transfer_cargo || mode == prompt_recover ||
           mode == prompt_capture;
}

// A question about the selected target goes away with the target.
bool prompt_withdrawn_for_target()
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr || !prompt_about_target(comm_panel_mode))
        return false;
    // The question stands while the target exists and is active; a null target or any other status
    // withdraws it.
    if (control->target != nullptr && control->target->status == STATUS_ACTIVE)
        return false;
    comm_panel_mode = 0;
    if (comm_node* const front = prompt_front()) {
        front->timer = 0;
        // The timer is set to 0 here, which alone would still count as waiting; the nonzero state
        // is what makes prompt_waiting turn the message down.
        front->state = -127;
        front->panel_mode = 0;
    }
    control->target = nullptr;
    return true;
}

bool prompt_waiting()
{
    const comm_node* const front = prompt_front();
    return front != nullptr && front->state == 0 && front->timer == 0;
}

void prompt_planetfall_answer()
{
    dynamic* const craft = player_craft;
    craft_control* const control = craft_control_of(craft);
    if (control == nullptr || craft->is_held_by_tow())
        return;
    dynamic* const target = control->target;
    if (target == nullptr || !target->is_planet_item())
        return;
    vec3d offset;
    // Within reach the landing starts at once, so the mark for a landing after the jump is
    // cleared. Farther out the craft has to jump first.
    if (vec3d_length(vec3d_sub(offset, target->pos, craft->pos)) < planetfall_reach) {
        control->transit_flags &= static_cast<uint8_t>(~transit_planetfall_after_jump);
        craft->set_planet_item(target->region_item());
        const region_item* const planet = control->planet_item;
        // The planet is read back from the control after set_planet_item; without a planet or its
        // object, the zero vector is passed as the position.
        transit_planetfall(planet != nullptr && planet->object != nullptr ? planet->object->pos : vec3d{});
        return;
    }
    player_hyperjump();
    // The planet and the after-jump mark are stored only if the craft has an anomaly once
    // player_hyperjump has returned, so a jump that yields none leaves no landing pending.
    if (craft->anomaly != nullptr) {
        craft->set_planet_item(target->region_item());
        control->transit_flags |= transit_planetfall_after_jump;
    }
}

void prompt_quick_save_answer()
{
    char name[quick_save_name_size] = {};
    quick_save_name(name, sizeof name, "AUTOSAVE");
    profile_slot_save(quick_save_slot, name);
}

// The game waits here for a key; the picture viewer, when open, keeps its keys meanwhile.
void prompt_pause_wait()
{
    sound_mute_all();
    music_mute();
    if (picture_viewer_open == 0) {
        // The first loop drains keys that are already queued, otherwise the key press that led
        // here could end the pause at once. The second loop then waits for a fresh key.
        while (pause_read_key() != 0) {
        }
        while (pause_read_key() == 0) {
        }
    } else {
        // Keys go to the viewer until it closes, and its closing ends the pause without a further
        // key.
        while (picture_viewer_open != 0) {
            const int code = pause_read_key();
            if (code != 0)
                picture_viewer_key(code);
        }
    }
    music_unmute();
    prompt_answered_and_dismissed();
    // Starting again from 0 gives the next pause notice its own drawn frame before the wait.
    pause_prompt_count = 0;
}

void prompt_pause()
{
    // The first call lets the notice be drawn once before the game waits.
    if (++pause_prompt_count >= 2)
        prompt_pause_wait();
}

void prompt_station_like(PromptAnswer answer, void (*open_menu)())
{
    // Any answer but no selects view 1, unless view mode 24 is on. That includes a call without a
    // key, so the view changes while the question is still open.
    if (answer != prompt_no && view_mode != 24)
        select_view(1);
    // Without a clear yes or no the message stays up and is asked again on the next call.
    if (answer == prompt_other)
        return;
    prompt_answered_and_dismissed();
    if (answer == prompt_yes)
        open_menu();
}

// Runs the answer for modes with a plain yes action and a plain no; other codes do nothing.
void prompt_yes_no(PromptAnswer answer, void (*on_yes)(), void (*on_no)())
{
    if (answer == prompt_other)
        return;
    // The question is closed before the action runs. Closing it afterwards could clear a panel
    // mode or lower the timer of a message that the action itself had raised.
    prompt_answered_and_dismissed();
    if (answer == prompt_yes && on_yes != nullptr)
        on_yes();
    if (answer == prompt_no && on_no != nullptr)
        on_no();
}

void prompt_answer(int mode, PromptAnswer answer)
{
    switch (mode) {
    case prompt_quit:
        // Yes clears the panel mode and sets the exit code but leaves the message's timer as it
        // is; no retires the message and the game goes on.
        if (answer == prompt_yes) {
            prompt_answered();
            frame_exit_code = frames_main_menu;
        } else if (answer == prompt_no) {
            prompt_answered_and_dismissed();
        }
        break;
    case prompt_paused:
        prompt_pause();
        break;
    case prompt_tow_arrival:
        // Yes tows the craft to base. Each refusal doubles the request count, so 3 becomes 6.
        prompt_yes_no(answer, transit_tow_to_base, [] { gamer->towRequests = static_cast<int16_t>(gamer->towRequests * 2); });
        break;
    // A notice needs no particular key: whatever the code, the panel mode is cleared and the timer
    // stays untouched.
    case prompt_notice:
        prompt_answered();
        break;
    case prompt_deliver:
        prompt_yes_no(answer, [] { transit_deliver_answer(1); }, [] { transit_deliver_answer(0); });
        break;
    case prompt_transfer_cargo:
        prompt_yes_no(answer, [] {
            player_craft->transfer_cargo(player_craft->target, 445, 461);
            craft_control_of(player_craft)->mfd1_page = 1;
        }, nullptr);
        break;
    case prompt_eject:
        prompt_yes_no(answer, [] { self_destruct(1); }, nullptr);
        break;
    case prompt_recover:
        prompt_yes_no(answer, transit_recover_towed, nullptr);
        break;
    case prompt_commlink:
        set_active_screen(screen_comm_link, nullptr, screen_flight);
        screen_reason[0] = '\0';
        prompt_answered_and_dismissed();
        break;
    case prompt_planetfall:
        prompt_yes_no(answer, prompt_planetfall_answer, [] {
            player_hyperjump();
            queue_sound("DVV26.WAV", 2000);
        });
        break;
    case prompt_return_to_space:
        // Any other code, even no key, drops the question once the craft is off the surface, since
        // there is nothing left to return from. Yes tests the surface again for the same reason.
        if (answer == prompt_other) {
            if (!craft_on_surface(player_craft))
                prompt_answered_and_dismissed();
        } else {
            prompt_yes_no(answer, [] {
                if (craft_on_surface(player_craft))
                    transit_return_to_space();
            }, nullptr);
        }
        break;
    case prompt_capture:
        prompt_yes_no(answer, [] { transit_capture_answer(1); }, [] { transit_capture_answer(0); });
        break;
    case prompt_station:
        prompt_station_like(answer, station_menu_open);
        break;
    case prompt_portal:
        prompt_station_like(answer, portal_menu_open);
        break;
    case prompt_quit_unsaved:
        if (answer == prompt_yes) {
            prompt_answered();
            frame_exit_code = frames_quit_without_saving;
        } else if (answer == prompt_no) {
            prompt_answered_and_dismissed();
        }
        break;
    case prompt_quick_save:
        if (answer == prompt_yes) {
            prompt_answered();
            prompt_quick_save_answer();
            prompt_dismiss();
        } else if (answer == prompt_no) {
            prompt_answered_and_dismissed();
        }
        break;
    case prompt_screen:
        // Yes opens the profile save screen and leaves the message's timer alone, while no retires
        // the message.
        if (answer == prompt_yes) {
            prompt_answered();
            active_screen = screen_profile_save;
        } else if (answer == prompt_no) {
            prompt_answered_and_dismissed();
        }
        break;
    default:
        break;
    }
}

PromptAnswer prompt_answer_of(int code, int mode)
{
    // Only the last two decimal digits name the key, so 121 counts as 21 and means yes. Code 0, no
    // key, comes out as prompt_other.
    const int key = code % 100;
    if (key == 21)
        return prompt_yes;
    // U answers the station and portal questions like N.
    if (key == 49 || (key == 22 && (mode == prompt_station || mode == prompt_portal)))
        return prompt_no;
    return prompt_other;
}

}  // namespace

void comm_prompt_key(int code)
{
    // This runs before the waiting test and whatever the code is, so a question about a lost
    // target goes away without a key press. The call then ends, and the key is not used for
    // another message.
    if (player_craft != nullptr && prompt_withdrawn_for_target())
        return;
    if (!prompt_waiting())
        return;
    const int mode = comm_panel_mode;
    // Any other waiting mode resets the count, so a later pause starts with its undelayed first
    // call.
    if (mode != prompt_paused)
        pause_prompt_count = 0;
    prompt_answer(mode, prompt_answer_of(code, mode));
}
