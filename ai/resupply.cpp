#include "objects/dynamic.h"

// TODO(stand-in): missile loads are not rebuilt from the class variables yet.
void dynamic::rearm_missiles()
{
}

// TODO(stand-in): bay entries of lost fighters are not freed again yet.
void dynamic::replace_lost_fighters()
{
}

// TODO(stand-in): shields, hull and subsystems are not restored yet.
void dynamic::repair_all()
{
}
