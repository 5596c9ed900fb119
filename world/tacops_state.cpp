#include "world/tacops_state.h"

#include "world/command_state.h"

vec3d tacops_cursor{};
dynamic* tacops_object = nullptr;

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
