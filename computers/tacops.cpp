#include "computers/tacops.h"

#include "core/region_table.h"
#include "world/command_state.h"

// TODO(stand-in): the tactical map is not drawn yet; it only steps the dying objects of the
// region it shows.
void tacops_map(int ms)
{
    (void)ms;
    if (map_region != nullptr)
        map_region->step_objects();
}

// TODO(stand-in): the map keeps no view of its own yet; there is no centre to move.
void tacops_center_on_cursor()
{
}
