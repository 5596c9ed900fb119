// Which of the command craft's weapon slots its further tracking channels hold.
#pragma once

// One of the command craft's lock records 1 to 8 holds the weapon slot; always false while the
// player flies another craft.
bool player_has_mount(int weapon_slot);
