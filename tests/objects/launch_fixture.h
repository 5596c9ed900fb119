// A small armed world for the launch and fire-control tests: rounds, a beam, a missile, a fighter
// with two guns and a tube, a carrier with turrets, a bay, pods and escape units, cargo units and
// a drone found by its model name, in a space region with a scene.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/region_table.h"
#include "objects/dynamic.h"
#include "support/object_kit.h"

namespace launch_test {

// Type indexes (each the concrete index of its class of the same name).
enum : int {
    LT_NONE,
    LT_ROUND,     // VMAX 1000, ENERGY 120, life 5000 ms
    LT_BEAM,      // a beam round, life 800 ms
    LT_MISSILE,   // VMIN 100, subtype 4, space missile, ranges 100..5000, TMACQ 500
    LT_FIGHTER,   // type 22: two guns of ROUND, one tube; GRANGE 2000, TGCHARGE 200
    LT_CARRIER,   // type 24: two turrets of ROUND, a gun of BEAM, one bay (a FIGHTER), two pods
    LT_POD,       // the carrier's escape unit, cruising at 50
    LT_CARGO1,
    LT_CARGO2,    // spins about x
    LT_DRONE,     // "PROBE.3D", the model of the probe items
    LT_COUNT
};

inline constexpr int launch_fighter_range = 2000;
inline constexpr int launch_fighter_charge = 200;
inline constexpr int launch_carrier_range = 3000;
inline constexpr int launch_carrier_charge = 900;
inline constexpr int launch_round_speed = 1000;
inline constexpr int launch_round_energy = 120;
inline constexpr float launch_fighter_radius = 10.0f;
inline constexpr float launch_carrier_radius = 100.0f;

class LaunchFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A live object of the type in the region's list at pos, facing +x.
    dynamic* make(int type, const vec3d& pos = {});
    // Walk of the region's object list and of its statics.
    std::vector<dynamic*> objects() const;
    std::vector<dynamic*> statics() const;

    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
    int saved_frame_ms_ = 0;
};

}  // namespace launch_test
