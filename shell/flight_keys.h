// The command handler of flight: one call per frame, paused too.
#pragma once

void flight_keys();
