#include "shell/flight_keys.h"

#include "shell/key_input.h"

namespace {

void drop_command_keys()
{
    while (read_command_key() != 0) {
    }
}

}  // namespace

// TODO(stand-in): no flight commands yet; key presses are read and dropped.
void flight_keys()
{
    drop_command_keys();
}
