// The terrain engine's tests: a data set in a temporary folder, the file layer over it, and a
// renderer that only hands out texture handles.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "render/gfx.h"
#include "support/temp_dir.h"
#include "support/terrain_data_builder.h"
#include "support/texture_gfx.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"

namespace terrain_test {

class TerrainTest : public testing::Test {
protected:
    // Refused data goes to the debug log, so each test has its own.
    TerrainTest() : cwd_(dir_.path()) { open_debug_log(); }
    ~TerrainTest() override { close_debug_log(); }

    // Writes the data set and starts the file layer and the renderer over it.
    void start(const test_support::TerrainDataBuilder& data = {})
    {
        data.write(dir_.path());
        ASSERT_TRUE(fsmgr_init());
        renderer = &gfx_;
    }

    void TearDown() override
    {
        pte2Shutdown();
        renderer = nullptr;
        fsmgr_shutdown();
    }

    // The debug log of the run so far, where refused data is logged.
    std::string dataErrors() const { return dir_.read(debug_log_name); }

    test_support::TempDir dir_;
    test_support::ScopedWorkingDir cwd_;
    test_support::TextureGfx gfx_;
};

}  // namespace terrain_test
