// One pass of the frame loop without a window or renderer, and its small helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/frame_clock.h"
#include "draw/g2d_frame.h"
#include "flight_frames.h"
#include "frontend/ui_host.h"
#include "objects/craft_slots.h"
#include "render/host_services.h"
#include "render/render_fixture.h"
#include "render/shader_mgr.h"
#include "shell/frame_loop.h"
#include "shell/front_switch.h"
#include "shell/key_input.h"
#include "ship/screens.h"
#include "support/allocation_watch.h"
#include "support/temp_dir.h"
#include "world/command_state.h"

namespace {

TEST(CraftSlotKindTest, KindsAndIndexesAtEveryBoundary)
{
    struct Case {
        int slot;
        int kind;
        int index;
    };
    const Case cases[] = {
        {-3, 0, 0}, {0, 0, 0},   {1, 1, 0},   {16, 1, 15}, {17, 2, 0},  {32, 2, 15},
        {33, 3, 0}, {47, 3, 14}, {48, 3, 15}, {49, 4, 0},  {66, 4, 17},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(craft_slot_kind(c.slot), c.kind) << c.slot;
        EXPECT_EQ(craft_slot_index_in_kind(c.slot), c.index) << c.slot;
    }
}

TEST(SetActiveScreenTest, CopiesTheReasonBoundedAndEmptyForNone)
{
    set_active_screen(17, "K", 20);
    EXPECT_STREQ(screen_reason, "K");
    EXPECT_EQ(active_screen, 17);
    EXPECT_EQ(return_screen, 20);
    const std::string long_reason(200, 'T');
    set_active_screen(17, long_reason.c_str(), 20);
    EXPECT_EQ(std::strlen(screen_reason), static_cast<size_t>(screen_reason_size - 1));
    set_active_screen(11, nullptr, 26);
    EXPECT_STREQ(screen_reason, "");
    EXPECT_EQ(active_screen, 11);
    EXPECT_EQ(return_screen, 26);
}

class PhotoNumberTest : public testing::Test {
protected:
    void SetUp() override { photo_counter = 0; }
    void TearDown() override { photo_counter = 0; }

    void take(int number) const { dir.write(photo_path("", number), "png"); }

    test_support::TempDir dir;
};

TEST_F(PhotoNumberTest, FirstGapFromTheCounterOnAndTheCounterStaysThere)
{
    EXPECT_EQ(photo_path("SHOTS", 7).string(), "SHOTS/PHOTO007.PNG");
    take(0);
    take(1);
    take(3);
    EXPECT_EQ(next_free_photo_number(dir.path()), 2);
    EXPECT_EQ(photo_counter, 2);
    take(2);
    EXPECT_EQ(next_free_photo_number(dir.path()), 4);
    // An earlier gap is not looked at again.
    std::filesystem::remove(dir.path() / photo_path("", 0));
    EXPECT_EQ(next_free_photo_number(dir.path()), 4);
}

TEST_F(PhotoNumberTest, NothingFreeWhen999ArePresent)
{
    for (int number = 0; number < photo_number_limit; ++number)
        take(number);
    EXPECT_EQ(next_free_photo_number(dir.path()), -1);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "PHOTO999.PNG"));
}

// A world with the player in a deployed fighter and the command craft out, no renderer.
class FramePassTest : public testing::Test {
protected:
    void SetUp() override
    {
        presents = 0;
        host_services.present_frame = [] { ++presents; };
        shell_test::begin_fighter_flight();
        elapse_timer[0] = 0;
        last_tick_ms -= 40;  // the first measured frame lasts at least 40 ms
    }

    void TearDown() override
    {
        host_services.present_frame = kept_present;
        pause_count = 0;
        shell_test::end_flight_frames();
        craft_slots_destroy();
    }

    // Frames presented since the test began.
    static inline int presents = 0;
    const decltype(host_services.present_frame) kept_present = host_services.present_frame;
};

TEST_F(FramePassTest, PausedFrameHandlesKeysAndClosesTheFrameButHoldsTheClock)
{
    pause_count = 1;
    ASSERT_NE(push_command_key(30), 0);
    EXPECT_FALSE(run_frame_pass());
    EXPECT_EQ(read_command_key(), 0) << "the key handler did not run";
    EXPECT_EQ(frame_guard, nullptr);
    EXPECT_EQ(presents, 1) << "the paused frame was not presented";
    EXPECT_EQ(game_ms, 0);
    EXPECT_EQ(minute_ms_left, ms_per_game_minute);
    EXPECT_EQ(elapse_timer[0], 0) << "the twelve-second countdown moved";
}

TEST_F(FramePassTest, RunningFrameAdvancesTheClockAndRunsTheTickOnce)
{
    EXPECT_FALSE(run_frame_pass());
    EXPECT_GE(game_ms, 40);
    EXPECT_EQ(game_ms, ms_per_game_minute - minute_ms_left);
    EXPECT_EQ(elapse_timer[0], twelve_second_tick_ms - game_ms);
    EXPECT_EQ(frame_guard, nullptr);
    EXPECT_EQ(presents, 1);
    EXPECT_EQ(frame_exit_code, frames_running);
}

TEST_F(FramePassTest, AWarmPassAllocatesNothingRunningOrPaused)
{
    if (!test_support::watching_allocations())
        GTEST_SKIP() << "allocations are counted only in the sanitizer build";
    for (const int paused : {0, 1}) {
        pause_count = paused;
        run_frame_pass();
        const long before = test_support::allocations_so_far();
        const bool ended = run_frame_pass();
        const long allocations = test_support::allocations_so_far() - before;
        EXPECT_FALSE(ended);
        EXPECT_EQ(allocations, 0) << "paused " << paused;
    }
    EXPECT_EQ(presents, 4) << "every pass presents its frame";
}

TEST_F(FramePassTest, LostPlayerCraftEndsInTheCommLinkWithTheReason)
{
    craft_slots[1].deploy_state = 0;
    EXPECT_FALSE(run_frame_pass());
    EXPECT_EQ(active_screen, 17);
    EXPECT_STREQ(screen_reason, "K");  // the command craft is still out
}

TEST_F(FramePassTest, GameEndsWithoutAWorldToBuild)
{
    player_craft = nullptr;
    EXPECT_TRUE(run_frame_pass());
    EXPECT_EQ(frame_exit_code, frames_main_menu);
}

// The ship-computer page waits for the player, who clicks flight in the screen menu: the mouse
// rests in the menu's strip, where the first row is flight in every situation, and the button
// reads as down only at the first look after a frame was presented, as a click on the menu once
// it is shown. The clock runs so that the menu can unroll.
struct ScreenMenuFlightClick {
    static inline int presented = 0;
    static inline int seen = 0;
    static inline uint32_t now_ms = 0;

    static void present() { ++presented; }
    static UiWindowState window()
    {
        const bool down = seen != presented;
        seen = presented;
        return {700, 50, down ? 1 : 0, 0, 0, true};
    }
    static uint32_t clock_ms() { return now_ms += 20; }
};

TEST_F(FramePassTest, ScreenOtherThanFlightGoesThroughTheFrontEnd)
{
    const UiHost kept_ui_host = ui_host;
    ui_host.window_state = ScreenMenuFlightClick::window;
    ui_host.clock_ms = ScreenMenuFlightClick::clock_ms;
    host_services.present_frame = ScreenMenuFlightClick::present;
    active_screen = screen_logistix;
    const bool ended = run_frame_pass();
    ui_host = kept_ui_host;
    EXPECT_FALSE(ended);
    EXPECT_EQ(active_screen, screen_flight) << "the ship-computer page hands back to flight";
    EXPECT_EQ(frame_exit_code, frames_running);
    EXPECT_EQ(frame_guard, nullptr);
}

// The main menu's device holds only the blits' program: the game's first frames load the scene's.
class GameFramesDeviceTest : public render_test::DataRendererTest {
protected:
    void SetUp() override
    {
        DataRendererTest::SetUp();
        startFiles();
    }
};

TEST_F(GameFramesDeviceTest, TheGamesFirstFramesLoadTheScenesPrograms)
{
    startMenuRenderer();
    const ShaderMgr* const manager = ShaderMgr::instance();
    ASSERT_NE(manager->blitProgram, nullptr);
    EXPECT_EQ(manager->lightingEffect, nullptr);
    begin_game_frames();
    EXPECT_NE(manager->lightingEffect, nullptr);
    EXPECT_NE(manager->planetProgram, nullptr);
}

}  // namespace
