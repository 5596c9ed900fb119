// A small world for the region tests: a few object types, two space regions, the craft slots.
#pragma once

#include <gtest/gtest.h>

#include "core/region_table.h"
#include "objects/dynamic.h"
#include "support/object_kit.h"
#include "world/region_load.h"

namespace region_test {

// Object-type (and concrete class) indexes of the fixture.
enum : int {
    type_none = 0,
    type_fighter = 1,
    type_carrier = 2,   // respawns after 5 minutes
    type_rock = 3,
    type_stowing = 4,   // respawns after 2 minutes, stowed while asleep
    type_probe = 5,
    type_freighter = 6,
};

inline constexpr float fighter_radius = 10.0f;

class RegionFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A live object of the type made in the region at pos, facing +x.
    dynamic* spawn(region* where, int type, const vec3d& pos = {});
    // A light object of the type from dynamic_allocate, not in any list.
    static dynamic* light(int type, int32_t life_ms = 0);

    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
    region* vega_ = nullptr;
    region* nulspace_ = nullptr;
};

}  // namespace region_test
