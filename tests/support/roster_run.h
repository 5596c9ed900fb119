// The roster in a real run: a commander's new profile, which starts aboard his carrier at the dock
// in space, and the communication page's screen menu that offers him the roster in flight.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace test_support {

// The screen menu's rows (the first at 142, 30 apart): back to flight, and the roster.
inline constexpr int screen_menu_flight_row_y = 142;
inline constexpr int screen_menu_roster_row_y = 262;

// The pixels of a front-end page at 1024 x 768; width 0 for any other frame.
FramePixels page_pixels(const std::string& ppm);
// Light grey or white (text) pixels within the rectangle.
size_t light_pixels(const FramePixels& pixels, size_t left, size_t top, size_t right, size_t bottom);
// The roster's statistics block: light labels at the left edge of the page, which the log page
// leaves dark.
bool shows_roster_statistics(const std::string& ppm);

// From the main menu: R, the first profile place, the name typed, COMMANDER chosen from the career
// list (his carrier and the dock in space follow), the ship named, OK, and the first scenario
// accepted; true once the world has been built.
bool start_commander_profile(const DemoGameRun& run);

// In flight: Alt+C opens the communication page; false when no page showed.
bool open_communication_page(const DemoGameRun& run);

// Rests the cursor on the screen menu's strip until the menu has unrolled and the row at y is
// lit, then clicks it and waits for the next frame that passes next_page.
void choose_from_screen_menu(const DemoGameRun& run, int y, const std::function<bool(const std::string&)>& next_page);

}  // namespace test_support
