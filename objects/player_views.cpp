/*
 * Holds the two followed-object pointers, which start out null.
 */
#include "objects/player_views.h"

dynamic* player_missile = nullptr;
dynamic* view_target = nullptr;
