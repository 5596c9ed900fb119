/*
 * Doubles from 1 until n is reached: 5 gives 8, and 8 stays 8.
 */
#include "core/power_of_two.h"

uint32_t next_power_of_two(uint32_t n)
{
    if (n == 0 || n > 65536)
        return 0;
    uint32_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}
