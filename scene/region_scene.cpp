/*
 * Draws a region's contents for the current camera, by one path for planet surfaces and another
 * for space. In space the depth ranges are measured first, then bodies and other items are drawn
 * with the far range, then objects and phenomena with the near one, then queued quads and effects.
 * The first_view flag ties the steps together: whichever step draws first while it is set prepares
 * view 0 and clears the flag. Setting it again between bodies and objects is what gives each group
 * its own range.
 */
#include "scene/region_scene.h"

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "draw/frame_conversions.h"
#include "draw/g2d_frame.h"
#include "draw/scene_setup.h"
#include "draw/view_projection.h"
#include "objects/dynamic.h"
#include "objects/object_items.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "render/shader_mgr.h"
#include "scene/body_lights.h"
#include "scene/object_drawing.h"
#include "scene/planet_draw.h"
#include "scene/region_effects.h"
#include "scene/region_light.h"
#include "scene/scene_depth.h"
#include "scene/scene_space.h"
#include "scene/surface_scene.h"
#include "scene/weather.h"

namespace gpu = platform::gpu;

// Set to zero by draw_region_scene and raised by draw_body, so the first near bodies in the
// region's order take the detailed places.
int detailed_body_count = 0;

const gpu::Material default_material{{1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 0}, 20};

namespace {

constexpr int max_detailed_bodies = 4;
// Bodies nearer than this many radii get a point light and may be drawn in detail.
constexpr double near_body_radii = 80.0;
constexpr int diag_disable_planet_rendering = 7;

// Like default_material, but with the third colour and the closing number at zero.
const gpu::Material moon_material{{1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};

// One view record per step that sets the view.
GfxView body_view;
GfxView item_view;
GfxView phenomenon_view;
GfxView object_view;

void set_camera_view(const frame3d& camera_frame)
{
    dvMatrix view;
    renderer->setViewMatrix(frame3d_to_matrix(view, camera_frame));
}

void draw_body(dynamic& body, const region_item& item, bool* first_view)
{
    const vec3d p = eye_relative(body.pos);
    const dvVector v = to_float(p);
    const float reach = item_visibility_radius(item, body);
    // Comes before the visibility test, so even a body that is then skipped uses up the first-view
    // flag.
    prepare_scene_view(body_view, first_view, body_depth_near, body_depth_far);
    const double distance = vec3d_length(p);
    const bool near = vec3d_shorter_than(p, static_cast<float>(near_body_radii * body.radius));
    // The light is set before the visibility test because a body outside the picture can still
    // shine on what is in it. A body of radius 1000 qualifies when nearer than 80000.
    if (near) {
        const int slot = choose_body_light_slot(v);
        if (slot >= 0)
            set_body_light(slot, body, v);
    }
    // The matrix is identity because v is already relative to the eye.
    if (diagnostic_flags[diag_disable_planet_rendering] != 0 || !renderer->isSphereVisible(dvMatrix(), v, reach, 0.0f))
        return;
    g2d_set_material(item.type == REGION_ITEM_MOON ? &moon_material : &default_material);
    // A body that is far off, or comes after four detailed ones, gets the plainest drawing.
    if (detailed_body_count < max_detailed_bodies && near) {
        planet_draw(&body, body_detail_level(distance, body.radius), 1);
        ++detailed_body_count;
    } else {
        planet_draw(&body, 0, 0);
    }
}

// A region item drawn as an object at its place, composed with the camera.
void draw_item_object(region* r, dynamic& object, bool* first_view)
{
    prepare_scene_view(item_view, first_view, body_depth_near, body_depth_far);
    // Works on a copy, so the object's own frame keeps its region position.
    frame3d frame = object.orient;
    vec3d_sub(frame.origin, object.orient.origin, view_origin);
    frame3d_compose(frame, camera, frame);
    // draw_object_class is shared state that must hold this object's status while it is drawn; it
    // is put back so that later drawing is not affected.
    const int saved_class = draw_object_class;
    draw_object_class = object.status;
    if (object.status != STATUS_STOWED && object.model_group != nullptr)
        draw_object(r, &object, frame, 1, 1, 1);
    draw_object_class = saved_class;
}

void draw_region_items(region* r, bool* first_view)
{
    const bool show_fields = debug_log != nullptr || view_mode == view_mode_tactical_map;
    for (dynamic* object = r->first_object(); object != nullptr; object = r->next_object()) {
        if ((object->flags & DYN_FLAG_PLACED) == 0)
            continue;
        const region_item* const item = scene_item_of(*r, *object);
        if (item == nullptr)
            continue;
        // Jump gates through black holes match no branch here: draw_phenomena draws them after the
        // objects. Debris and gas show only with the debug log open or on the tactical map.
        if (is_planet_type(item->type))
            draw_body(*object, *item, first_view);
        else if ((item->type == REGION_ITEM_DEBRIS || item->type == REGION_ITEM_GAS) && !show_fields)
            continue;
        else if (item->type < REGION_ITEM_JUMPGATE || item->type > REGION_ITEM_BLACKHOLE)
            draw_item_object(r, *object, first_view);
    }
}

bool is_drawn_phenomenon(const region& r, const dynamic& object)
{
    // Placed must be set while live and light are both clear; comparing the masked bits tests all
    // three at once.
    if ((object.flags & (DYN_FLAG_PLACED | DYN_FLAG_LIVE | DYN_FLAG_LIGHT)) != DYN_FLAG_PLACED)
        return false;
    const region_item* const item = scene_item_of(r, object);
    return item != nullptr && item->type >= REGION_ITEM_JUMPGATE && item->type <= REGION_ITEM_BLACKHOLE &&
           object.model_group != nullptr && object.status != STATUS_STOWED;
}

void draw_phenomena(region* r, bool* first_view)
{
    for (dynamic* object = r->first_object(); object != nullptr; object = r->next_object()) {
        // Done for every object in the region, before the test for phenomena.
        object->flags &= ~1u;
        if (!is_drawn_phenomenon(*r, *object))
            continue;
        prepare_scene_view(phenomenon_view, first_view, depth_near, depth_far);
        frame3d frame = object->orient;
        vec3d_sub(frame.origin, object->orient.origin, view_origin);
        const int saved_class = draw_object_class;
        draw_object_class = object->status;
        draw_object(r, object, frame, 1, 1, 1);
        draw_object_class = saved_class;
    }
}

void draw_space_scene(region* r, bool* first_view)
{
    renderer->clearQueuedQuads();
    hold_weather();
    *first_view = true;
    // Must come before anything is drawn, because the view set-ups below read the ranges it leaves
    // in the globals.
    compute_scene_depth_ranges(r, camera);
    renderer->pushView();
    set_camera_view(camera);
    draw_region_items(r, first_view);
    *first_view = true;
    // With the flag set again, the first object step prepares view 0 anew with the object range,
    // so near objects are not held to the bodies' depth.
    renderer->popView();
    draw_region_objects(r, camera, first_view);
    // draw_region_objects has popped its own view, so the camera is set once more for the quads
    // queued along the way.
    renderer->pushView();
    set_camera_view(camera);
    renderer->drawQueuedQuads();
    renderer->popView();
    draw_region_effects(r, camera);
}

}  // namespace

int body_detail_level(double distance, float radius)
{
    // Tries the largest step first. With radius 100 and distance 1000, i = 4 needs 1600 and fails,
    // while i = 3 needs 800 and is returned. draw_body asks only below 80 radii, so it gets 6 at
    // most.
    for (int i = 7; i >= 1; --i) {
        if (distance >= static_cast<double>(1 << i) * radius)
            return i;
    }
    return 0;
}

void prepare_object_view(bool* first_view)
{
    prepare_scene_view(object_view, first_view, depth_near, depth_far);
}

void draw_region_scene(region* r)
{
    current_material = nullptr;
    renderer->pushState(RS_LIGHTING, 1);
    body_lights_off();
    // The result is ignored: without a light the scene is still drawn, and draw_region_objects
    // checks the handle before switching it off.
    set_region_light(*r);
    detailed_body_count = 0;
    bool first_view = false;
    if (r->surface_kind != 0) {
        resume_weather_effect();
        draw_surface_scene(r, camera, &first_view);
        renderer->setState(RS_FOGENABLE, 0);
    } else {
        draw_space_scene(r, &first_view);
    }
    renderer->popState(RS_LIGHTING);
}

void draw_region_objects(region* r, frame3d camera_frame, bool* first_view)
{
    renderer->pushView();
    set_camera_view(camera_frame);
    r->sort_scene_by_depth(camera_frame);
    ShaderMgr* const shaders = ShaderMgr::instance();
    draw_object_pass(r, camera_frame, first_view, 1);
    // The queue is emptied after each pass, so what the opaque pass queued is on screen before the
    // fading objects blend over it.
    shaders->drawRenderQueue(false);
    draw_object_pass(r, camera_frame, first_view, 0);
    shaders->drawRenderQueue(false);
    texture_mode_on();
    draw_phenomena(r, first_view);
    shaders->drawRenderQueue(false);
    renderer->popView();
    // Off until set_region_light enables it for the next scene, so the star does not light the
    // quads and effects that follow.
    if (region_light >= 0)
        renderer->enableLight(region_light, false);
}
