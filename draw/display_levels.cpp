#include "draw/display_levels.h"

// TODO(stand-in): the craft's display levels are not kept yet; there is nothing to scramble.
void randomize_display_levels(int slot, int max)
{
    (void)slot;
    (void)max;
}
