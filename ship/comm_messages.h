// Comm messages: what the crew and the ship computer say on the comm panel.
#pragma once

// Mode of the message that waits on the comm panel as a question (0 none).
extern int comm_panel_mode;

// Queues a message of a speaker (0 ship computer, 1-8 officers, 9-16 pilots) with its voice
// files; duration 0 with a non-zero mode waits on the panel until answered.
void comm_message(int speaker, const char* text, const char* voices, int duration_ms, int priority,
    int mode);
