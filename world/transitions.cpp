#include "world/transitions.h"

// TODO(stand-in): docking transitions are not built yet; the request is ignored.
void transit_dock_player()
{
}
