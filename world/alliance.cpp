#include "world/alliance.h"

// TODO(stand-in): race and caste relations are not built yet.
void alliance_init()
{
}
