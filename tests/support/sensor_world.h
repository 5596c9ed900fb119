// A small sensor world for the contact list, target selection and the radar: a space region and
// a planet surface, the player's fighter in slot 1 at the origin facing +x, and objects made on
// demand in a region's list (in order), fully identified. Race 1 and race 10 are at war; the
// player is race 1, military. Everything is freed and the globals it set are put back when it goes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/vec3d.h"
#include "support/object_kit.h"

struct craft_control;
struct dynamic;
struct region;

namespace test_support {

// Type indices of the world. Display words: group 0x1000 (the space class) or 0x400 (the surface
// class) with class 1, the listed class 2 as well for fighters.
enum : int16_t {
    SENSOR_NONE,
    SENSOR_FIGHTER,   // listed class (display flag 2)
    SENSOR_CRUISER,   // another model, not of the listed class
    SENSOR_PERSON,    // of the surface class
    SENSOR_STATION,   // a supply platform
    SENSOR_MISSILE,   // a munition: the space missile of item sensor_missile_item, 100 to 5000
    SENSOR_KNOWN,     // known on sight (display flag 0x200)
};

inline constexpr int sensor_missile_item = 262;
inline constexpr uint8_t sensor_player_race = 1;
inline constexpr uint8_t sensor_enemy_race = 10;
inline constexpr uint8_t sensor_military = 0;
// Every group, class and side of the real-time-map filter.
inline constexpr int32_t sensor_filter_all = 0x1c00 | 0x2000 | 0x4000 | 0x63fd;

class SensorWorld {
public:
    SensorWorld();
    ~SensorWorld();
    SensorWorld(const SensorWorld&) = delete;
    SensorWorld& operator=(const SensorWorld&) = delete;

    // The player's craft control.
    craft_control& control();
    // An active, placed, identified object of the type, appended to the region's list (space when
    // none is given).
    dynamic* make(int16_t type, const vec3d& pos, uint8_t race = sensor_enemy_race, region* where = nullptr);
    // Makes the player's person (craft slot 66) the player, on foot at the origin of the planet
    // surface facing +x; the fighter is the player again when the world goes.
    dynamic& walk();
    // The contact entry of the object, -1 when it is not listed.
    static int entry_of(const dynamic* object);

    region* space = nullptr;
    region* terra = nullptr;
    dynamic* player = nullptr;

private:
    ObjectKit kit_;
    std::vector<std::unique_ptr<dynamic>> objects_;
};

}  // namespace test_support
