// A scripted ground for the motion tests, laid out along x (y does not matter):
//
//   x < sea_to_x                     sea, the seabed sea_depth below sea level
//   sea_to_x <= x < plateau_from_x   land at land_height (a ramp of ramp_width rises to the plateau)
//   plateau_from_x <= x < map_edge_x the plateau, plateau_height high
//   x >= map_edge_x                  off the height map: height 0 and no terrain hit
//
// Everything on the map is in the fine grid. The script is installed for the fixture's life.
#pragma once

#include "terrain/ground_probe.h"

namespace test_support {

struct terrain_layout {
    double sea_to_x = 0.0;
    float sea_depth = 20.0f;
    float land_height = 0.0f;
    double ramp_width = 0.0;
    double plateau_from_x = 5000.0;
    float plateau_height = 500.0f;
    double map_edge_x = 10000.0;
};

class ScriptedTerrain {
public:
    explicit ScriptedTerrain(const terrain_layout& layout = {});
    ScriptedTerrain(const ScriptedTerrain&) = delete;
    ScriptedTerrain& operator=(const ScriptedTerrain&) = delete;
    ~ScriptedTerrain();

    // The layout can be changed while installed.
    terrain_layout& layout();
    // What the terrain answers at x.
    static terrain_sample sample_at(double x, double y);
};

}  // namespace test_support
