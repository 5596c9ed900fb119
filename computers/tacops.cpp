#include "computers/tacops.h"

#include "core/region_table.h"
#include "menus/command_state.h"

vec3d tacops_cursor{};
dynamic* tacops_object = nullptr;

// TODO(stand-in): the tactical map is not drawn yet; it only steps the dying objects of the
// region it shows.
void tacops_map(int ms)
{
    (void)ms;
    if (map_region != nullptr)
        map_region->step_objects();
}

// TODO(stand-in): the map's own state and the view it restores are not built yet; leaving only
// closes it.
void tacops_exit()
{
    map_region = nullptr;
}

// TODO(stand-in): the map keeps no other interaction state yet; a full reset lets go of the
// object it follows.
void tacops_reset(int flag)
{
    if (flag != 0)
        tacops_object = nullptr;
}

// TODO(stand-in): the map keeps no view of its own yet; there is no centre to move.
void tacops_center_on_cursor()
{
}
