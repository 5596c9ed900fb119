// What the walking, turning and stopping of AI persons share.
#pragma once

struct dynamic;

// The gait may not change again for 1000-1999 ms.
void fp_walk_hold_gait(dynamic& p);
// Starts the animation looping from its first frame ("None" for -1).
void fp_walk_start_animation(dynamic& p, int anim);
