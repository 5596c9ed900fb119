/*
 * Holds the pass switches, which start raised, and raises them together again.
 */
#include "model/redraw_passes.h"

#include <algorithm>
#include <iterator>

uint8_t redraw_pass_flags[redraw_pass_count] = {1, 1, 1, 1, 1};

void raise_redraw_passes()
{
    std::fill(std::begin(redraw_pass_flags), std::end(redraw_pass_flags), uint8_t{1});
}
