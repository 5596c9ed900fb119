// The sensor world as a test fixture.
#pragma once

#include <gtest/gtest.h>

#include "support/sensor_world.h"

namespace sensor_test {

class SensorFixture : public testing::Test, public test_support::SensorWorld {};

}  // namespace sensor_test
