#include "hud/object_view_picture.h"

#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "draw/frame_conversions.h"
#include "effects/effects_manager.h"
#include "hud/hud_canvas.h"
#include "objects/dynamic.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "render/shader_mgr.h"
#include "scene/object_drawing.h"
#include "scene/planet_draw.h"

namespace {

constexpr float picture_fov = 60.0f;
constexpr float picture_planet_far = 600000.0f;
constexpr float picture_planet_near = picture_planet_far / 65536.0f;
constexpr int picture_planet_level = 1;
constexpr uint32_t picture_clear = platform::gpu::clear_zbuffer | platform::gpu::clear_stencil;
// The globe stands 4000 units ahead and its ring reaches 2700 from it: depth planes from a fifth to
// four times this hold both.
constexpr float picture_globe_reach = 2000.0f;

bool picture_live(const dynamic& object)
{
    return (object.flags & DYN_FLAG_LIVE) != 0;
}

// The object at its place from the view origin, as the scene draws it, with the HUD's object
// view rules.
void picture_object(dynamic& object)
{
    frame3d frame = object.orient;
    vec3d_sub(frame.origin, object.orient.origin, view_origin);
    renderer->clearQueuedQuads();
    draw_object(object.region, &object, frame, 0, 1, 0);
    renderer->drawQueuedQuads();
    ShaderMgr::instance()->drawRenderQueue(false);
}

void picture_scene(dynamic& object, bool planet)
{
    // The HUD draws with the depth test off; the model needs it.
    renderer->pushState(RS_ZENABLE, 1);
    renderer->pushState(RS_ZWRITEENABLE, 1);
    if (!picture_live(object) && planet)
        planet_draw(&object, picture_planet_level, 1);
    else
        picture_object(object);
    renderer->popState(RS_ZWRITEENABLE);
    renderer->popState(RS_ZENABLE);
}

}  // namespace

void object_view_fill(GfxView& view, int left, int right, int top, int bottom, float radius, bool planet)
{
    view.x = left;
    view.y = top;
    view.width = right - left + 1;
    view.height = bottom - top + 1;
    view.ortho = 0;
    view.fov = picture_fov;
    view.nearClip = planet ? picture_planet_near : radius * 2.0f / 10.0f;
    view.farClip = planet ? picture_planet_far : radius * 4.0f;
}

void object_view_picture(int left, int right, int top, int bottom, const frame3d& camera, dynamic& object,
                         bool planet)
{
    if (renderer == nullptr)
        return;
    // Built once: the record carries a render queue that must not be made every frame.
    static GfxView view;
    object_view_fill(view, left, right, top, bottom, object.radius, planet);
    renderer->setViewParams(object_view_index, view);
    // What the frame queued so far belongs to the main view: draw it before switching.
    effects_manager.frame();
    ShaderMgr::instance()->drawRenderQueue(false);
    hud_target().flush();
    renderer->selectView(object_view_index);
    renderer->clear(picture_clear);
    const int saved_class = draw_object_class;
    draw_object_class = object.status;
    renderer->pushView();
    dvMatrix eye;
    renderer->setViewMatrix(frame3d_to_matrix(eye, camera));
    picture_scene(object, planet);
    renderer->popView();
    draw_object_class = saved_class;
    renderer->selectView(0);
}

void target_globe_picture(int left, int right, int top, int bottom, const frame3d& camera, dynamic& planet)
{
    if (renderer == nullptr)
        return;
    static GfxView view;
    object_view_fill(view, left, right, top, bottom, picture_globe_reach, false);
    renderer->setViewParams(object_view_index, view);
    hud_target().flush();
    renderer->selectView(object_view_index);
    renderer->clear(platform::gpu::clear_zbuffer);
    // The globe is placed in front of the eye, whatever the main view looks at.
    renderer->pushView();
    renderer->setViewMatrix(dvMatrix());
    planet_globe_draw(camera, &planet);
    renderer->popView();
    renderer->selectView(0);
}
