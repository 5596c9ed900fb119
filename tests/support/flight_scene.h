// A flight in a space region of the object kit, for tests and benchmarks that draw whole frames:
// the player's craft sits at the origin, unturned and seen from its cockpit with the HUD off, so
// the world's +x is ahead, +y to the right and +z up. Build it before the renderer: the kit's
// scene files take the file layer for the region's load.
#pragma once

#include <memory>

#include "core/region_table.h"
#include "support/object_kit.h"

struct dynamic;

namespace test_support {

class FlightScene {
public:
    // The region's sky: the second name and the path of its pictures.
    FlightScene(const char* sky_name, const char* sky_path);
    FlightScene(const FlightScene&) = delete;
    FlightScene& operator=(const FlightScene&) = delete;
    ~FlightScene();

    region* where() const { return region_; }
    // A live, unturned object of the model at pos.
    dynamic& place(const char* model, const vec3d& pos);
    // The region's one planet at pos; its surface region (and so its texture) is named `surface`.
    void place_planet(const char* surface, const vec3d& pos, float radius);

private:
    ObjectKit kit_;
    region* region_ = nullptr;
    region surface_;
    region* surface_link_ = nullptr;
    region_item planet_;
};

}  // namespace test_support
