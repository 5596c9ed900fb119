#include "world/region_entry_point.h"

#include "core/random.h"
#include "core/region_table.h"
#include "objects/dynamic.h"

namespace {

constexpr double entry_far_look = 10000000.0;

bool entry_item_is_planet_like(const region_item& item)
{
    return item.type == REGION_ITEM_PLANET || item.type == REGION_ITEM_MOON || item.type == REGION_ITEM_BODY3;
}

}  // namespace

// TODO(stand-in): the side of the item the object comes in on is not given; it comes in on the
// item's +x side, facing the item.
void region_entry_point(const dynamic* object, const region* where, int item, vec3d& start, vec3d& look)
{
    if (where == nullptr || where->item_count <= 0) {
        start = {};
        look = {entry_far_look, 0.0, 0.0};
        return;
    }
    const int index = item >= 0 && item < where->item_count ? item : game_rand() % where->item_count;
    const region_item& near = where->items[index];
    double distance = 0.0;
    if (entry_item_is_planet_like(near)) {
        const double item_radius = near.object != nullptr ? near.object->radius : 0.0;
        const double own_radius = object != nullptr ? object->radius : 0.0;
        // One draw spread over the 200,000 m band.
        distance = item_radius + own_radius + 400000.0 + game_rand() * (200000.0 / 32768.0);
    } else {
        distance = 15000.0 + game_rand() % 15000;
    }
    look = near.pos;
    start = {near.pos.x + distance, near.pos.y, near.pos.z};
}
