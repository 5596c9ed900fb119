// Popup menus driven frame by frame as the flight frame drives them (the hot-button bar's press
// handling, then the menu driver) with a scripted pointer, drawn on a recording canvas.
#pragma once

#include <string>
#include <vector>

#include "frontend/ui_host.h"
#include "support/hud_recorder.h"
#include "support/screen_size.h"

struct Menu;

namespace test_support {

class MenuFrames {
public:
    MenuFrames(int width, int height);
    ~MenuFrames();
    MenuFrames(const MenuFrames&) = delete;
    MenuFrames& operator=(const MenuFrames&) = delete;

    // One frame with the pointer at (x, y) and the left button down or up.
    void frame(int x, int y, bool down);
    // A release and a fresh press at the point: two frames.
    void click(int x, int y);

    // Choices the test handler received, in order.
    static std::vector<int>& choices();
    // A handler that records its choices and stays open; choice 1 opens `sub_menu_text` below it.
    static Menu* record_choice(Menu* menu, int choice);
    static std::string sub_menu_text;
    // A root menu built from the text at the point, with the recording handler.
    static Menu* open(const char* text, int x, int y, bool sort = false);

    HudRecorder canvas;

private:
    ScreenSizeScope screen_;
    UiWindowState (*saved_window_)();
    int saved_frame_ms_;
};

}  // namespace test_support
