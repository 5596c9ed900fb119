#include "ship/comm_messages.h"

// TODO(stand-in): the comm panel is not built yet; messages are dropped and no question waits.
int comm_panel_mode = 0;

void comm_message(int speaker, const char* text, const char* voices, int duration_ms, int priority,
    int mode)
{
    (void)speaker;
    (void)text;
    (void)voices;
    (void)duration_ms;
    (void)priority;
    (void)mode;
}
