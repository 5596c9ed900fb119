#include "mission/group_files.h"

#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "world/object_groups.h"

namespace {

// An item keeps its object across reloads of the region; only a missing one is made.
void give_item_an_object(region& where, region_item& item)
{
    if (item.object != nullptr)
        return;
    dynamic* const object = dynamic_allocate();
    object->flags = DYN_FLAG_PLACED;
    object->region = &where;
    object->pos = item.pos;
    object->orient.origin = item.pos;
    object->status = STATUS_ACTIVE;
    item.object = object;
    item.object_owned = 1;
}

}  // namespace

// TODO(stand-in): scene files are not read yet: a scene is an empty group whose members are one
// object per region item.
object_group* load_group_file(const char* file_name, region* where)
{
    object_group* const group = group_create(file_name);
    if (where != nullptr) {
        where->scene = group;
        for (int k = 0; where->items != nullptr && k < where->item_count; ++k)
            give_item_an_object(*where, where->items[k]);
        where->link_item_objects();
        for (const dynamic* member = group->instances; member != nullptr; member = member->next)
            ++group->instance_count;
    }
    group_link(group);
    return group;
}

// TODO(stand-in): model files are not read into groups yet; only linked groups are found.
object_group* load_model_file(const char* file_name)
{
    (void)file_name;
    return nullptr;
}

// TODO(stand-in): the mission file is not read yet; a region gets no scripted objects.
void mission_load_region_objects(region* where)
{
    (void)where;
}

// TODO(stand-in): scripts are not run yet; nothing is placed.
void mission_place_scripted(region* where)
{
    (void)where;
}
