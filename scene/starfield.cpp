/*
 * Keeps the direction of the sun and a field of stars that drifts as the camera moves. draw_stars
 * sets sun_position first, whatever the region, and goes on to the stars only in space. The stars
 * move once more than 25 ms have passed; the frames between draw the same points with the same
 * velocity. star_prev_base and star_last_update carry the state from one update to the next.
 */
#include "scene/starfield.h"

#include <cstdint>

#include "core/dv_math.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/frame_conversions.h"
#include "draw/scene_setup.h"
#include "draw/scene_view.h"
#include "effects/effects_manager.h"
#include "model/redraw_passes.h"
#include "platform/sys/timer.h"
#include "render/gfx.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/weather_step.h"

uint32_t (*star_clock)() = platform::system_time_ms;

namespace {

constexpr uint32_t star_update_ms = 25;
// The camera moved more than 200 units since the last update: the stars are scattered anew.
constexpr double star_warp_speed = 1000.0;
constexpr int starfield_minutes_per_day = 1440;
// The space sun's fixed turns: about z by -83.232 degrees, then about y by 22.9999 degrees.
constexpr uint32_t space_sun_turn_z = 0xC4D00000u;
constexpr uint32_t space_sun_turn_y = 0x105B0000u;

void update_space_sun()
{
    frame3d turned;
    frame3d_identity(turned);
    frame3d_rotate_z(turned, space_sun_turn_z);
    frame3d_rotate_y(turned, space_sun_turn_y);
    vec3d axis;
    vec3d_normalize(sun_position, frame3d_get_column(axis, turned, 0));
}

// Minutes of the surface's day at the eye: its east-west place on the map and the terrain's
// step. A map or a day of length 0 in the data leaves its term out or takes a whole day.
int surface_minutes(const region* r)
{
    if (pte_planet == nullptr)
        return 0;
    int minutes = 0;
    const double map_width = static_cast<double>(pte_planet->map_blocks) * 256.0 * 800.0;
    if (map_width != 0.0)
        minutes = static_cast<int>(camera_eye_point().y * starfield_minutes_per_day / map_width);
    const region_item* const entry = r != nullptr ? r->entry_item : nullptr;
    const int64_t day = entry != nullptr && entry->day_length != 0 ? entry->day_length : starfield_minutes_per_day;
    // The place on the map and the time of the day add up: a quarter of the map gives 360 minutes,
    // and step 180 of a day of length 720 gives another 360. The product is taken in 64 bits so
    // that a large step can't overflow it.
    return minutes + static_cast<int>(static_cast<int64_t>(pte2GetWeather()) * starfield_minutes_per_day / day);
}

void update_surface_sun(const region* r, frame3d& out)
{
    const int minutes = surface_minutes(r);
    // The second remainder brings negative minutes into the day: -10 becomes 1430. A full turn is
    // 65536, so minute 360 gives the angle 16384.
    const int of_day = (minutes % starfield_minutes_per_day + starfield_minutes_per_day) % starfield_minutes_per_day;
    const int angle = of_day * 65536 / starfield_minutes_per_day;
    // The frame turns by the negative angle, held in the upper 16 bits: 16384 becomes 0xC0000000.
    frame3d_rotate_x(out, static_cast<uint32_t>(-angle & 0xFFFF) << 16);
    dvMatrix turn;
    turn.rotateX(static_cast<float>(angle) / 65536.0f * 360.0f);
    sun_position = {-turn.m[2][0], -turn.m[2][1], -turn.m[2][2]};
}

void move_stars(uint32_t now)
{
    // Unsigned subtraction keeps dt right when the millisecond clock wraps round to 0.
    const uint32_t dt = now - star_last_update;
    if (dt <= star_update_ms)
        return;
    vec3d_sub(star_velocity, star_prev_base, camera_base);
    vec3d_scale_assign(star_velocity, 5.0f);
    star_prev_base = camera_base;
    const bool warp = vec3d_length(star_velocity) > star_warp_speed;
    vec3d step;
    // With the factor 5 above, a star moves 12.5 times the camera's displacement, however long the
    // update took.
    vec3d_scale(step, star_velocity, 2.5f);
    for (int i = 0; i < star_count; ++i) {
        vec3d& star = star_positions[i];
        if (warp)
            reset_star(i);
        else
            vec3d_add_assign(star, step);
        star.x = wrap_coordinate(star.x, star_bound);
        star.y = wrap_coordinate(star.y, star_bound);
        star.z = wrap_coordinate(star.z, star_bound);
        star_points[i] = dvVector(static_cast<float>(star.x), static_cast<float>(star.y), static_cast<float>(star.z));
    }
    // The velocity is related to time only here, for the streaks, because the warp test and the
    // step need the plain displacement. At 50 ms the factor is 20.
    vec3d_scale_assign(star_velocity, 1000.0f / static_cast<float>(dt));
    star_last_update = now;
}

}  // namespace

vec3d camera_eye_point()
{
    vec3d offset;
    frame3d_unrotate(offset, camera, camera.origin);
    vec3d eye;
    return vec3d_sub(eye, camera_base, offset);
}

void update_sun(const region* r, int surface_kind, frame3d& out, const frame3d& camera)
{
    // The copy comes first because the surface branch turns out in place; in space it stays the
    // plain camera.
    out = camera;
    if (surface_kind == 0)
        update_space_sun();
    else
        update_surface_sun(r, out);
}

void draw_stars(region* r, const frame3d& camera, int flag)
{
    (void)flag;
    frame3d scratch;
    // The sun is set before the return below, so it is also kept up on surfaces and in the
    // tactical map. The turned frame is dropped.
    update_sun(r, r != nullptr ? r->surface_kind : 0, scratch, camera);
    if (redraw_pass_flags[redraw_pass_stars] == 0 || view_mode == view_mode_tactical_map || r == nullptr || r->surface_kind != 0)
        return;
    // While the stars are not drawn, star_prev_base stays where it was, so the first update
    // afterwards can pass the warp distance and scatter them.
    move_stars(star_clock());
    renderer->pushView();
    dvMatrix view;
    renderer->setViewMatrix(frame3d_to_matrix(view, camera));
    const dvVector velocity(static_cast<float>(star_velocity.x), static_cast<float>(star_velocity.y),
        static_cast<float>(star_velocity.z));
    effects_manager.drawStarStreaks(velocity, star_points, star_count);
    renderer->popView();
}
