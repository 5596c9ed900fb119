// The screen size a HUD test draws at: the width and height with the centres the 2-D layer and
// the HUD aim at, put back as they were when the scope ends.
#pragma once

namespace test_support {

class ScreenSizeScope {
public:
    ScreenSizeScope(int width, int height);
    ~ScreenSizeScope();
    ScreenSizeScope(const ScreenSizeScope&) = delete;
    ScreenSizeScope& operator=(const ScreenSizeScope&) = delete;

private:
    int width_;
    int height_;
    int half_width_;
    int centre_x_;
    int aim_y_;
};

}  // namespace test_support
