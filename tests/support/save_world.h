// A small world for the save file's tests: "Alpha" with a scene of station parts (one damaged),
// "Beta" without a scene; free objects, the command craft and a fighter slot in Alpha, a rock in
// Beta; anomalies, TIOs, events, waypoints and a few globals. The file layer serves the scene.
#pragma once

#include <cstdint>
#include <vector>

#include "support/definition_files.h"
#include "support/object_kit.h"

struct dynamic;
struct region;

namespace test_support {

enum : int16_t {
    SAVE_WORLD_PART = 1,
    SAVE_WORLD_FIGHTER,
    SAVE_WORLD_CRUISER,
    SAVE_WORLD_ROCK,
    SAVE_WORLD_PERSON,
    SAVE_WORLD_TYPE_COUNT,
};

class SaveWorld {
public:
    SaveWorld();
    SaveWorld(const SaveWorld&) = delete;
    SaveWorld& operator=(const SaveWorld&) = delete;
    ~SaveWorld();

    // Fills the world with its objects and state.
    void populate();
    // Frees every object, scene, anomaly, TIO, event, route and waypoint, and resets the two craft
    // slots in use: the state a restart leaves before the save is loaded.
    void empty();

    region* alpha() const { return alpha_; }
    region* beta() const { return beta_; }

    dynamic* rock = nullptr;
    dynamic* fighter = nullptr;
    dynamic* person = nullptr;
    dynamic* far_rock = nullptr;

private:
    DefinitionFiles files_;
    ObjectKit kit_;
    region* alpha_ = nullptr;
    region* beta_ = nullptr;
};

// Objects of the region's list in order.
std::vector<dynamic*> region_objects(const region* where);

}  // namespace test_support
