// Signals from the world to the running mission scripts.
#pragma once

#include <cstdint>

// Runs the script handlers that wait for the user event.
void script_fire_signal(int16_t key);
