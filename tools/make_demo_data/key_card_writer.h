// The pages of the key card that Shift+H shows in flight: the flight handler's keys by topic, each
// key drawn as a key cap named as the game names its keys.
#pragma once

#include "tools/make_demo_data/canvas.h"

inline constexpr int key_card_page_count = 6;

// Page 1 to key_card_page_count, 1024 x 768.
Canvas key_card_page(int page);
