// The sensor world as a test fixture.
#pragma once

#include <gtest/gtest.h>

#include "core/vec3d.h"
#include "support/sensor_world.h"

namespace sensor_test {

class SensorFixture : public testing::Test, public test_support::SensorWorld {};

// The view from the player's nose: world +x is the view's depth, +y its right, +z its up.
inline frame3d nose_view()
{
    frame3d view{};
    frame3d_identity(view);
    const float rows[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            view.rotation[r][c] = rows[r][c];
    return view;
}

}  // namespace sensor_test
