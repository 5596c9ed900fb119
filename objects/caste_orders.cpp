/*
 * Gives an object the default order of its caste, read from side, and tells the caller whether
 * there was one. A caste without an entry leaves the object untouched and returns false.
 */
#include "core/random.h"
#include "objects/dynamic.h"

namespace {

// The region an area order keeps when it names none.
constexpr int caste_region_kept = -1;
constexpr int16_t caste_sweep_param = 4;

}  // namespace

bool dynamic::caste_default_order()
{
    switch (side) {
    case 1:
        // Even odds: an odd number flees, an even one travels.
        if ((game_rand() & 1) != 0)
            flee(nullptr);
        else
            visit_random_planet();
        return true;
    case 2:
        visit_random_planet();
        return true;
    case 3:
    case 9:
    case 12:
    case 17:
        return_to_base();
        return true;
    case 11:
        tow_derelict_to_station();
        return true;
    case 13:
    case 15:
        order_sweep(caste_region_kept, caste_sweep_param);
        return true;
    case 16:
    case 18:
        order_patrol(caste_region_kept);
        return true;
    default:
        return false;
    }
}
