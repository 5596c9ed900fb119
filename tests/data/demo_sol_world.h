// Sol loaded from the demo data, with demo models read first as the preload reads them so that
// its objects get their models' groups and launch points; all of it is freed again at the end.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/region_table.h"
#include "model/dv_model.h"
#include "model/model_file.h"
#include "render/loader_threads.h"
#include "support/demo_world_tables.h"
#include "support/game_process.h"
#include "tests/model/mesh_test_gfx.h"
#include "world/object_groups.h"
#include "world/region_load.h"

namespace demo_data_test {

inline bool demo_tables_built()
{
    return std::filesystem::exists(test_support::demo_data_dir() / "objclass.dat");
}

class DemoSolWorld : public testing::Test {
protected:
    static constexpr int sol = 1;

    // The model files read before Sol loads.
    virtual std::vector<std::filesystem::path> model_files() const = 0;

    void SetUp() override
    {
        if (!demo_tables_built())
            GTEST_SKIP() << "demo data not built";
        tables_.emplace();
        for (const std::filesystem::path& file : model_files()) {
            dvModel* const model = model_read_file(file.string().c_str());
            ASSERT_NE(model, nullptr) << file;
            model_registry.push_back(model);
            models_.push_back(model);
        }
        sol_ = &regions[sol];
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

}  // namespace demo_data_test
