#include "hud/contact_list.h"

// TODO(stand-in): the contact list itself is not built yet; only its count exists.
int contact_count = 0;

// TODO(stand-in): the entries are not built yet; there is no position to move.
void contact_set_position(int slot, const vec3d& position)
{
    (void)slot;
    (void)position;
}

// TODO(stand-in): the entries are not built yet; there is no colour to refresh.
void contact_refresh_colour(const dynamic* object)
{
    (void)object;
}

// TODO(stand-in): the entries are not built yet; there is no screen place to clear.
void contact_list_unplace()
{
}
