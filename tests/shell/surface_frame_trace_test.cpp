// Frame passes of the real frame loop with the player's craft on a planet surface: the first
// pass loads the region's planet into the terrain, and the passes after it keep that planet and
// its maps as they are instead of loading it again every frame.
#include <gtest/gtest.h>

#include <cstring>

#include "core/file_layer.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "flight_frames.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "recording_renderer.h"
#include "render/host_services.h"
#include "shell/entry.h"
#include "shell/frame_loop.h"
#include "support/object_kit.h"
#include "support/temp_dir.h"
#include "support/terrain_data_builder.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "world/object_groups.h"
#include "world/region_load.h"

namespace {

enum : int { surface_trace_none, surface_trace_fighter };

constexpr int surface_trace_frame_ms = 33;

class SurfaceFrameTraceTest : public shell_test::RecordingRendererTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RecordingRendererTest::SetUp());
        using test_support::class_of;
        using test_support::object_type;
        kit_.classes({class_of("OBJECT", 0, {}), class_of("FIGHTER", surface_trace_fighter, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("FIGHTER.3D", OBJTYPE_FIGHTER, OBJDEF_FLAG_FLIES)});
        kit_.regions({"Terra"});
        kit_.region_named("Terra")->surface_kind = 7;
        kit_.craft_slots();
        terra_ = region_load(kit_.region_named("Terra"), false, false);
        // The kit's region files are read; the file layer starts again over the terrain's files,
        // which the first surface frame reads.
        test_support::TerrainDataBuilder().write(dir_.path());
        ASSERT_TRUE(fsmgr_init());

        host_services.present_frame = [] {};
        craft_slots[0].deploy_state = 1;
        craft_slots[1].deploy_state = 1;
        craft_slots[1].slot = 1;
        dynamic* const player = &craft_slots[1];
        player->init(terra_, surface_trace_fighter, nullptr, true);
        player->pos = player->orient.origin = vec3d{0.0, 0.0, 2000.0};
        terra_->insert_object(player, nullptr);
        shell_test::begin_flight_frames(player);
    }

    void TearDown() override
    {
        pte_shutdown();
        free_regions();
        craft_slots[1].free_parts(false);
        while (flush_groups()) {
        }
        host_services.present_frame = kept_present_;
        shell_test::end_flight_frames();
        fsmgr_shutdown();
        RecordingRendererTest::TearDown();
    }

    void pass()
    {
        frame_ms = surface_trace_frame_ms;
        last_tick_ms = elapsed_ms() - surface_trace_frame_ms;
        ASSERT_FALSE(run_frame_pass());
    }

    test_support::TempDir dir_;
    test_support::ScopedWorkingDir in_dir_{dir_.path()};
    test_support::ObjectKit kit_;
    region* terra_ = nullptr;
    const decltype(host_services.present_frame) kept_present_ = host_services.present_frame;
};

TEST_F(SurfaceFrameTraceTest, TheRegionsPlanetIsLoadedOnceAndKeptOverTheFramesAfter)
{
    ASSERT_NO_FATAL_FAILURE(pass());
    ASSERT_NE(pte_planet, nullptr) << "the first surface frame loaded no planet";
    EXPECT_STREQ(pte_planet->name, "Terra");
    const pte_planet_record* const loaded = pte_planet;

    // A mark in the relief map that only a new load from its file would wipe out.
    uint8_t& marked = terrain.pte_map[sizeof terrain.pte_map - 1];
    const uint8_t mark = static_cast<uint8_t>(marked ^ 0xA5);
    marked = mark;
    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_NO_FATAL_FAILURE(pass());
        ASSERT_EQ(pte_planet, loaded);
        ASSERT_EQ(marked, mark) << "the planet was loaded again";
    }
}

}  // namespace
