// The debug and cheat rows of the flight keys that act on the region round the player.
#include <cstdio>

#include "core/command_switches.h"
#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "draw/scene_view.h"
#include "objects/craft_slots.h"
#include "objects/object_names.h"
#include "shell/controller_input.h"
#include "shell/flight_key_actions.h"
#include "shell/flight_key_rows.h"
#include "ship/comm_messages.h"
#include "world/cargo_pods.h"
#include "world/contact_list.h"
#include "world/gate_jump.h"
#include "world/object_groups.h"
#include "world/random_directions.h"
#include "world/region_tios.h"

namespace {

constexpr int16_t debug_clear_type = OBJTYPE_SHUTTLE;
constexpr int formation_caste = 1;
constexpr int lone_caste = 17;
constexpr int formation_most = 3;
constexpr double spawn_radii_min = 50.0;
constexpr double spawn_radii_max = 500.0;
constexpr int spawn_steps = 100;

bool is_player_slot(const dynamic& object)
{
    return object.slot >= 0 && object.slot < craft_slot_count && &craft_slots[object.slot] == &object;
}

bool is_active(const dynamic& object)
{
    return object.status == STATUS_ACTIVE;
}

bool is_munition(const dynamic& object)
{
    return object.objdef != nullptr && (object.objdef->flags & OBJDEF_FLAG_MUNITION) != 0;
}

// A cheat formation of the random fighter model far out from the viewed object (or the player),
// facing as the player's craft does and sent at the player's target.
dynamic* create_cheat_formation(dynamic& craft, dynamic* target, int caste, int count)
{
    region* const where = craft.region;
    const dynamic& anchor = viewed_object != nullptr ? *viewed_object : craft;
    if (where == nullptr)
        return nullptr;
    const vec3d offset = random_offset(spawn_radii_min * anchor.radius, spawn_radii_max * anchor.radius, spawn_steps);
    vec3d at;
    vec3d_add(at, anchor.pos, offset);
    vec3d ahead;
    frame3d_get_column(ahead, craft.orient, 0);
    vec3d look;
    vec3d_add(look, at, ahead);
    return where->create_formation(0, static_cast<uint8_t>(caste), count, at, look, random_fighter_model(), target,
        nullptr, false, false);
}

void log_placed_object(const TIO& tio)
{
    std::fprintf(debug_log, "PIO: flags %02X ", tio.flags & 0xFF);
    if (tio.object != nullptr)
        std::fprintf(debug_log, "%08X '%s' ", tio.object->flags, object_display_name(tio.object));
    else
        std::fprintf(debug_log, "'<NULL>' ");
    std::fprintf(debug_log, "key: %d,%d\n", tio.id, tio.key);
}

}  // namespace

// Alt+Shift+D: every shuttle, and every munition the player did not launch, is destroyed.
void key_debug_clear(flight_key_context& keys, int code)
{
    region* const where = keys.craft.region;
    if (debug_log == nullptr || where == nullptr)
        return;
    // The list is followed by its links: destruction only marks objects, it never unlinks them.
    for (dynamic* object = where->objects; object != nullptr; object = object->next) {
        if (!is_active(*object))
            continue;
        const bool shuttle = object->objdef != nullptr && object->objdef->type == debug_clear_type;
        const bool stray_munition = is_munition(*object) && object->launcher != &keys.craft;
        if (shuttle || stray_munition)
            object->kill(nullptr, false, "debug command");
    }
    contact_count = -1;
}

// Alt+Shift+G: one to three fighters attacking the player's target; Alt+Shift+H: one that
// becomes the target.
void key_cheat_formation(flight_key_context& keys, int code)
{
    if (!cheat_keys_allowed())
        return;
    if (code == 334) {
        create_cheat_formation(keys.craft, keys.control.target, formation_caste, 1 + game_rand() % formation_most);
        return;
    }
    if (dynamic* const lone = create_cheat_formation(keys.craft, keys.control.target, lone_caste, 1))
        keys.control.target = lone;
}

void key_cheat_gate_jump(flight_key_context& keys, int code)
{
    if (cheats_enabled == 0)
        return;
    transit_gate_jump();
    joystick_centre();
}

void key_cargo_pods(flight_key_context& keys, int code)
{
    if (!cheat_keys_allowed())
        return;
    if (code == 462)
        scatter_cargo_pods();
    else
        remove_cargo_pods();
}

// Ctrl+Shift+P on a planet surface: the region is emptied of everything but the player's craft,
// its placed objects logged one by one.
void key_debug_clear_surface(flight_key_context& keys, int code)
{
    region* const where = keys.craft.region;
    if (debug_log == nullptr || !craft_on_surface(&keys.craft))
        return;
    int objects = 0;
    for (dynamic* object = where->objects; object != nullptr; object = object->next) {
        if (!is_player_slot(*object)) {
            object->vanish();
            ++objects;
        }
    }
    int placed = 0;
    while (TIO* const tio = where->tios) {
        log_placed_object(*tio);
        if (tio->object != nullptr && tio->object->status != STATUS_VANISHED)
            tio->object->vanish();
        where->remove_tio(tio);
        ++placed;
    }
    static char said[48];
    std::snprintf(said, sizeof said, "DTI_TAGS: %d, DYNS:%d", placed, objects);
    comm_message(0, said, nullptr, 500, 15, 4);
    where->purge_dead(false);
}

// Ctrl+Alt+F: the target flees, unless it is one of the player's own craft.
void key_cheat_flee(flight_key_context& keys, int code)
{
    dynamic* const target = keys.control.target;
    if (!cheat_keys_allowed() || target == nullptr || (target->flags & DYN_FLAG_LIGHT) != 0 || is_player_slot(*target))
        return;
    target->flee(nullptr);
}
