/*
 * Sets ORDER_SAD; a zone outside the region table keeps the old nav_region.
 */
#include "core/region_table.h"
#include "objects/dynamic.h"

void dynamic::order_sad(int x, int y)
{
    order = ORDER_SAD;
    if (x >= 0 && x < region_count)
        nav_region = static_cast<int16_t>(x);
    order_param = static_cast<int16_t>(y);
    order_param2 = 0;
}
