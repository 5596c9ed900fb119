#include "shell/static_setup.h"

#include <cstdlib>

#include "core/fixed_math.h"
#include "objects/craft_slots.h"
#include "render/d3d_enumeration.h"
#include "shell/layer_links.h"

// Globals made only of plain values are constant-initialised where they are defined; what is
// built here needs code to run. The last step may end the process (no usable graphics device).
void static_setup()
{
    link_lower_layers();
    sqrt_table_init(sqrt_table);
    craft_slots_construct();
    std::atexit(craft_slots_destroy);
    d3d_enumeration_init();
    std::atexit(d3d_enumeration_release);
}
