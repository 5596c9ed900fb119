#include "hud/radar_selection.h"

// TODO(stand-in): the radar's contact selection is not built yet; the target stays as it is.
void radar_select_target(int mode)
{
    (void)mode;
}
