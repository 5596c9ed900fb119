// An object's integrity from its subsystem levels.
#pragma once

struct dynamic;

// The integer mean of the levels the mask names (0x1 health, 0x2 level_b, 0x4 level_a, 0x8 or
// 0x10 level_c, counted once under either); 0 when it names none.
int subsystem_integrity(const dynamic& object, int mask);
