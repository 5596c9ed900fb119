#include "computers/tacops.h"

// TODO(stand-in): the tactical map is not built yet; nothing is drawn.
void tacops_map(int ms)
{
    (void)ms;
}
