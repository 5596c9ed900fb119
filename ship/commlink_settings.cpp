#include "ship/commlink_settings.h"

// The values a save without valid settings falls back to.
int comm_delay = 2;
int comm_lines = 8;
int comm_icons = 8;
