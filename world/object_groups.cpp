#include "world/object_groups.h"

#include <cstring>
#include <strings.h>

#include "objects/dynamic.h"

object_group* group_newest = nullptr;
object_group* group_oldest = nullptr;

void group_link(object_group* group)
{
    group->older = group_newest;
    group->newer = nullptr;
    if (group_newest != nullptr)
        group_newest->newer = group;
    if (group_oldest == nullptr)
        group_oldest = group;
    group->flags = static_cast<int16_t>(group->flags | OBJECT_GROUP_LINKED);
    group_newest = group;
}

// TODO(stand-in): model and group files are not loaded yet; only groups already linked into the
// chain are found.
object_group* find_group(const char* model_file)
{
    if (model_file == nullptr)
        return nullptr;
    char name[80];
    std::strncpy(name, model_file, sizeof name - 1);
    name[sizeof name - 1] = '\0';
    const size_t length = std::strlen(name);
    if (length > 0 && name[length - 1] == 'C')
        name[length - 1] = '\0';
    for (object_group* group = group_newest; group != nullptr; group = group->older) {
        if (group->file_name != nullptr && strcasecmp(group->file_name, name) == 0)
            return group;
    }
    return nullptr;
}

// TODO(stand-in): model instances are not cloned from the group's model yet; an object keeps
// no instance of its own.
void dynamic::load_model()
{
}
