/*
 * Turns the map's cursor, zoom and three view angles into a camera that looks at the cursor, and
 * converts between map points and screen pixels with it. tacops_build_camera leaves its result in
 * the shared camera, which tacops_project and tacops_point_under read. It therefore has to run
 * after a change of cursor, zoom or angles and before either of those two is called.
 */
#include "computers/tacops_camera.h"

#include <algorithm>

#include "draw/camera_view.h"
#include "draw/view_projection.h"
#include "render/gfx.h"
#include "render/host_services.h"
#include "scene/view_camera.h"
#include "world/tacops_state.h"

namespace {

constexpr float tacops_planet_above = 819200.0f;
constexpr float tacops_local_at = 25600.0f;
constexpr float tacops_zone_zoom = 204800.0f;
constexpr float tacops_fov = 60.0f;
constexpr float tacops_surface_near = 0.6f;
constexpr float tacops_space_near = 10.0f;
constexpr float tacops_far = 80000000.0f;

// The camera's rows are the turn's columns 1, 2 and 0: screen x, screen y and depth.
constexpr int camera_row_column[3] = {1, 2, 0};

}  // namespace

float tacops_clamp_zoom(float zoom)
{
    if (zoom < tacops_zoom_near)
        return tacops_zoom_near;
    if (zoom > tacops_zoom_far)
        return tacops_zoom_far;
    return zoom;
}

tacops_level tacops_surface_level(float zoom, float radius)
{
    // A zoom of 300000 over a radius of 250000 gives the planet map held at 250000; over a radius
    // of 6000000 it gives the zone map at 204800.
    if (zoom > tacops_planet_above || zoom >= radius)
        return {tacops_planet_map, std::min(zoom, radius)};
    if (zoom > tacops_local_at)
        return {tacops_zone_map, tacops_zone_zoom};
    return {tacops_local_map, zoom};
}

void tacops_rotation(frame3d& out, uint32_t yaw, uint32_t pitch, uint32_t roll)
{
    frame3d_identity(out);
    frame3d_rotate_z(out, yaw);
    frame3d_rotate_y(out, pitch);
    frame3d_rotate_x(out, roll);
}

void tacops_build_camera()
{
    frame3d turn;
    tacops_rotation(turn, view_yaw, view_pitch, view_roll);
    camera_base = tacops_cursor;
    vec3d from_origin;
    vec3d_sub(from_origin, tacops_cursor, view_origin);
    // Origin and offset change together: with the origin on the cursor the offset is zero, and
    // keeping the old one would shift the whole picture.
    if (vec3d_longer_than(from_origin, floating_origin_jump)) {
        view_origin = tacops_cursor;
        vec3d_clear(from_origin);
    }
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3; ++i)
            camera.rotation[row][i] = turn.rotation[i][camera_row_column[row]];
    vec3d rotated;
    frame3d_rotate(rotated, camera, from_origin);
    // Chosen so that the cursor lands at (0, 0, tacops_zoom) in view space, however far it lies
    // from view_origin.
    camera.origin = {-rotated.x, -rotated.y, tacops_zoom - rotated.z};
    vec3d axis;
    frame3d_get_column(axis, turn, 0);
    vec3d_scale(eye_position, axis, tacops_zoom);
}

vec3d tacops_point_under(int sx, int sy, double depth)
{
    vec3d in_view;
    unproject_point(in_view, sx, sy, depth);
    // Makes the point relative to the cursor before turning it back; on the view axis at a depth
    // of tacops_zoom nothing remains and the result is the cursor.
    in_view.z -= tacops_zoom;
    vec3d turned;
    frame3d_unrotate(turned, camera, in_view);
    vec3d point;
    vec3d_add(point, tacops_cursor, turned);
    return point;
}

bool tacops_project(const vec3d& p, int& sx, int& sy)
{
    vec3d relative;
    vec3d_sub(relative, p, view_origin);
    vec3d in_view;
    frame3d_rotate(in_view, camera, relative);
    vec3d_add_assign(in_view, camera.origin);
    // Refused before the projection, since a point at or behind the eye has no pixel.
    if (in_view.z <= 0.0)
        return false;
    project_point(in_view.x, in_view.y, in_view.z, sx, sy);
    return sx >= 0 && sy >= 0 && sx < screen_width && sy < screen_height;
}

void tacops_set_view(bool surface)
{
    // Built once: the record carries a render queue that must not be made every frame.
    static GfxView tacops_view;
    view_fov = tacops_fov;
    tacops_view.x = 0;
    tacops_view.y = 0;
    tacops_view.width = screen_width;
    tacops_view.height = screen_height;
    tacops_view.ortho = 0;
    tacops_view.fov = tacops_fov;
    tacops_view.nearClip = surface ? tacops_surface_near : tacops_space_near;
    tacops_view.farClip = tacops_far;
    // Without a renderer the field of view and the record are still filled in; just the projection
    // matrix stays as it was.
    if (renderer == nullptr)
        return;
    renderer->setViewParams(0, tacops_view);
    renderer->selectView(0);
    renderer->getProjectionMatrix(projection_matrix);
}
