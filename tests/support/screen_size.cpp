/*
 * Sets the global screen size and the centres derived from it, and restores all five values from
 * the copies taken before the change.
 */
#include "support/screen_size.h"

#include "draw/camera_view.h"
#include "render/host_services.h"

namespace test_support {

ScreenSizeScope::ScreenSizeScope(int width, int height)
    : width_(screen_width),
      height_(screen_height),
      half_width_(screen_half_width),
      centre_x_(view_center_x),
      aim_y_(aim_center_y)
{
    screen_width = width;
    screen_height = height;
    // Integer halves round down: a width of 641 centres at 320.
    screen_half_width = view_center_x = width / 2;
    aim_center_y = height / 2;
}

ScreenSizeScope::~ScreenSizeScope()
{
    screen_width = width_;
    screen_height = height_;
    screen_half_width = half_width_;
    view_center_x = centre_x_;
    aim_center_y = aim_y_;
}

}  // namespace test_support
