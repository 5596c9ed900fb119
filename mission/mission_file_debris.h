// The mission's world set-up read from "%s.MIS" at every restart: the regions' wing generators,
// the contents of the debris fields and the timed signals queued on the minute event queue.
#pragma once

#include <cstdint>
#include <span>

// Reads the player's scenario; a missing file ends the game.
void script_load_debris();

// The same from a whole mission file image. The generator and debris section and the signal
// section are each taken whole or refused (logged) whole; false when either was refused.
bool mission_debris_load_image(std::span<const uint8_t> image, const char* file_name);
