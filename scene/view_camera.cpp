#include "scene/view_camera.h"

#include "ai/item_manager.h"
#include "core/fixed_math.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "hud/cockpit_zoom.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/model_tags.h"
#include "objects/object_frames.h"
#include "objects/player_views.h"
#include "render/host_services.h"
#include "scene/view_attitude.h"
#include "scene/view_eye.h"

namespace {

// The tactical cameras look down on the pair by this much more than the external pitch.
constexpr uint32_t tactical_pitch_lift = 0x10000000;
constexpr uint32_t pitch_high_bits = 0xFFFF0000;
// Directions shorter than this have none.
constexpr float shortest_direction = 1.0f / (1 << 21);
// The dive animation carries the person forward by this much per frame number.
constexpr float dive_step = 0.04f * 1.5f;
// The key-8 tag of a hand weapon runs along its sight.
constexpr int sight_tag = 8;

// Cockpit turns by view code.
constexpr uint32_t forward_pitch = 0xFD800000;
constexpr uint32_t half_turn = 0x80000000;
constexpr uint32_t quarter_left = 0x40000000;
constexpr uint32_t quarter_right = 0xC0000000;
constexpr uint32_t look_up = 0x40010000;
constexpr uint32_t look_down = 0xC0010000;
constexpr float aim_lift = 20.0f;
constexpr float camera_layout_height = 480.0f;

void turn_by_view_angles(frame3d& f, uint32_t pitch)
{
    frame3d_rotate_z(f, view_yaw);
    frame3d_rotate_y(f, pitch);
    frame3d_rotate_x(f, view_roll);
}

vec3d column(const frame3d& f, int i)
{
    vec3d c;
    return frame3d_get_column(c, f, i);
}

vec3d camera_scaled(const vec3d& v, float s)
{
    vec3d r;
    return vec3d_scale(r, v, s);
}

// The eye behind the object along the camera's nose, and the anchor at the object; a person seen
// from outside is anchored at its eye height (and carried along by a dive).
void locked_camera(dynamic& object, bool floating)
{
    if (floating)
        frame3d_identity(camera);
    turn_by_view_angles(camera, view_pitch);
    eye_position = camera_scaled(column(camera, 0), 2.0f * object.radius * external_view_distance);
    external_view_offset = object.pos;
    if ((object.flags & DYN_FLAG_LIVE) != 0 && object.is_person()) {
        if (object.items != nullptr && object.items->stance() == STANCE_PRONEDIVE && object.model_instance != nullptr) {
            const float frame = static_cast<float>(object.model_instance->getFrame(false));
            vec3d_add_assign(external_view_offset, camera_scaled(column(object.orient, 0), frame * dive_step));
        }
        vec3d_add_assign(external_view_offset, camera_scaled(column(object.orient, 2), object.fp_speed_factor()));
    }
    camera_base = external_view_offset;
}

void static_camera(const dynamic& object)
{
    static_view_target = object.pos;
    vec3d d;
    frame3d_from_direction(camera, vec3d_sub(d, static_view_target, external_view_offset));
    camera_base = external_view_offset;
}

void spectator_camera()
{
    frame3d_identity(camera);
    turn_by_view_angles(camera, view_pitch);
    eye_position = camera_scaled(column(camera, 0), external_view_distance);
    external_view_offset = camera_base = impact_point;
}

// The second object of the tactical views; null when the object has none it follows.
dynamic* tactical_target(dynamic& object)
{
    if (&object == player_craft) {
        const craft_control* const control = craft_control_of(player_craft);
        return control != nullptr ? control->target : nullptr;
    }
    return (object.flags & DYN_FLAG_LIVE) != 0 ? object.get_goal() : nullptr;
}

// The camera on the line from the object to its target (inverse: from the target to the
// object); false when there is no such line.
bool tactical_camera(dynamic& object, bool inverse)
{
    if (view_target == nullptr || view_target == &object || view_target->region != object.region)
        return false;
    vec3d d;
    if (inverse)
        vec3d_sub(d, object.pos, view_target->pos);
    else
        vec3d_sub(d, view_target->orient.origin, object.orient.origin);
    vec3d_normalize(d, d);
    if (!vec3d_longer_than(d, shortest_direction))
        return false;
    frame3d_from_direction(camera, d);
    frame3d turn;
    frame3d_identity(turn);
    turn_by_view_angles(turn, (view_pitch & pitch_high_bits) + tactical_pitch_lift);
    vec3d local;
    vec3d swung;
    frame3d_unrotate(local, camera, d);
    frame3d_unrotate(swung, turn, local);
    frame3d_rotate(eye_position, camera, swung);
    const dynamic& anchor = inverse ? *view_target : object;
    vec3d_scale_assign(eye_position, 2.0f * anchor.radius * external_view_distance);
    external_view_offset = camera_base = anchor.pos;
    return true;
}

// Returns the frame's region, which the spectator view replaces.
region* external_camera(dynamic& object, region* r)
{
    switch (external_view_mode) {
        case external_static: static_camera(object); return r;
        case external_spectator: spectator_camera(); return viewed_region;
        case external_tactical:
        case external_itactical:
            if ((object.flags & DYN_FLAG_LIVE) == 0 && &object != player_craft)
                return r;
            view_target = tactical_target(object);
            if (!tactical_camera(object, external_view_mode == external_itactical))
                locked_camera(object, false);
            return r;
        case external_floating: locked_camera(object, true); return r;
        default: locked_camera(object, false); return r;
    }
}

void record_attitude(const frame3d& orientation)
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    const craft_attitude a = attitude_from_rotation(orientation);
    control->view_pitch = a.pitch;
    control->view_heading = a.heading;
    control->view_roll_cos = a.r22;
    control->view_roll_sin = a.r21;
}

bool view_in(int code, std::initializer_list<int> codes)
{
    for (const int c : codes) {
        if (c == code)
            return true;
    }
    return false;
}

void turn_for_view_code()
{
    if (view_in(view_mode, {0, 6, 12, 18})) {
        aim_center_y -= fmuldiv(aim_lift, static_cast<float>(screen_height), camera_layout_height);
        frame3d_rotate_y(camera, forward_pitch);
    } else if (view_in(view_mode, {1, 7, 13, 19, 25})) {
        frame3d_rotate_z(camera, half_turn);
    } else if (view_in(view_mode, {2, 8, 14, 26, 30})) {
        frame3d_rotate_z(camera, quarter_left);
    } else if (view_in(view_mode, {3, 9, 15, 21, 27})) {
        frame3d_rotate_z(camera, quarter_right);
    } else if (view_in(view_mode, {4, 10, 16, 22, 28})) {
        frame3d_rotate_y(camera, look_up);
    } else if (view_in(view_mode, {5, 11, 17, 23, 29})) {
        frame3d_rotate_y(camera, look_down);
    }
}

// On foot looking forward through a zoom or the visor: along the weapon's sight, else straight
// ahead at eye height (turned by the on-foot view with the visor).
void sight_camera(dynamic& person, const craft_control& control)
{
    if (view_zoom == 1.0f && person.fp_scope_raised == 0)
        return;
    const double h = person.fp_speed_factor();
    vec3d a{1.0, 0.0, h};
    vec3d b{2.0, 0.0, h};
    const dvModel* const weapon = person.fp_weapon_model();
    if (weapon != nullptr) {
        dvMatrix world;
        model_find_tag(weapon, a, b, sight_tag, weapon->getWorldMatrix(world));
    } else if (person.fp_scope_raised != 0) {
        vec3d step;
        vec3d turned;
        vec3d_sub(step, b, a);
        vec3d_add(b, a, frame3d_rotate(turned, control.view_frame, step));
    }
    vec3d d;
    vec3d turned;
    vec3d_sub(d, b, a);
    frame3d_rotate(turned, person.orient, d);
    frame3d_from_direction(camera, vec3d_normalize(turned, turned));
}

void cockpit_camera(dynamic& object)
{
    external_view_offset = camera_base = object.pos;
    record_attitude(camera);
    aim_center_y = screen_height / 2;
    turn_for_view_code();
    const craft_control* const control = craft_control_of(&object);
    if (view_mode == view_mode_on_foot && control != nullptr && control->is_person != 0)
        sight_camera(object, *control);
}

// The view's rows are the camera's lateral, up and nose axes; its origin the eye relative to
// the floating origin, turned into view axes and negated.
void make_view_transform()
{
    frame3d view = camera;
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 3; ++c)
            view.rotation[row][c] = camera.rotation[c][(row + 1) % 3];
    }
    vec3d eye;
    vec3d_sub(eye, eye_position, camera_base);
    vec3d_add_assign(eye, view_origin);
    frame3d_rotate(view.origin, view, eye);
    camera = view;
}

}  // namespace

region* camera_update(region* r)
{
    vec3d_clear(eye_position);
    dynamic* object = nullptr;
    if (external_view_on != 0 && viewed_object != nullptr) {
        object = viewed_object;
        r = object->region;
        camera = object->orient;
    } else {
        object = player_craft;
        // The frame's caller guarantees a player; without one the camera stays as it was.
        if (object == nullptr)
            return r;
        const craft_control* const control = craft_control_of(object);
        if (control != nullptr && control->is_person != 0)
            on_foot_eye(*object, *control);
        else
            vehicle_eye(*object);
    }
    if (external_view_on != 0)
        r = external_camera(*object, r);
    else
        cockpit_camera(*object);

    vec3d offset;
    if (vec3d_longer_than(vec3d_sub(offset, camera_base, view_origin), floating_origin_jump))
        view_origin = camera_base;
    make_view_transform();
    return r;
}
