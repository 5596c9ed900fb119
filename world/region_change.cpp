#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/recorded_calls.h"

// TODO(stand-in): region transitions are not built yet: the new region is not loaded and its
// region-change trigger does not fire; the object only changes object lists and takes its pose.
void dynamic::change_region(const vec3d& position, const vec3d& look, ::region* from, ::region* to)
{
    record_call({"change_region", this, nullptr, 0, nullptr, position});
    if (to == nullptr)
        return;
    if (from != nullptr)
        from->remove_object(this, false);
    to->insert_object(this, nullptr);
    pos = position;
    prev_pos = position;
    face_towards(position, look);
}
