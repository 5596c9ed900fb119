/*
 * Writes a set of scene files and an empty mission into a temporary directory, then starts the
 * file layer there; the destructor stops it. The constructor reads the global region table, so
 * that must be filled first, and regions added later get no file.
 */
#include "support/scene_files.h"

#include <gtest/gtest.h>

#include <string>

#include "core/file_layer.h"
#include "core/region_table.h"
#include "tools/data_writers/file_image.h"
#include "tools/data_writers/mission_source.h"
#include "tools/data_writers/region_scene.h"

namespace test_support {

SceneFiles::SceneFiles()
{
    group_node_source empty;
    empty.name = "NULL";
    EXPECT_TRUE(write_file_image(dir_.path() / "NULL.3DC", group_file_image(empty)));
    for (int i = 0; i < region_count; ++i) {
        const region& where = regions[i];
        if (where.surface_kind == 0 && where.name != nullptr) {
            EXPECT_TRUE(write_file_image(dir_.path() / (std::string(where.name) + ".3DC"),
                                         group_file_image(region_scene_source(where))));
        }
    }
    // The mission's region count is taken from the table as it stands, so the two agree.
    mission_images empty_mission;
    std::string error;
    EXPECT_TRUE(assemble_mission("regions " + std::to_string(region_count), empty_mission, error)) << error;
    EXPECT_TRUE(write_file_image(dir_.path() / (std::string(empty_mission_stem) + ".MIS"), empty_mission.mission));
    EXPECT_TRUE(write_file_image(dir_.path() / (std::string(empty_mission_stem) + ".DAT"), empty_mission.strings));
    // The layer keeps the tree's absolute place: the working directory is only needed to start it.
    const ScopedWorkingDir in_dir(dir_.path());
    EXPECT_TRUE(fsmgr_init());
}

SceneFiles::~SceneFiles()
{
    // The body runs before dir_ is destroyed, so the layer stops while its directory still exists.
    fsmgr_shutdown();
}

}  // namespace test_support
