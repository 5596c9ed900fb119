#include "core/random.h"
#include "core/region_table.h"
#include "objects/dynamic.h"

namespace {

bool standing_planet_like(const region_item& item)
{
    return item.object != nullptr &&
        (item.type == REGION_ITEM_PLANET || item.type == REGION_ITEM_MOON || item.type == REGION_ITEM_BODY3);
}

int standing_planet_count(const ::region& where)
{
    int count = 0;
    for (int i = 0; where.items != nullptr && i < where.item_count; ++i)
        count += standing_planet_like(where.items[i]) ? 1 : 0;
    return count;
}

dynamic* standing_planet_at(const ::region& where, int wanted)
{
    for (int i = 0; where.items != nullptr && i < where.item_count; ++i) {
        if (standing_planet_like(where.items[i]) && wanted-- == 0)
            return where.items[i].object;
    }
    return nullptr;
}

}  // namespace

// TODO(stand-in): the exit search and the surface halt of grouped objects are not built yet; the
// object only takes the LEAVE order.
void dynamic::flee(dynamic* threat)
{
    (void)threat;
    order = ORDER_LEAVE;
}

// TODO(stand-in): the AI's choice of planet is not built yet; one planet-like item of the region
// is drawn at random and flown to.
void dynamic::visit_random_planet()
{
    const int count = region != nullptr ? standing_planet_count(*region) : 0;
    if (count == 0) {
        flee(nullptr);
        return;
    }
    move_to_region_item(standing_planet_at(*region, game_rand() % count));
}

// TODO(stand-in): derelicts and the stations that take them are not looked for yet; nothing is
// towed.
void dynamic::tow_derelict_to_station()
{
}
