// Picture files read and decoded ahead, each on a thread of its own, while the main thread is busy
// making the window and the device: the start-up's first picture (the main menu's background) is
// then ready when it is loaded. Only the file half is done ahead; the device half (format, levels,
// compression) follows the load's own request. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "render/texture_files.h"

// Starts reading and decoding the file (by bare name) unless it is already under way.
void prefetch_picture_file(const std::string& name);

// The picture read ahead under the bare name (waiting for its thread), handed over once; none
// when it was not read ahead.
std::optional<StoredPicture> take_prefetched_picture(const std::string& name);

// Waits for the pictures nobody took and forgets them; before the file layer closes.
void drop_prefetched_pictures();
