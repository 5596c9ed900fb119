/*
 * Turns view keys and external view presets into the shared view state. select_view drops any
 * external view and derives a view code from the player's vehicle kind and the key.
 * set_external_view starts from the player's object, lets aim_preset choose angles or another
 * object to look at, and then computes the view offset from the resulting angles.
 */
#include "objects/view_selection.h"

#include <cstdint>
#include <cstdio>
#include <iterator>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/object_identification.h"
#include "objects/object_names.h"
#include "objects/turn_rates.h"
#include "world/command_state.h"
#include "world/menu_selection.h"

namespace {

// View code bases by vehicle kind, and each key's offset from the base.
constexpr int command_craft_base = 0;
constexpr int fighter_base = 6;
constexpr int shuttle_base = 12;
constexpr int ground_vehicle_base = 18;
constexpr int person_base = 24;
constexpr int no_base = -1;
// The ground vehicle's left view has a code of its own.
constexpr int ground_vehicle_left = 30;

enum view_key { key_forward = 1, key_left, key_right, key_rear, key_up, key_down };

int view_base(const craft_control& c)
{
    // The flags are tested in this order, so a control with several set takes the first match.
    if (c.is_command_craft != 0)
        return command_craft_base;
    if (c.is_fighter != 0)
        return fighter_base;
    if (c.is_shuttle != 0)
        return shuttle_base;
    if (c.is_atv != 0)
        return ground_vehicle_base;
    if (c.is_person != 0)
        return person_base;
    return no_base;
}

int key_offset(int kind)
{
    // Offsets do not follow the key order: rear is key 4 but offset 1, so a fighter's rear view is
    // 6 + 1 = 7. They stay within 0-5 because the bases are six apart.
    switch (kind) {
        case key_rear: return 1;
        case key_left: return 2;
        case key_right: return 3;
        case key_up: return 4;
        case key_down: return 5;
        default: return 0;
    }
}

struct preset_angles {
    uint32_t yaw;
    uint32_t pitch;
};

// Presets 0-4 look from ahead, the two rear quarters, behind and from above.
constexpr uint32_t slight_drop = 0xFC000000;
// Binary angles, 2^32 to a full circle: 0x60000000 is 135 degrees, 0x80000000 is 180, and
// slight_drop wraps to about -5.6. The yaw and pitch of row 0 also serve the target preset.
constexpr preset_angles preset_table[] = {
    {0x00100000, slight_drop}, {0x60000000, slight_drop}, {0xA0000000, slight_drop},
    {0x80000000, slight_drop}, {0x00000000, 0xC4000000},
};
constexpr int target_preset = 5;
constexpr int map_preset = 6;
// A target identified no better than this shows the player's own object instead.
constexpr int identified_enough = 99;

// The object the preset looks at; false when the target preset finds none.
bool aim_preset(int preset)
{
    // These presets leave view_roll and viewed_object as they were.
    if (preset >= 0 && preset < static_cast<int>(std::size(preset_table))) {
        view_yaw = preset_table[preset].yaw;
        view_pitch = preset_table[preset].pitch;
    } else if (preset == target_preset) {
        const craft_control* const control = craft_control_of(player_craft);
        viewed_object = control != nullptr ? control->target : nullptr;
        // A target at 99 percent or less is swapped for the player's object. A missing target is
        // not, and makes the preset fail below.
        if (viewed_object != nullptr && object_identified_percent(viewed_object) <= identified_enough)
            viewed_object = player_craft;
        if (viewed_object == nullptr)
            return false;
        view_yaw = preset_table[0].yaw;
        view_pitch = preset_table[0].pitch;
        view_roll = 0;
    } else if (preset == map_preset && map_region != nullptr) {
        // Keeps the current angles. The selected object may be null, which log_turn_rates allows
        // for.
        viewed_object = selected_object;
    }
    return true;
}

// What the steering lets the object turn by, which its engines' health limits.
void log_turn_rates(dynamic* object)
{
    const ::objdef* const type = object != nullptr ? object->type_record() : nullptr;
    if (debug_log == nullptr || debug_level < 2 || type == nullptr)
        return;
    std::fprintf(debug_log, "External view of %s: engines %d%%, turn rates yaw %d roll %d pitch %d deg/s\n",
        object_display_name(object), object->engine_level(), steer_rate_allowed(*object, type->rates[0]),
        steer_rate_allowed(*object, type->rates[1]), steer_rate_allowed(*object, type->rates[2]));
}

}  // namespace

void select_view(int kind)
{
    // Cleared before the checks, so even a key that is then rejected ends the external view.
    external_view_on = 0;
    viewed_object = nullptr;
    viewed_region = nullptr;
    const craft_control* const control = craft_control_of(player_craft);
    const int base = control != nullptr ? view_base(*control) : no_base;
    if (base == no_base || kind < key_forward || kind > key_down)
        return;
    // The first press only switches to the forward view; view_toggle flips when that view is
    // already showing.
    if (kind == key_forward) {
        if (view_mode == base)
            view_toggle = view_toggle == 0 ? 1 : 0;
        else
            view_mode = base;
        return;
    }
    view_mode = base == ground_vehicle_base && kind == key_left ? ground_vehicle_left : base + key_offset(kind);
}

void set_external_view(int preset, int mode, float scale)
{
    dynamic* const player = player_craft;
    if (player == nullptr)
        return;
    player->fp_weapon_attached = 0;
    external_view_on = 1;
    external_view_distance = scale;
    viewed_object = player;
    // Without a target, view_mode keeps its value and no offset is computed.
    if (!aim_preset(preset))
        return;
    set_external_view_mode(mode);
    view_mode = view_mode_external;
    log_turn_rates(viewed_object);

    // Works on a copy, so the player's own orientation is not turned. The offset is built from the
    // player's frame, radius and position even when viewed_object is something else.
    frame3d turned = player->orient;
    frame3d_rotate_z(turned, view_yaw);
    frame3d_rotate_y(turned, view_pitch);
    frame3d_rotate_x(turned, view_roll);
    vec3d back;
    frame3d_get_column(back, turned, 0);
    vec3d_scale_assign(back, player->radius * external_view_distance * scale);
    vec3d_sub(external_view_offset, player->pos, back);
}
