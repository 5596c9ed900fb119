// The comm link's start-up.
#pragma once

// Clears the comm channels and the comm log lines.
void commlink_init();
