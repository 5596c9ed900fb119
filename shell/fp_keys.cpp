#include "shell/fp_keys.h"

#include "shell/key_input.h"

// TODO(stand-in): no on-foot commands yet; key presses are read and dropped.
void fp_keys()
{
    while (read_command_key() != 0) {
    }
}
