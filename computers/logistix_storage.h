// What the player's own storage holds and has room for: the capital ship's cargo bays, or the
// cargo and weapon mounts of the fighter, shuttle or vehicle he is in.
#pragma once

// Units of the item held: the cargo count aboard the capital ship; the mounts holding it in a
// fighter; a shuttle's cargo and the units of the team it carries (unless deployed or lost); a
// vehicle's cargo and mounts.
int storage_count(int item);

// Free room of bay 0..3 of that storage.
int bay_free(int bay);
