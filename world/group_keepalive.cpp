#include "objects/dynamic.h"

// TODO(stand-in): the keep-alive countdowns of object groups are not renewed yet.
void dynamic::renew_group_keepalive()
{
}
