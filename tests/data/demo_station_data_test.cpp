// The parts of Sol's station are drawn the size that collisions, docking and the external camera
// take them for: a part's radius from the scene and the box of the model it is drawn with agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "core/region_table.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "support/game_process.h"
#include "support/object_kit.h"
#include "tests/data/demo_sol_world.h"

namespace {

// Object type of the station's parts in the demo tables.
constexpr int station_data_part_type = 13;
// How far the drawn box's reach may stray from the part's radius.
constexpr double station_data_slack = 0.25;

// Sol with every demo model read.
class DemoStationWorld : public demo_data_test::DemoSolWorld {
protected:
    std::vector<std::filesystem::path> model_files() const override
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(test_support::demo_data_dir() / "Models"))
            if (entry.path().extension() == ".3D")
                files.push_back(entry.path());
        return files;
    }
};

TEST_F(DemoStationWorld, EachPartsModelFillsItsRadius)
{
    ASSERT_NE(sol_->scene, nullptr);
    int parts = 0;
    for (const dynamic* object = sol_->scene->instances; object != nullptr; object = object->next) {
        if ((object->flags & DYN_FLAG_PLACED) == 0 || object->objdef_index != station_data_part_type)
            continue;
        const dynamic& part = *object;
        ++parts;
        SCOPED_TRACE(parts);
        ASSERT_NE(part.model_group, nullptr);
        vec3d low;
        vec3d high;
        ASSERT_TRUE(group_world_box(part.model_group, low, high)) << "the part is drawn with no model";
        const double reach = 0.5 * std::sqrt((high.x - low.x) * (high.x - low.x) + (high.y - low.y) * (high.y - low.y) +
                                             (high.z - low.z) * (high.z - low.z));
        EXPECT_NEAR(reach, part.radius, part.radius * station_data_slack);
    }
    EXPECT_GT(parts, 0) << "Sol has no station";
}

}  // namespace
