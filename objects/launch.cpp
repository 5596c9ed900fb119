#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"

namespace {

constexpr int launch_kind_pod = 7;

}  // namespace

// TODO(stand-in): launching is not built yet. Only kind 7 (an object from a pod point) comes out,
// from the parent's origin along its nose; no pod tags, cloak disturbance, spin roll or
// contact-list rebuild. Every other kind launches nothing.
dynamic* dynamic::launch(::region* where, int kind, int index, dynamic* launch_target, int type,
                         const char* model_file, float scale, int16_t launch_crew)
{
    (void)index;
    (void)model_file;
    (void)scale;
    (void)launch_crew;
    if (kind != launch_kind_pod || where == nullptr || type <= 0 || type >= object_type_count)
        return nullptr;
    dynamic* const object = dynamic_allocate();
    object->init(where, type, this, false);
    vec3d nose;
    frame3d_get_column(nose, orient, 0);
    vec3d ahead;
    vec3d_add(ahead, pos, nose);
    object->face_towards(pos, ahead);
    vec3d push;
    vec3d_scale(push, nose, static_cast<float>(object_types[type].vmin));
    vec3d_add(object->vel, vel, push);
    object->set_target(launch_target);
    where->insert_object(object, launch_target);
    return object;
}
