// Fixture for the steering and terrain-following tests: a few flying and driving types, a space
// region and a planet surface, and objects made in them with full engines and an identity frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "support/object_kit.h"
#include "support/whole_craft_record.h"

struct craft_control;
struct dynamic;
struct region;

namespace test_support {

// Type indices of the kit.
enum : int16_t {
    FLIGHT_FIGHTER,   // type 22, flies; turns 30/30/30 deg/s (yaw, roll, pitch); VMAX 300
    FLIGHT_ROLLER,    // a flyer that rolls (90) faster than it yaws (10)
    FLIGHT_TANK,      // type 11, ground-bound, 30 deg/s
    FLIGHT_SHUTTLE,   // type 20, flies
    FLIGHT_PERSON,    // type 5
    FLIGHT_BANDED,    // a flyer holding an altitude band of 1000..11000 m
};

// The pilot's controls at rest: engines on, normal flight, no thrust key, sticks centred.
void centre_pilot_controls(craft_control& control);

class FlightKit {
public:
    FlightKit();
    FlightKit(const FlightKit&) = delete;
    FlightKit& operator=(const FlightKit&) = delete;
    ~FlightKit();

    region* space() const;
    region* surface() const;
    // An active object of the type at pos, level and facing +x, at full engines; freed with the kit.
    dynamic* make(int16_t type, region* where, const vec3d& pos = {});
    // Craft slot n set up like make; builds the slots, and a player record with whole craft
    // behind them, on first use.
    dynamic* make_slot(int n, int16_t type, region* where, const vec3d& pos = {});

private:
    static void set_up(dynamic& object, int16_t type, region* where, const vec3d& pos);

    bool slots_built_ = false;
    ObjectKit kit_;
    std::unique_ptr<WholeCraftRecord> record_;
    std::vector<dynamic*> objects_;
};

}  // namespace test_support
