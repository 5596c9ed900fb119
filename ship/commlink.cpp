#include "ship/commlink.h"

// TODO(stand-in): the comm link is not built yet.
void commlink_init()
{
}
