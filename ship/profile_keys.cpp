#include "ship/profile_keys.h"

// TODO(stand-in): the profile keys of the player record are not stored yet.
void gamer_store_profile_keys()
{
}
