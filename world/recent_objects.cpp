#include "world/recent_objects.h"

#include <algorithm>
#include <iterator>

namespace {

// TODO(stand-in): the command menus that show these lists give the lengths of lists 0 and 1; until
// they are built every list keeps 20 entries.
dynamic* recent_object_lists[recent_objects_lists][recent_objects_length];

bool recent_list_valid(int list)
{
    return list >= 0 && list < recent_objects_lists;
}

}  // namespace

void recent_objects_add(int list, dynamic* object)
{
    if (!recent_list_valid(list) || object == nullptr)
        return;
    dynamic** const entries = recent_object_lists[list];
    dynamic** const end = entries + recent_objects_length;
    dynamic** const found = std::find(entries, end, object);
    // Everything before the old place (or the whole list but its last entry) moves back by one.
    dynamic** const last = found != end ? found : end - 1;
    std::move_backward(entries, last, last + 1);
    entries[0] = object;
}

bool recent_objects_contains(int list, const dynamic* object)
{
    if (!recent_list_valid(list) || object == nullptr)
        return false;
    const dynamic* const* const entries = recent_object_lists[list];
    return std::find(entries, entries + recent_objects_length, object) != entries + recent_objects_length;
}

void recent_objects_forget(const dynamic* object)
{
    for (auto& entries : recent_object_lists)
        std::replace(std::begin(entries), std::end(entries), const_cast<dynamic*>(object), static_cast<dynamic*>(nullptr));
}
