#include "draw/bitmap_cache.h"

// TODO(stand-in): no bitmap cache yet; nothing is cached, so there is nothing to reset or free.
void bitmap_clock_reset()
{
}

void bitmap_free_all()
{
}

void bitmap_purge(int now_ms, int force)
{
    (void)now_ms;
    (void)force;
}
