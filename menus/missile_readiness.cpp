#include "objects/dynamic.h"

// TODO(stand-in): the fitting of the player's missile weapons is not tracked yet; a vehicle with
// missile tubes has its missile system.
bool dynamic::has_missile_system() const
{
    return tubes != nullptr;
}
