#include "menus/diagnostic_flags.h"

// TODO(stand-in): the diagnostic menu that toggles these is not built yet; every switch is off.
uint8_t diagnostic_flags[diagnostic_flag_count] = {};
