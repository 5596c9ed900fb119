// One flight frame on a recording renderer: the view it sets up by place and view, what the
// personnel screen leaves out, the fog and view stacks it leaves as it found them, and the fatal
// end without a region.
#include <gtest/gtest.h>

#include <filesystem>

#include "ai/item_manager.h"
#include "computers/perscan.h"
#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/fake_gfx.h"
#include "draw/g2d_text.h"
#include "draw/hud_layout.h"
#include "draw/view_projection.h"
#include "frontend/ui_host.h"
#include "hud/cockpit_zoom.h"
#include "mission/save_file_globals.h"
#include "model/dv_model.h"
#include "model/model_file.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "render/host_services.h"
#include "render/loader_threads.h"
#include "render/shader_mgr.h"
#include "scene/frame_drawing.h"
#include "scene/frame_view.h"
#include "scene/sky_box.h"
#include "shell/recording_renderer.h"
#include "support/allocation_watch.h"
#include "support/batch_reset.h"
#include "support/effect_files.h"
#include "support/game_process.h"
#include "support/object_kit.h"
#include "support/temp_dir.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_terrain.h"
#include "world/command_state.h"
#include "world/object_groups.h"
#include "world/region_load.h"

namespace {

enum : int { frame_none, frame_fighter };

// Each test starts with one loaded region, Sol, holding the player's live craft in slot 1.
// TearDown() takes that state apart by hand, because much of it lives in globals that outlast the
// fixture.
class FrameDrawingTest : public shell_test::RecordingRendererTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside the base's SetUp() only returns from that function, so without
        // this wrapper the set-up would go on with no usable renderer.
        ASSERT_NO_FATAL_FAILURE(RecordingRendererTest::SetUp());
        // The 2-D batches' buffers belonged to the renderer of an earlier test.
        test_support::reset_2d_batches();
        using test_support::class_of;
        using test_support::object_type;
        kit_.classes({class_of("OBJECT", 0, {}), class_of("FIGHTER", frame_fighter, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("FIGHTER.3D", 22)});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        sol_ = region_load(kit_.region_named("Sol"), false, false);
        // The global points into the slot table and owns nothing. TearDown() clears it so that the
        // next test does not start with this test's craft.
        player_craft = &craft_slots[1];
        player_craft->flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
        player_craft->status = STATUS_ACTIVE;
        sol_->insert_object(player_craft, nullptr);
        // View 6 inside the craft with no zoom is the plain cockpit case: 60 degrees of field, and
        // a near plane of 2.0 in space or 0.6 on a surface. Tests that need another view change
        // these globals themselves.
        view_mode = 6;
        external_view_on = 0;
        view_zoom = 1.0f;
        screen_width = 1024;
        screen_height = 768;
    }

    void TearDown() override
    {
        // The objects go first, while the region that lists them is still whole. The region itself
        // outlives free_regions(), so sol_ can still be written to further down.
        test_support::free_region_objects(sol_);
        free_regions();
        skybox_region = nullptr;  // the region goes with the kit
        g2d_release();            // the sky box's device objects go with the renderer
        player_craft = nullptr;
        perscan_open = 0;
        sol_->surface_kind = 0;
        RecordingRendererTest::TearDown();
    }

    // Set by SetUp() and not owned here. It stays valid until kit_ is destroyed, which happens
    // after TearDown() has run.
    region* sol_ = nullptr;
    test_support::ObjectKit kit_;
};

// The field is 85 degrees divided by the zoom for view 24 on foot, so zoom 2 gives 42.5. In every
// other row it is 60 whatever the zoom. The near plane drops to 0.05 only on foot, looking forward
// and unzoomed; otherwise it is 0.6 on foot or on a surface and 2.0 for a vehicle in space.
TEST(FrameViewTest, FieldAndNearPlaneByPlaceViewAndZoom)
{
    region space;
    region surface;
    // A surface_kind other than 0 makes the region a surface; the untouched region above counts as
    // space.
    surface.surface_kind = 7;
    const struct {
        const char* what;
        // Held by reference, so the two regions must be declared before the table and outlive it.
        const region& where;
        int view;
        bool on_foot;
        float zoom;
        float fov;
        float near_plane;
    } cases[] = {
        {"space cockpit", space, 6, false, 1.0f, 60.0f, 2.0f},
        {"surface cockpit", surface, 6, false, 1.0f, 60.0f, 0.6f},
        {"on foot forward", surface, 24, true, 1.0f, 85.0f, 0.05f},
        {"on foot zoomed twice", space, 24, true, 2.0f, 42.5f, 0.6f},
        {"on foot looking left", surface, 26, true, 2.0f, 60.0f, 0.6f},
        {"view 24 in a vehicle", space, 24, false, 2.0f, 60.0f, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const frame_view_choice got = choose_frame_view(c.where, c.view, c.on_foot, c.zoom);
        EXPECT_FLOAT_EQ(got.fov, c.fov);
        EXPECT_FLOAT_EQ(got.near_plane, c.near_plane);
    }
}

TEST_F(FrameDrawingTest, TheFrameSetsViewZeroAndKeepsItsProjection)
{
    sol_->surface_kind = 7;
    // The terrain engine counts as started, with no planet data: the surface has no ground.
    pte_running = 1;
    draw_all();
    // The flag is a global that this fixture's TearDown() does not reset, so it goes back to 0
    // here, right after the one frame that needs it.
    pte_running = 0;
    const GfxView& view = game->view(0);
    EXPECT_FLOAT_EQ(view.fov, 60.0f);
    // 0.6 and not 2.0, because surface_kind 7 turns the cockpit view of SetUp() into a surface
    // view.
    EXPECT_FLOAT_EQ(view.nearClip, 0.6f);
    EXPECT_FLOAT_EQ(view.farClip, 90000.0f);
    EXPECT_EQ(view.width, 1024);
    EXPECT_EQ(view.height, 768);
    EXPECT_EQ(game->currentView, 0);
    // The global matrix is compared after the whole frame, so a step that puts in its own
    // projection and does not put view 0's back would show here.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(projection_matrix.m[r][c], view.projection.m[r][c]);
    }
    // Index 0 holds half the height, 768 / 2, and index 1 half the width, 1024 / 2.
    EXPECT_EQ(viewport_half[0], 384);
    EXPECT_EQ(viewport_half[1], 512);
}

// The terrain counts its day in ticks of its own (here 2880 a day); the planet's day may have
// any length, 0 in faulty data.
TEST_F(FrameDrawingTest, OnASurfaceTheTerrainClockFollowsTheTimeOfDay)
{
    // The region only points at this local item, so entry_item has to be cleared again before the
    // test returns.
    region_item planet;
    sol_->surface_kind = 7;
    sol_->entry_item = &planet;
    pte_running = 1;
    const int saved_day = terrain.day_length;
    terrain.day_length = 2880;
    // The clock is the minute plus the offset, wrapped into the planet's day and scaled to 2880
    // ticks. Minute 1400 plus 100 wraps to 60 of 1440, which is 120 ticks. In a day of 720
    // minutes, minute 1000 wraps to 280, which is 1120 ticks. A day of 0 is taken as 1440, so the
    // wrap and the scaling never divide by zero.
    const struct {
        const char* what;
        int day_length;
        int minute;
        int offset;
        int ticks;
    } cases[] = {
        {"a standard day", 1440, 600, 0, 1200},
        {"the offset moves it on, wrapped into the day", 1440, 1400, 100, 120},
        {"a short day", 720, 1000, 0, 1120},
        {"a day of no minutes counts as a standard one", 0, 600, 0, 1200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        planet.day_length = c.day_length;
        game_minute = c.minute;
        time_of_day_offset = c.offset;
        draw_all();
        EXPECT_EQ(pte2GetClock(terrain), c.ticks);
    }
    pte_running = 0;
    sol_->entry_item = nullptr;
    terrain.day_length = saved_day;
    pte2SetClock(terrain, 0);
    game_minute = 0;
    time_of_day_offset = 0;
}

TEST_F(FrameDrawingTest, PersonnelScreenInTheForwardViewLeavesTheWorldOut)
{
    // A wreck ages by one step each time the world is drawn.
    dynamic* const wreck = dynamic_allocate();  // the kit frees it
    // Status and place are enough for ageing; no model is given to the wreck, since the test reads
    // only its status.
    wreck->flags = DYN_FLAG_PLACED;
    wreck->status = STATUS_DESTROYED;
    sol_->insert_object(wreck, nullptr);
    // Only the personnel screen together with view 0 leaves the world out; either one alone still
    // draws it.
    const struct {
        const char* what;
        int personnel_open;
        int view;
        int ages;
    } cases[] = {
        {"personnel screen over the forward view", 1, 0, 0},
        {"personnel screen over another view", 1, 1, 1},
        {"no personnel screen", 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        perscan_open = c.personnel_open;
        view_mode = c.view;
        // No row uses -5 as its view, so finding c.view here afterwards proves that this frame set
        // the layout and that the value is not left from the row before.
        hud_layout = -5;
        // The wreck is shared by all rows and keeps its age, so each row measures the difference
        // and not the status itself.
        const int8_t before = wreck->status;
        draw_all();
        EXPECT_EQ(wreck->status - before, c.ages);
        // The HUD and the menus are drawn either way.
        EXPECT_EQ(hud_layout, c.view);
    }
}

TEST_F(FrameDrawingTest, FogAndViewStacksEndAsTheyBegan)
{
    // Fog starts switched on, so the 0 at the end shows that the frame turned it off. The
    // unchanged depth of saved values shows that each push in the frame had its pop.
    game->setState(RS_FOGENABLE, 1);
    const size_t saved = game->stateEntry(RS_FOGENABLE).saved.size();
    draw_all();
    EXPECT_EQ(game->stateEntry(RS_FOGENABLE).saved.size(), saved);
    EXPECT_EQ(game->getState(RS_FOGENABLE), 0);
}

// Flushes the groups linked after `last_kept`; it and the older ones (the region's scene) stay.
void flush_groups_after(object_group* last_kept)
{
    // The old flags are remembered whole, because a group may already have had the keep bit and
    // must not lose it when the others do.
    std::vector<std::pair<object_group*, int16_t>> kept;
    for (object_group* group = last_kept; group != nullptr; group = group->older) {
        kept.emplace_back(group, group->flags);
        group->flags |= OBJECT_GROUP_KEEP;
    }
    // One call may not finish the work, so it is repeated until it reports nothing more. The
    // groups in `kept` carry the keep bit throughout, which is why their pointers can still be
    // used below.
    while (flush_groups()) {
    }
    for (const auto& [group, flags] : kept)
        group->flags = flags;
}

TEST_F(FrameDrawingTest, AWarmFrameOfARegionWithShipsAllocatesNothing)
{
    if (!test_support::watching_allocations())
        GTEST_SKIP() << "allocations are counted only in the sanitizer build";
    if (!std::filesystem::exists(test_support::demo_data_dir() / "Models" / "DEMOSHIP.3D"))
        GTEST_SKIP() << "demo data not built";
    test_support::TempDir data;
    test_support::copy_demo_effect_files(data);
    test_support::copy_demo_files(data, "Models", {"DEMOSHIP.3D", "DEMOSHIP.bmp"});
    // Declared after the temporary directory, so it is destroyed before it, and the process is no
    // longer working inside the directory when that goes.
    const test_support::ScopedWorkingDir here(data.path());
    ASSERT_TRUE(fsmgr_init());
    // A full copy, put back at the end: the two functions set below would otherwise stay in place
    // for later tests.
    const HostServices saved = host_services;
    host_services.read_model_file = model_read_file;
    host_services.free_model = model_free;
    preload_done = false;
    game->startLoaderThreads("Models", false);
    game->startLoaderThreads("Models", true);
    frame3d_identity(player_craft->orient);
    // This has to be read before find_group() below adds the ships' group, or the clean-up would
    // count that group among those to keep.
    object_group* const ships_group = group_newest;  // the last group before the ships'
    for (int i = 0; i < 6; ++i) {
        dynamic* const ship = dynamic_allocate();
        ship->flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
        ship->status = STATUS_ACTIVE;
        ship->model_group = find_group("DEMOSHIP.3D");
        ASSERT_NE(ship->model_group, nullptr);
        ship->radius = ship->model_group->radius;
        ship->objdef_index = -1;
        // Two rows of three: x is -30, 0 or 30, and y is -15 for the first three ships and 15 for
        // the rest. Ship 4, for example, stands at (0, 15, 200). The division i / 3 must stay a
        // whole-number one.
        ship->pos = {static_cast<double>(i % 3 - 1) * 30.0, static_cast<double>(i / 3) * 30.0 - 15.0, 200.0};
        frame3d_identity(ship->orient);
        // Set after the identity call, so that the call cannot overwrite it; it has to agree with
        // pos.
        ship->orient.origin = ship->pos;
        sol_->insert_object(ship, nullptr);
    }
    // Keeping a list of device calls takes memory of its own, which would be counted against the
    // frame.
    device->set_recording(false);
    // The first frames make the clones' device objects and stream their textures in; the flip
    // takes the streamed textures.
    draw_all();
    game->startLoaderThreads("Models", true);
    game->flip(-1, 0, 0);
    draw_all();
    game->flip(-1, 0, 0);
    // The device's own list of buffer locks keeps the room the warm frames gave it.
    device->clear_vertex_locks();
    // Only this thread's allocations count, so a loader thread still at work does not disturb the
    // figure.
    const long before = test_support::allocations_on_this_thread();
    draw_all();
    EXPECT_EQ(test_support::allocations_on_this_thread() - before, 0);
    // A frame that drew nothing would also allocate nothing, so the ships must be shown to have
    // been drawn.
    int drawn = 0;
    for (dynamic* ship = sol_->objects; ship != nullptr; ship = ship->next) {
        const dvModel* const model = ship->model_instance;
        drawn += model != nullptr && model->drawMatrix.m[3][2] != 0.0f ? 1 : 0;
    }
    EXPECT_EQ(drawn, 6) << "a drawn model keeps the world matrix of its draw, 200 m ahead";
    // The ships go before their group is flushed, because they point to it. The player's craft
    // leaves the region with them and is put back, as TearDown() expects to find it.
    test_support::free_region_objects(sol_);
    sol_->insert_object(player_craft, nullptr);
    // The threads stop before the flush, so none is loading for a group that is being removed.
    game->stopLoaderThreads();
    flush_groups_after(ships_group);
    ShaderMgr::instance()->renderQueue.clear();
    preload_done = false;
    host_services = saved;
    fsmgr_shutdown();
}

TEST_F(FrameDrawingTest, ABlankedViewIsClearedOnceMoreBeforeTheMenus)
{
    craft_control& control = *craft_control_of(player_craft);
    const struct {
        const char* what;
        uint8_t blanked;
        bool reset;
        size_t extra_clears;
    } cases[] = {
        {"a surgery step blanks the view", 1, false, 1},
        {"resetting the slot ends the blanking", 1, true, 0},
    };
    // The number of clears in an ordinary frame is measured and not written down, so the test
    // holds however many that is.
    draw_all();
    const size_t plain_clears = deviceCalls("clear").size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both rows set the flag; in the second, reset() has to take it away again before the
        // frame is drawn.
        control.view_blanked = c.blanked;
        if (c.reset) {
            control.reset();
            player_craft->region = sol_;  // the reset takes the slot out of its region
        }
        device->clear_calls();
        hud_layout = -5;
        draw_all();
        EXPECT_EQ(deviceCalls("clear").size(), plain_clears + c.extra_clears);
        EXPECT_EQ(hud_layout, view_mode) << "the menus are drawn over the cleared picture";
    }
    control.view_blanked = 0;
}

// The window callback takes no arguments, so the test hands it the buttons through this global.
int frame_test_mouse_buttons = 0;

UiWindowState frame_test_window()
{
    return {700, 300, frame_test_mouse_buttons, 0, 0, true};
}

// With the debug log open both mouse buttons grey the scene: one more draw over the frame.
TEST_F(FrameDrawingTest, BothMouseButtonsGreyTheSceneWhileDebugging)
{
    const UiHost saved_host = ui_host;
    FILE* const saved_log = debug_log;
    ui_host.window_state = frame_test_window;
    // The buttons are bits: 1 is left, 2 is right and 4 is middle. The value 7 still greys the
    // scene, so both low bits must be set but the middle one does not matter.
    const struct {
        const char* what;
        bool log_open;
        int buttons;
        uint32_t extra_draws;
    } cases[] = {
        {"both buttons while debugging", true, 3, 1},
        {"both and the middle button", true, 7, 1},
        {"the left button alone", true, 1, 0},
        {"the right button alone", true, 2, 0},
        {"both buttons with no debug log", false, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row opens a log of its own and closes it after its second frame. No frame may be
        // drawn between that close and the next assignment.
        debug_log = c.log_open ? std::tmpfile() : nullptr;
        // The plain frame is drawn with the same log state as the one compared with it, so
        // whatever the open log itself adds to the picture cancels out.
        frame_test_mouse_buttons = 0;
        uint32_t before = device->draw_calls();
        draw_all();
        const uint32_t plain_draws = device->draw_calls() - before;
        frame_test_mouse_buttons = c.buttons;
        before = device->draw_calls();
        draw_all();
        EXPECT_EQ(device->draw_calls() - before, plain_draws + c.extra_draws);
        if (debug_log != nullptr)
            std::fclose(debug_log);
    }
    debug_log = saved_log;
    ui_host = saved_host;
}

using FrameDrawingDeathTest = FrameDrawingTest;

// draw_all() runs in a child process, so its exit does not end the test program. Both the craft's
// region and the map's are taken away, so that neither can supply one.
TEST_F(FrameDrawingDeathTest, NoRegionIsFatal)
{
    player_craft->region = nullptr;
    map_region = nullptr;
    EXPECT_EXIT(draw_all(), testing::ExitedWithCode(1), "");
    // The craft is still in Sol's list, so its link is put back before TearDown() frees the
    // region's objects.
    player_craft->region = sol_;
}

}  // namespace
