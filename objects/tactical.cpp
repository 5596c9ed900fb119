#include "objects/dynamic.h"

// The state machine's body follows; until then an object keeps its state.
void dynamic::tactical(int dt_ms)
{
    (void)dt_ms;
}

void dynamic::tactical_pursue(int dt_ms, bool break_flag)
{
    (void)dt_ms;
    (void)break_flag;
}

void dynamic::tactical_land(int dt_ms)
{
    (void)dt_ms;
}
