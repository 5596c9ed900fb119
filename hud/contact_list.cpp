#include "hud/contact_list.h"

// TODO(stand-in): the contact list itself is not built yet; only its count exists.
int contact_count = 0;
