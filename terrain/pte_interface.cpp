#include "terrain/pte_interface.h"

int pte_visibility = 20;

// TODO(stand-in): no terrain engine or planet sphere yet; start-up and shutdown have nothing to do.
void pte_init()
{
}

void pte_shutdown()
{
}

void planet_init()
{
}

void planet_free()
{
}
