/*
 * Picks an arrival point by building an offset in the item's own frame, turning it with the item's
 * body and adding it to the centre. The look point lies the same offset further out, so the object
 * arrives facing away. An item without an object still works: its stored position, a zero radius
 * and no rotation are used.
 */
#include "world/region_entry_point.h"

#include "core/random.h"
#include "core/region_table.h"
#include "objects/dynamic.h"

namespace {

constexpr double arrival_far_look = 10000000.0;

bool arrival_item_is_planet_like(const region_item& item)
{
    return item.type == REGION_ITEM_PLANET || item.type == REGION_ITEM_MOON || item.type == REGION_ITEM_BODY3;
}

// The draw of the distance beyond the body's surface: one draw, so 400000-432767 m for planets.
int arrival_band(const region_item& item)
{
    return arrival_item_is_planet_like(item) ? game_rand() % 200000 + 400000 : game_rand() % 15000 + 15000;
}

}  // namespace

void transit_arrival_point(const dynamic* object, const region* where, int item, vec3d& pos, vec3d& toward)
{
    const int count = where != nullptr ? where->item_count : 0;
    if (count <= 0) {
        pos = {};
        toward = {arrival_far_look, 0.0, 0.0};
        return;
    }
    const int index = item >= 0 && item < count ? item : game_rand() % count;
    const region_item& near = where->items[index];
    const dynamic* const body = near.object;
    const double body_radius = body != nullptr ? body->radius : 0.0;
    const double own_radius = object != nullptr ? object->radius : 0.0;
    // A body radius of 1000000, an own radius of 50 and a band of 410000 give 1410050. The band
    // alone is at least 15000, so the two modulus operations below do not divide by zero.
    const int reach = static_cast<int>(body_radius + own_radius + arrival_band(near));
    // y and z stay below half of reach and are not negative, so the point lies on the body's +x
    // side and at least reach from its centre.
    const int y = (game_rand() % reach) / 2;
    const int z = (game_rand() % reach) / 2;
    const vec3d offset{static_cast<double>(reach), static_cast<double>(y), static_cast<double>(z)};
    vec3d v = offset;
    if (body != nullptr)
        frame3d_rotate(v, body->orient, offset);
    const vec3d& centre = body != nullptr ? body->pos : near.pos;
    pos = {centre.x + v.x, centre.y + v.y, centre.z + v.z};
    toward = {pos.x + v.x, pos.y + v.y, pos.z + v.z};
}
