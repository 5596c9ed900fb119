// The parts of Sol's station are drawn the size that collisions, docking and the external camera
// take them for: a part's radius from the scene and the box of the model it is drawn with agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/region_table.h"
#include "model/dv_model.h"
#include "model/model_file.h"
#include "objects/dynamic.h"
#include "render/loader_threads.h"
#include "support/demo_world_tables.h"
#include "support/game_process.h"
#include "support/object_kit.h"
#include "tests/model/mesh_test_gfx.h"
#include "world/object_groups.h"
#include "world/region_load.h"

namespace {

constexpr int station_data_sol = 1;
// Object type of the station's parts in the demo tables.
constexpr int station_data_part_type = 13;
// How far the drawn box's reach may stray from the part's radius.
constexpr double station_data_slack = 0.25;

bool station_data_built()
{
    return std::filesystem::exists(test_support::demo_data_dir() / "objclass.dat");
}

// Sol loaded from the demo data with every demo model read as the preload reads it.
class DemoStationWorld : public testing::Test {
protected:
    void SetUp() override
    {
        if (!station_data_built())
            GTEST_SKIP() << "demo data not built";
        tables_.emplace();
        for (const auto& entry : std::filesystem::directory_iterator(test_support::demo_data_dir() / "Models")) {
            if (entry.path().extension() != ".3D")
                continue;
            dvModel* const model = model_read_file(entry.path().string().c_str());
            ASSERT_NE(model, nullptr) << entry.path();
            model_registry.push_back(model);
            models_.push_back(model);
        }
        sol_ = &regions[station_data_sol];
        region_load(sol_, false, false);
    }

    void TearDown() override
    {
        if (!tables_)
            return;
        free_regions();
        while (flush_groups()) {
        }
        for (dvModel* model : models_) {
            std::erase(model_registry, model);
            model_free(model);
        }
        tables_.reset();
    }

    std::optional<test_support::DemoWorldTables> tables_;
    mesh_test::MeshTestGfx gfx_;
    mesh_test::ScopedMeshRenderer renderer_{&gfx_};
    std::vector<dvModel*> models_;
    region* sol_ = nullptr;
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
