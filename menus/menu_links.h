// What the command menus ask of the shell, filled in at start-up (link_lower_layers).
#pragma once

// Queues a command code as if its key had been pressed; 0 when the queue is full and the code is
// dropped. Null until linked: the code is dropped.
extern int (*menu_push_command_key)(int code);

// Pushes the code through the link; false when it was dropped.
bool menu_push_key(int code);
