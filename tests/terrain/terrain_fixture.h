// The terrain engine's tests: a data set in a temporary folder, the file layer over it, and a
// renderer without a device that hands out texture handles and remembers what was loaded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/file_layer.h"
#include "render/gfx.h"
#include "support/temp_dir.h"
#include "support/terrain_data_builder.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"

namespace terrain_test {

class TextureGfx : public Gfx {
public:
    int createDevice(void*, platform::WindowHandle) override { return 1; }
    void releaseDevice() override {}
    const char* deviceDescription() const override { return "textures only"; }
    const char* lastError() const override { return ""; }
    void queueRenderItem(int, const dvMatrix&, const dvMatrix&, QueuedDrawable*) override {}
    void waitForModel(const char*) override {}
    void clear(uint32_t) override {}

    int loadTexture(const char* file, int, uint32_t, int, int) override
    {
        loaded.emplace_back(file);
        return ++last_handle;
    }
    int createTexture(int, int, const char*, int, uint32_t) override { return ++last_handle; }
    void releaseTexture(int texture) override { released.push_back(texture); }

    bool wasLoaded(const std::string& file) const
    {
        return std::find(loaded.begin(), loaded.end(), file) != loaded.end();
    }

    std::vector<std::string> loaded;
    std::vector<int> released;
    int last_handle = 0;
};

class TerrainTest : public testing::Test {
protected:
    TerrainTest() : cwd_(dir_.path()) {}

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

    // The data-error log of the run so far.
    std::string dataErrors() const { return dir_.read("FatalError.log"); }

    test_support::TempDir dir_;
    test_support::ScopedWorkingDir cwd_;
    TextureGfx gfx_;
};

}  // namespace terrain_test
