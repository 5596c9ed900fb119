/*
 * Chooses the lens of a flight frame and hands it to the renderer. choose_frame_view works from
 * its arguments alone, and set_frame_view then publishes the result in view_fov, the renderer's
 * view 0 and projection_matrix.
 */
#include "scene/frame_view.h"

#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/view_projection.h"
#include "render/gfx.h"
#include "render/host_services.h"

namespace {

constexpr float space_near = 2.0f;
constexpr float surface_near = 0.6f;
constexpr float on_foot_near = 0.05f;
constexpr float zoomed_near = 0.6f;
constexpr float normal_fov = 60.0f;
constexpr float on_foot_fov = 85.0f;
constexpr float frame_far = 90000.0f;

}  // namespace

frame_view_choice choose_frame_view(const region& r, int view, bool on_foot, float zoom)
{
    frame_view_choice c{normal_fov, r.surface_kind != 0 ? surface_near : space_near};
    if (view == view_mode_on_foot && on_foot) {
        // The zoom divides, so it must not be 0: a zoom of 2 narrows the field from 85 to 42.5
        // degrees and moves the near plane from 0.05 out to 0.6.
        c.fov = on_foot_fov / zoom;
        c.near_plane = zoom != 1.0f ? zoomed_near : on_foot_near;
    }
    return c;
}

void set_frame_view(const frame_view_choice& choice)
{
    // Built once: the record carries a render queue that must not be made every frame.
    static GfxView scene_view;
    view_fov = choice.fov;
    scene_view.x = 0;
    scene_view.y = 0;
    scene_view.width = screen_width;
    scene_view.height = screen_height;
    scene_view.ortho = 0;
    scene_view.fov = choice.fov;
    scene_view.nearClip = choice.near_plane;
    scene_view.farClip = frame_far;
    // Without a renderer view_fov is already updated, while projection_matrix keeps its former
    // contents.
    if (renderer == nullptr)
        return;
    renderer->setViewParams(0, scene_view);
    renderer->selectView(0);
    renderer->getProjectionMatrix(projection_matrix);
}
