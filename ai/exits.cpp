#include "ai/ai_links.h"
#include "core/random.h"

namespace {

constexpr int exit_tries = 10;

bool exit_is_body(int16_t type)
{
    return type == REGION_ITEM_PLANET || type == REGION_ITEM_MOON || type == REGION_ITEM_BODY3;
}

bool exit_is_gate(int16_t type)
{
    return type == REGION_ITEM_JUMPGATE || type == REGION_ITEM_FLUXFIELD || type == REGION_ITEM_WORMHOLE;
}

}  // namespace

// kinds: gates (jump gates, flux fields, wormholes) are wanted; flag: bodies (planets, moons and
// the like) are wanted. Items are drawn at random, so a region of few exits may need some tries.
dynamic* dynamic::pick_exit(int kinds, int flag)
{
    if (region == nullptr || ai_on_surface(*this) || region->items == nullptr || region->item_count <= 0)
        return nullptr;
    for (int i = 0; i < exit_tries; ++i) {
        const ::region_item& item = region->items[game_rand() % region->item_count];
        if ((flag != 0 && exit_is_body(item.type)) || (kinds != 0 && exit_is_gate(item.type)))
            return item.object;
    }
    return nullptr;
}
