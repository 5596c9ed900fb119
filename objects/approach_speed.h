// The approach-speed control of computer-driven objects and the hyperspace jump it may open.
#pragma once

struct dynamic;

// The first fighter slot (1-16) out on a mission whose selection or current target is the
// jumper; 0 when none. Its pilot is the one who reports the jump.
int fighter_watching_jump(const dynamic* jumper);
