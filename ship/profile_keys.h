// The player record's identity mirrored into the configuration's "player" section, where the
// front end and the multiplayer set-up read it.
#pragma once

// Writes every key of the current record and saves the configuration once; nothing without a
// record.
void gamer_store_profile_keys();
