#include "ship/jump_readiness.h"

// TODO(stand-in): the capital ship's drive readiness is not tracked yet; it is always ready.
bool cc_jump_ready(const dynamic* obj)
{
    (void)obj;
    return true;
}

// TODO(stand-in): the fitted drive's fuel cost is not known yet; without readiness it cannot jump.
int cc_jump_cost()
{
    return 0;
}
