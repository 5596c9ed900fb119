/*
 * Helpers shared by the steps of the region scene: vector conversion, eye-relative positions, the
 * lookup from object to region item, and the view set-up that runs once each time its flag is
 * raised.
 */
#include "scene/scene_space.h"

#include "core/region_table.h"
#include "draw/camera_view.h"
#include "objects/dynamic.h"
#include "render/gfx.h"
#include "render/host_services.h"

dvVector to_float(const vec3d& v)
{
    return dvVector(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

vec3d vec3d_plus(const vec3d& a, const vec3d& b)
{
    vec3d out;
    return vec3d_add(out, a, b);
}

vec3d vec3d_minus(const vec3d& a, const vec3d& b)
{
    vec3d out;
    return vec3d_sub(out, a, b);
}

vec3d eye_relative(const vec3d& point)
{
    vec3d offset;
    vec3d_sub(offset, point, view_origin);
    vec3d eye;
    frame3d_rotate(eye, camera, offset);
    vec3d_add_assign(eye, camera.origin);
    return eye;
}

region_item* scene_item_of(const region& r, const dynamic& object)
{
    // An index below the first item wraps round to a huge unsigned number, so one comparison
    // rejects both ends. With first item 100 and 20 items, 105 gives 5, while 99 is refused.
    const unsigned index = static_cast<uint16_t>(object.objdef_index) - static_cast<unsigned>(static_cast<uint16_t>(r.first_item));
    if (r.items == nullptr || index >= static_cast<unsigned>(static_cast<uint16_t>(r.item_count)))
        return nullptr;
    return &r.items[index];
}

float item_visibility_radius(const region_item& item, const dynamic& object)
{
    if (item.value_a == item.value_b)
        return object.radius;
    // value_b is a percentage of the radius: 150 on a radius of 1000 reaches 1500.
    return static_cast<float>(item.value_b) * object.radius / 100.0f;
}

void prepare_scene_view(GfxView& record, bool* first_view, float near, float far)
{
    if (!*first_view)
        return;
    record.x = 0;
    record.y = 0;
    record.width = screen_width;
    record.height = screen_height;
    record.ortho = 0;
    record.fov = view_fov;
    // The slack keeps things lying exactly at the measured limits from being clipped: 100 to 1000
    // becomes 95 to 1050.
    record.nearClip = near * 0.95f;
    record.farClip = far * 1.05f;
    renderer->setViewParams(0, record);
    renderer->selectView(0);
    *first_view = false;
}
