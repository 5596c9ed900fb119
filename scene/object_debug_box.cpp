/*
 * Outlines an object's bounding box with lines while the debug log is detailed enough.
 * debug_box_wanted limits this to the few objects of interest, and the corners are numbered 0 to 7
 * with one bit for each axis, which lets the edges be found by comparing bits.
 */
#include "scene/object_debug_box.h"

#include <cstdint>

#include "core/diagnostics.h"
#include "core/palette.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "draw/g2d_images.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "world/menu_selection.h"
#include "world/object_groups.h"

namespace {

constexpr int debug_box_palette_entry = 4;

bool debug_box_wanted(dynamic& object)
{
    if (debug_log == nullptr || debug_level <= 2 || player_craft == nullptr)
        return false;
    const craft_control* const control = craft_control_of(player_craft);
    // The player's object may have no control record, in which case only the player and the
    // selected object qualify.
    return &object == player_craft || &object == selected_object || (control != nullptr && control->target == &object);
}

uint32_t debug_box_colour()
{
    const palette_entry& entry = base_palette[debug_box_palette_entry];
    // Alpha is full and each component is multiplied by 4, so a palette value of 63 becomes 252.
    return 0xFF000000u | static_cast<uint32_t>(entry.red * 4) << 16 | static_cast<uint32_t>(entry.green * 4) << 8 |
           static_cast<uint32_t>(entry.blue * 4);
}

vec3d debug_box_corner(const vec3d& min, const vec3d& max, int bits)
{
    // Bits 1, 2 and 4 pick the maximum on x, y and z: corner 5 has the largest x and z and the
    // smallest y.
    vec3d corner{(bits & 1) != 0 ? max.x : min.x, (bits & 2) != 0 ? max.y : min.y, (bits & 4) != 0 ? max.z : min.z};
    vec3d_add_assign(corner, view_origin);
    return corner;
}

}  // namespace

void draw_object_debug_box(dynamic& object, const frame3d& frame)
{
    vec3d min;
    vec3d max;
    if (!debug_box_wanted(object) || !group_world_box(object.model_group, min, max))
        return;
    const uint32_t colour = debug_box_colour();
    // The twelve edges join the corners that differ in one axis.
    for (int bits = 0; bits < 8; ++bits) {
        // The axis takes the values 1, 2 and 4. Drawing only from the corner whose bit is clear
        // gives each edge once: corner 0 starts three lines, corner 7 none.
        for (int axis = 1; axis < 8; axis <<= 1) {
            if ((bits & axis) == 0)
                draw_line_3d(frame, debug_box_corner(min, max, bits), debug_box_corner(min, max, bits | axis), colour, true);
        }
    }
}
