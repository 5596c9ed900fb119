#include "world/region_objects.h"

#include "core/region_table.h"
#include "objects/dynamic.h"

void region_insert_object(region* where, dynamic* object, dynamic* after)
{
    dynamic** link = &where->objects;
    if (after != nullptr) {
        link = &after->next;
    } else {
        while (*link != nullptr)
            link = &(*link)->next;
    }
    object->next = *link;
    *link = object;
    object->region = where;
    if (where->surface_kind == 0 && where->index != nulspace_region)
        object->home_region = where;
}

void region_remove_object(region* where, dynamic* object)
{
    for (dynamic** link = &where->objects; *link != nullptr; link = &(*link)->next) {
        if (*link == object) {
            *link = object->next;
            object->next = nullptr;
            break;
        }
    }
    object->drop_references();
}
