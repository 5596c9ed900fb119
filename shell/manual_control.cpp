#include "shell/manual_control.h"

// TODO(stand-in): the player's controls do not steer anything yet.
void manual_control(dynamic* craft, int ms)
{
    (void)craft;
    (void)ms;
}
