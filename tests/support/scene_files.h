// Scene files for a test world: every space region of the loaded table gets "<name>.3DC" with one
// instance per item, the surface regions the shared empty "NULL.3DC", and the file layer is
// started over them so that loading a region finds its scene. A record whose scenario is
// `empty_mission_stem` plays a mission without objects, texts or steps.
#pragma once

#include "support/temp_dir.h"

namespace test_support {

inline constexpr const char* empty_mission_stem = "EMPTY";

class SceneFiles {
public:
    // Writes the files for the region table as it is now.
    SceneFiles();
    ~SceneFiles();
    SceneFiles(const SceneFiles&) = delete;
    SceneFiles& operator=(const SceneFiles&) = delete;

private:
    TempDir dir_;
};

}  // namespace test_support
