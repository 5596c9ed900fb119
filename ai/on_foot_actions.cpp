#include "ai/on_foot_actions.h"

dynamic* fp_use_target = nullptr;

// TODO(stand-in): the on-foot actions (radiation check, zoom, grenade pin) are not built yet.
void fp_actions(dynamic* person, int ms)
{
    (void)person;
    (void)ms;
}
