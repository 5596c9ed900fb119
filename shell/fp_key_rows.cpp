/*
 * Holds the actions that the on-foot key table calls, each given the person and its control block
 * through flight_key_context. Several keys have two meanings, chosen by the state of the display
 * device: raised in display mode they act as in flight, lowered they change the menu flags or the
 * light. The rest hand over to stations, portals, views, screens and cheats.
 */
#include "ai/fp_services.h"
#include "computers/tacops_keys.h"
#include "core/command_switches.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "hud/ahead_object.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/view_selection.h"
#include "scene/scene_switches.h"
#include "shell/controller_input.h"
#include "shell/flight_key_actions.h"
#include "shell/flight_key_rows.h"
#include "shell/fp_key_rows.h"
#include "shell/frame_loop.h"
#include "ship/screens.h"
#include "world/on_foot_uses.h"
#include "world/transitions.h"

namespace {

constexpr uint8_t fp_rows_die_display_mode = 1;
constexpr int fp_rows_menu_flag_count = 4;
constexpr uint8_t fp_rows_menu_flag_c_most = 3;
constexpr int fp_rows_cheat_damage = 1;
constexpr float fp_rows_die_holdoff = 0.5f;
constexpr int fp_rows_crouch_holdoff = 1;

// The cheat's unit of damage: the viewed object, else the target, else the person itself, whose
// invulnerability does not count for it.
void fp_rows_cheat_damage_to(flight_key_context& keys, const char* reason)
{
    // A viewed object or target takes the hit with its own invulnerability in force. The flag is
    // lifted only for the person, and the saved value goes back afterwards so the cheat does not
    // leave the player vulnerable.
    dynamic* const victim = viewed_object != nullptr ? viewed_object : keys.control.target;
    if (victim != nullptr) {
        victim->take_damage(fp_rows_cheat_damage, nullptr, reason, false, false);
        return;
    }
    dynamic& person = keys.craft;
    const uint8_t invulnerable = person.invulnerable;
    person.invulnerable = 0;
    person.take_damage(fp_rows_cheat_damage, nullptr, reason, false, false);
    person.invulnerable = invulnerable;
}

}  // namespace

bool die_raised(const dynamic& person)
{
    return person.fp_byte_a != 0;
}

bool die_shows_displays(const dynamic& person)
{
    // The mode byte counts only while the device is raised; a 1 in fp_byte_b with the device down
    // shows no displays.
    return die_raised(person) && person.fp_byte_b == fp_rows_die_display_mode;
}

void die_set(dynamic& person, int raised)
{
    fp_set_die(&person, raised);
    command_holdoff[fp_rows_crouch_holdoff] = fp_rows_die_holdoff;
}

void fp_key_target_display(flight_key_context& keys, int code)
{
    // Without the displays the key steps menu_flag_b round 0, 1, 2, 3 and back to 0.
    if (die_shows_displays(keys.craft))
        cycle_target_display();
    else
        keys.control.menu_flag_b = static_cast<uint8_t>((keys.control.menu_flag_b + 1) % fp_rows_menu_flag_count);
}

void fp_key_use_ahead(flight_key_context& keys, int code)
{
    // The object ahead is asked for at the moment of the key press; a kind other than usable or
    // portal leaves the key without effect.
    const ahead_object ahead = radar_get_ahead_object();
    if (ahead.kind == ahead_kind_usable)
        fp_station_use();
    else if (ahead.kind == ahead_kind_portal)
        fp_portal_use();
}

void fp_key_priority_add(flight_key_context& keys, int code)
{
    priority_target_add("BEEP03.WAV");
}

void fp_key_map_scale_up(flight_key_context& keys, int code)
{
    // Three cases: displays shown changes the map scale, device lowered counts menu_flag_c down to
    // 0 at the least, and device raised in another mode does nothing.
    if (die_shows_displays(keys.craft))
        key_map_scale_up(keys, code);
    else if (!die_raised(keys.craft) && keys.control.menu_flag_c > 0)
        --keys.control.menu_flag_c;
}

void fp_key_map_scale_down(flight_key_context& keys, int code)
{
    // The counterpart of fp_key_map_scale_up: with the device lowered, menu_flag_c stops at 3.
    if (die_shows_displays(keys.craft))
        key_map_scale_down(keys, code);
    else if (!die_raised(keys.craft) && keys.control.menu_flag_c < fp_rows_menu_flag_c_most)
        ++keys.control.menu_flag_c;
}

void fp_key_view(flight_key_context& keys, int code)
{
    // Codes 59 to 64 select views 1 to 6.
    select_view(code - 58);
}

void fp_key_board_launcher(flight_key_context& keys, int code)
{
    if (!cheat_keys_allowed() || keys.craft.launcher == nullptr)
        return;
    // The launcher replaces the current target before the docking call runs. A null launcher has
    // already returned, so the target is not cleared here.
    keys.control.target = keys.craft.launcher;
    transit_dock_player();
}

void fp_key_full_light(flight_key_context& keys, int code)
{
    if (!die_raised(keys.craft))
        key_full_light(keys, code);
}

void fp_key_other_model(flight_key_context& keys, int code)
{
    if (die_shows_displays(keys.craft))
        key_other_model(keys, code);
}

void fp_key_cheat_damage(flight_key_context& keys, int code)
{
    // The two codes have different gates: 217 asks cheat_keys_allowed, 221 needs just
    // cheats_enabled. The reason text tells the two hits apart.
    if (code == 217 && cheat_keys_allowed())
        fp_rows_cheat_damage_to(keys, "ALT-W");
    else if (code == 221 && cheats_enabled != 0)
        fp_rows_cheat_damage_to(keys, "ALT-Y");
}

void fp_key_tacops(flight_key_context& keys, int code)
{
    tacops_enter();
}

void fp_key_board_aim(flight_key_context& keys, int code)
{
    // With nothing under the aim the old target stays, and fp_board_target runs either way.
    if (dynamic* const aimed = keys.craft.fp_pick_aim())
        keys.control.target = aimed;
    fp_board_target();
}

void fp_key_joystick_centre(flight_key_context& keys, int code)
{
    joystick_centre();
}

void fp_key_comm_link(flight_key_context& keys, int code)
{
    set_active_screen(screen_comm_link, nullptr, screen_flight);
}

void fp_key_derelict(flight_key_context& keys, int code)
{
    // Flips bit 0 and keeps the others, so a second press undoes the first.
    keys.craft.derelict ^= 1;
}
