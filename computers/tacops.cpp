#include "computers/tacops.h"

#include "core/region_table.h"
#include "terrain/terrain_frame.h"
#include "world/command_state.h"
#include "world/tacops_state.h"

// TODO(stand-in): the tactical map is not drawn yet; it only steps the dying objects of the
// region it shows.
void tacops_map(int ms)
{
    (void)ms;
    if (map_region != nullptr)
        map_region->step_objects();
}

void tacops_center_on_cursor()
{
    tacops_view_center = tacops_cursor;
    planet_texture_cache_reset();
}
