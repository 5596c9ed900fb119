// A device reset and the terrain engine's device objects, through the links the game fills.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "recording_renderer.h"
#include "shell/layer_links.h"
#include "terrain/clouds.h"
#include "terrain/pte_interface.h"

namespace {

using TerrainDevicesDeathTest = shell_test::RecordingRendererTest;

// The engine makes its clouds when it starts; a reset made before that (the one that makes the
// device) must not build them for a menu that never shows them. Run apart: the links stay set.
TEST_F(TerrainDevicesDeathTest, AResetMakesTheCloudsAgainOnlyWhileTheEngineRuns)
{
    EXPECT_EXIT(
        {
            link_lower_layers();
            pte_running = 0;
            game->resetDevice(nullptr);
            const bool none_before_start = volumetric_clouds.vertex_buffer < 0;
            pte_running = 1;
            game->resetDevice(nullptr);
            const bool made_while_running = volumetric_clouds.vertex_buffer >= 0;
            std::fprintf(stderr, "before start %d running %d", none_before_start, made_while_running);
            // What the test fixture would free is left to the ending process, unchecked for leaks.
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "before start 1 running 1");
}

}  // namespace
