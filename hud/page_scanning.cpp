// Pages 1 and 2 of the first display: the selected object, a scanning bar until the sensors
// identify it, then its picture with the status read-out or the cargo manifest.
#include <cstdint>
#include <cstdio>

#include "core/frame_clock.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/mfd_pages.h"
#include "hud/object_view.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_identification.h"
#include "objects/player_target.h"
#include "world/command_state.h"
#include "world/tacops_state.h"

namespace {

constexpr int scan_mark_colour = 15;
constexpr int scan_bar_colour = 105;
constexpr int scan_outline_colour = 111;
constexpr int scan_warning_colour = 4;
constexpr int scan_plain_colour = 15;
constexpr int scan_identified_percent = 99;
constexpr float scan_natural_radius = 200000.0f;

void scan_region_mark(int left, int bottom)
{
    if (hud_region() != player_craft->region && hud_blink_phase != 0)
        hud_target().fillRect(left + 1, bottom - 3, left + 3, bottom - 1, base_palette_argb(scan_mark_colour), false);
}

void scan_progress(int left, int right, int top, int bottom, int percent)
{
    const int cx = (left + right) / 2;
    const int cy = (top + bottom) / 2;
    hud_canvas& canvas = hud_target();
    if (blink_on == 0)
        canvas.textPalette(text_lookup("HUD_SCANNING"), cx, cy, 10, 0, scan_warning_colour, false);
    canvas.fillRect(left + 4, cy + 2, left + 4 + (right - left - 8) * percent / 100, cy + 12,
                    base_palette_argb(scan_bar_colour), false);
    canvas.rect(left + 4, cy + 2, right - 4, cy + 12, scan_outline_colour, false);
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", percent);
    canvas.textPalette(text, cx, cy + 4, 8, 0, scan_plain_colour, false);
}

// A view frame looking along dir from eye: x to the side, y up, z along the view. Straight up or
// down, world y stands in for the up axis.
void scan_camera_along(frame3d& camera, const vec3d& dir, const vec3d& eye)
{
    vec3d side;
    vec3d_cross(side, vec3d{0, 0, 1}, dir);
    if (side.x == 0.0 && side.y == 0.0 && side.z == 0.0)
        vec3d_cross(side, vec3d{0, 1, 0}, dir);
    vec3d_normalize(side, side);
    vec3d up;
    vec3d_cross(up, dir, side);
    vec3d_normalize(up, up);
    const vec3d* const axes[3] = {&side, &up, &dir};
    for (int r = 0; r < 3; ++r) {
        camera.rotation[r][0] = static_cast<float>(axes[r]->x);
        camera.rotation[r][1] = static_cast<float>(axes[r]->y);
        camera.rotation[r][2] = static_cast<float>(axes[r]->z);
    }
    vec3d relative;
    vec3d_sub(relative, eye, view_origin);
    frame3d_rotate(camera.origin, camera, relative);
    vec3d_scale(camera.origin, camera.origin, -1.0f);
}

// The camera that shows the object from the viewer's side, or from the player's missile that
// flies at it. planet is set for natural bodies.
void scan_camera(frame3d& camera, dynamic& object, const vec3d& viewer, bool& planet)
{
    frame3d_identity(camera);
    vec3d d;
    vec3d_sub(d, object.pos, viewer);
    if (d.x == 0.0 && d.y == 0.0 && d.z == 0.0)
        return;
    vec3d dir;
    vec3d_normalize(dir, d);
    planet = object.is_natural_item();
    const float radius = planet ? scan_natural_radius : object.radius;
    vec3d eye;
    vec3d_scale(eye, dir, -2.0f * radius);
    vec3d_add(eye, eye, object.pos);
    if (object.is_person()) {
        vec3d up;
        frame3d_get_column(up, object.orient, 2);
        vec3d_scale(up, up, object.fp_speed_factor());
        vec3d_add(eye, eye, up);
    }
    if (player_target != nullptr) {
        frame3d_get_column(dir, player_target->orient, 0);
        eye = player_target->pos;
    }
    scan_camera_along(camera, dir, eye);
}

}  // namespace

void scanning_page_draw(int left, int right, int top, int bottom, bool manifest)
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    dynamic* object = control->target;
    if (object != nullptr && (object->flags & DYN_FLAG_LIVE) == 0)
        manifest = false;
    if (player_target != nullptr && player_target->get_goal() != object)
        player_target = nullptr;
    const bool map_view = view_mode == view_mode_tactical_map;
    if (map_view)
        object = tacops_object;
    scan_region_mark(left, bottom);
    if (object == nullptr || object->model_group == nullptr) {
        hud_target().textPalette(text_lookup("HUD_NO_TARGET"), (left + right) / 2, (top + bottom) / 2, 9, 1,
                                 scan_warning_colour, false);
        return;
    }
    // The map shows what it follows whether or not the sensors know it.
    if (object == control->target) {
        const int percent = object_identified_percent(object);
        if (percent < scan_identified_percent) {
            scan_progress(left, right, top, bottom, percent);
            return;
        }
    }
    frame3d camera{};
    bool planet = false;
    scan_camera(camera, *object, map_view ? tacops_cursor : player_craft->pos, planet);
    const int page_slot = control->mfd1_page & 7;
    object_view_draw(left, right, top, bottom, camera, object, manifest, planet,
                     reinterpret_cast<int8_t&>(control->mode_bytes_a[page_slot]));
}
