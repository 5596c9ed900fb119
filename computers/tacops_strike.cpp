#include "computers/tacops_strike.h"

#include "world/tacops_state.h"

// TODO(stand-in): nothing is launched yet; only the strike state starts over.
void tacops_strike_launch()
{
    tacops_ots_state = 0;
    tacops_selected_line = -1;
}
