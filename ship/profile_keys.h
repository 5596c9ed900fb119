// The player record's keys kept in the configuration store between runs.
#pragma once

// Writes the profile keys of the player record into the configuration store.
void gamer_store_profile_keys();
