#include "objects/dynamic.h"

// TODO(stand-in): the fitting of the player's missile weapons is not tracked yet; a vehicle with
// missile tubes has its missile system.
bool dynamic::has_missile_system() const
{
    return tubes != nullptr;
}

// TODO(stand-in): the fitting of mine launchers is not tracked yet; no vehicle has a mine system.
bool dynamic::has_mine_system() const
{
    return false;
}

// TODO(stand-in): the naval gun's aiming mode is not built yet; no view is the naval view.
bool dynamic::naval_view_active() const
{
    return false;
}
