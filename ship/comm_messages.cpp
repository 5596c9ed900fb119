#include "ship/comm_messages.h"

#include "objects/recorded_calls.h"

// TODO(stand-in): the comm panel is not built yet; messages are only recorded (speaker and text)
// so that their callers can be checked, and no question waits.
int comm_panel_mode = 0;

void comm_message(int speaker, const char* text, const char* voices, int duration_ms, int priority,
    int mode)
{
    record_call({"comm_message", nullptr, nullptr, speaker, text, {}});
    (void)voices;
    (void)duration_ms;
    (void)priority;
    (void)mode;
}
