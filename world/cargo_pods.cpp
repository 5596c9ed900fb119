/*
 * Finds the pod type by its model file name and creates or removes such objects round the player's
 * craft. Both commands look the type up afresh and do nothing when the type, the craft or its
 * region is absent.
 */
#include "world/cargo_pods.h"

#include <strings.h>

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "world/random_directions.h"

namespace {

constexpr int pods_scattered = 14;
constexpr int pods_type_span = 13;
constexpr int pods_offset_steps = 256;
constexpr int32_t pods_identified = 2147483647;

// The type whose model is the cargo pod, -1 when none.
int pods_type()
{
    for (int i = 0; i < object_type_count; ++i) {
        const char* const file = object_type_files[i].model_file;
        // Letter case is ignored and the first matching type wins.
        if (file != nullptr && strcasecmp(file, "CARGO1.3D") == 0)
            return i;
    }
    return -1;
}

}  // namespace

void scatter_cargo_pods()
{
    const int type = pods_type();
    if (type < 0 || player_craft == nullptr || player_craft->region == nullptr)
        return;
    for (int i = 0; i < pods_scattered; ++i) {
        vec3d at;
        vec3d_add(at, player_craft->pos, random_offset(2097151.0, 4194303.0, pods_offset_steps));
        vec3d look;
        // The look point is drawn separately from the position, so the pods do not all face the
        // craft itself.
        vec3d_add(look, player_craft->pos, random_offset(131071.0, 262143.0, pods_offset_steps));
        dynamic* const pod = player_craft->region->create_object(type, at, look);
        pod->ident = pods_identified;
        pod->race = 1;
    }
}

void remove_cargo_pods()
{
    const int type = pods_type();
    if (type < 0 || player_craft == nullptr || player_craft->region == nullptr)
        return;
    for (dynamic* o = player_craft->region->objects; o != nullptr; o = o->next) {
        // With pod type n this covers n to n + 12, however the object was created. The walk reads
        // o->next afterwards, so vanish must leave the node readable and linked.
        if (o->objdef_index >= type && o->objdef_index < type + pods_type_span)
            o->vanish();
    }
}
