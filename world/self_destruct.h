// The player destroys his own craft; the crew of a landed shuttle or ground vehicle step out first.
#pragma once

// Mode 0 answers whether the player's craft may destroy itself now; mode 1 does it.
bool self_destruct(int mode);
