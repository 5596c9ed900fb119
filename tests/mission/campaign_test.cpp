// The campaign sequencer against a fake game clock: steps start a game minute after the first
// frame, stages end by time or by the player's arrival, signals fire at each, and every step's
// headquarters orders go into the captain's log wrapped to the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/region_table.h"
#include "core/working_dir.h"
#include "mission/campaign.h"
#include "mission/save_file_globals.h"
#include "mission/script_strings.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/gfx.h"
#include "script_block.h"
#include "script_world.h"
#include "ship/gamer.h"
#include "support/temp_dir.h"
#include "support/texture_gfx.h"
#include "tools/data_writers/mission_source.h"

namespace {

using test_support::Block;
using test_support::Script;

constexpr uint8_t campaign_op_ep_add = 68;
constexpr int campaign_char_width = 25;  // 875 px hold 34 characters and a bit

// Every character is as wide as the next in the log's font.
class FixedWidthGfx : public test_support::TextureGfx {
public:
    // Ignores the text and counts its length alone, which makes the log's line breaks predictable
    // from character counts.
    int textWidth(const char*, int length) override { return length * campaign_char_width; }
};

// The signals of the steps each add their own weight to the player's experience: start 1,
// arrival 10, third stage 100, repeat 1000.
enum : int16_t { sig_start = 41, sig_arrival = 42, sig_third = 43, sig_repeat = 44 };

// Builds a script block that waits for one signal and adds the weight to the player's experience.
// The key is stored as a single byte, so it must fit in one.
Block campaign_counts(int16_t key, int32_t weight)
{
    Block block(SCRIPT_ON_SIGNAL, {static_cast<uint8_t>(key), 0});
    block.op(campaign_op_ep_add).i32(weight);
    return block;
}

// Runs the sequencer one frame at a time and reads the result from its globals. A listening object
// turns each signal into a weight added to gamer->experience, so the total tells which signals
// fired and how often: 2011 is one start, one arrival and two repeats.
class CampaignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir_.path() / "save");
        working_dir = dir_.path().string();
        gamer = record_.get();
        gamer->clock = 1000;
        gamer->experience = 0;
        renderer = &gfx_;
        // Each frame lasts one second, while the game clock in minutes is set separately. A test
        // can therefore pass many seconds within one game minute.
        frame_ms = 1000;
        listener_script_.attach(listener_);
        mission_images images;
        std::string error;
        // Only the strings of this assembled mission are loaded. ORDERS becomes entry 1 and SHORT
        // entry 2, while the steps themselves are written by steps().
        ASSERT_TRUE(assemble_mission(
            "regions 2\n"
            "text ORDERS \"Report  to the patrol at once and escort the hauler through the gate.\"\n"
            "text SHORT \"Hold.\"\n"
            "step id=1 region=1 signals=41,42,43,44 minutes=10,20,30 log=@ORDERS,@SHORT\n",
            images, error))
            << error;
        script_strings_load_image(images.strings, "CAMPAIGN.DAT");
        player_craft = &craft_slots[0];
        // The player starts in area 0 and the steps aim at region 1, so arrival happens only when
        // a test moves the craft.
        player_craft->region = &world_.area(0);
    }

    void TearDown() override
    {
        script_campaign_clear();
        working_dir = kept_working_dir_;
        gamer = nullptr;
        renderer = kept_renderer_;
        frame_ms = kept_frame_ms_;
    }

    // Steps with the demo signals; the stage minutes of each.
    void steps(std::vector<std::vector<int32_t>> minutes)
    {
        campaign_steps.clear();
        for (size_t i = 0; i < minutes.size(); ++i) {
            CampaignStep step;
            step.id = static_cast<int32_t>(i + 1);
            step.region = 1;
            step.start_signal = sig_start;
            step.arrival_signal = sig_arrival;
            step.third_signal = sig_third;
            step.repeat_signal = sig_repeat;
            for (int s = 0; s < 3; ++s)
                step.stage_minutes[s] = minutes[i][static_cast<size_t>(s)];
            step.log_entries = {1, 2};
            campaign_steps.push_back(step);
        }
        campaign_step_count = static_cast<int>(campaign_steps.size());
    }

    // Returns the sequencer to the state before its first frame: index -1 means no step has begun.
    // Tests also call it halfway to run a second scenario.
    static void script_campaign_clear()
    {
        campaign_steps.clear();
        campaign_step_count = 0;
        campaign_step_index = -1;
        campaign_state = 0;
        campaign_step_due = 0;
    }

    // One frame at the game minute.
    void frame_at(int32_t minute)
    {
        // Calling this again with the same minute still passes another frame, which zero-length
        // stages and the repeat timer depend on.
        gamer->clock = minute;
        acm_step();
    }

    int32_t signals() const { return gamer->experience; }
    std::string log() const { return dir_.read("save/player.log"); }

    test_support::TempDir dir_;
    test_support::ScopedWorkingDir cwd_{dir_.path()};
    test_support::ScriptWorld world_;
    std::unique_ptr<GAMER_CLASS> record_ = std::make_unique<GAMER_CLASS>();
    FixedWidthGfx gfx_;
    // These kept values are taken while the fixture is constructed, before SetUp overwrites the
    // globals, so TearDown can put the earlier ones back.
    Gfx* const kept_renderer_ = renderer;
    const int kept_frame_ms_ = frame_ms;
    const std::string kept_working_dir_ = working_dir;
    dynamic& listener_ = world_.add(1, 2300);
    Script listener_script_{{campaign_counts(sig_start, 1), campaign_counts(sig_arrival, 10),
                             campaign_counts(sig_third, 100), campaign_counts(sig_repeat, 1000)}};
};

TEST_F(CampaignTest, TheFirstStepStartsOneGameMinuteAfterTheFirstFrame)
{
    steps({{10, 20, 30}});
    frame_at(1000);
    EXPECT_EQ(campaign_state, 0);
    // The first frame just sets the due minute, 1000 + 1. On reaching it the step enters stage 1,
    // which lasts 10 minutes and so is due at 1001 + 10 = 1011.
    EXPECT_EQ(campaign_step_due, 1001);
    EXPECT_EQ(signals(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "save/player.log"));

    frame_at(1001);
    EXPECT_EQ(campaign_state, 1);
    EXPECT_EQ(campaign_step_due, 1011);
    EXPECT_EQ(signals(), 1) << "the start signal, once";
    EXPECT_NE(log().find(" - SCRIPT_LOG_HQ"), std::string::npos) << log();
}

TEST_F(CampaignTest, ReachingTheStepsRegionEndsOnlyTheFirstStage)
{
    steps({{10, 20, 30}});
    frame_at(1000);
    frame_at(1001);
    player_craft->region = &world_.area(1);
    frame_at(1002);
    // Arrival does not change the stage at once. It sets the due minute to 0, and the following
    // frame finds the stage over, fires the arrival signal and sets 1002 + 20 = 1022.
    EXPECT_EQ(campaign_step_due, 0) << "the next frame ends stage 1";
    frame_at(1002);
    EXPECT_EQ(campaign_state, 2);
    EXPECT_EQ(signals(), 11) << "start and arrival";
    EXPECT_EQ(campaign_step_due, 1022);
    frame_at(1003);
    EXPECT_EQ(campaign_step_due, 1022) << "in stage 2 the region changes nothing";

    // A step whose region lies outside the table never counts as reached.
    script_campaign_clear();
    steps({{10, 20, 30}});
    campaign_steps[0].region = 7;
    frame_at(1000);
    frame_at(1001);
    frame_at(1002);
    // The due minute is still the one set at the start, 1001 + 10, so no arrival was seen.
    EXPECT_EQ(campaign_step_due, 1011);
}

TEST_F(CampaignTest, TheRepeatSignalFiresEveryFiveSecondsOnlyInStagesTwoAndThree)
{
    steps({{10, 20, 30}});
    frame_at(1000);
    frame_at(1001);
    for (int i = 0; i < 12; ++i)
        frame_at(1002);
    EXPECT_EQ(signals(), 1) << "no repeat in stage 1";
    // Stage 1 runs out by time here, and the arrival signal fires although the player never
    // reached the region.
    frame_at(1011);
    EXPECT_EQ(campaign_state, 2);
    for (int i = 0; i < 12; ++i)
        frame_at(1012);
    // Start 1, arrival 10 and two repeats of 1000 make 2011. Twelve seconds hold two full
    // intervals of five.
    EXPECT_EQ(signals(), 2011) << "two repeats in twelve seconds";
}

TEST_F(CampaignTest, AZeroMinuteStageEndsOnTheNextFrameAndTheLastStepStaysInStageThree)
{
    // Every stage of the first step is due in the minute it begins, yet each frame advances by one
    // stage at most. The second step's middle stage waits five minutes, from 1001 to 1006.
    steps({{0, 0, 0}, {0, 5, 0}});
    frame_at(1000);
    frame_at(1001);
    EXPECT_EQ(campaign_state, 1);
    frame_at(1001);
    EXPECT_EQ(campaign_state, 2);
    frame_at(1001);
    EXPECT_EQ(campaign_state, 3);
    EXPECT_EQ(signals(), 111);
    frame_at(1001);
    // The next step starts in the same minute, 1001, without the one-minute wait that precedes the
    // first step.
    EXPECT_EQ(campaign_step_index, 1) << "the next step starts";
    EXPECT_EQ(campaign_state, 1);
    frame_at(1001);
    frame_at(1006);
    EXPECT_EQ(campaign_state, 3);
    // The total is taken once the last stage has begun, so the frames that follow are compared
    // with it rather than with a fixed number.
    const int32_t fired = signals();
    for (int minute = 1006; minute < 1010; ++minute)
        frame_at(minute);
    EXPECT_EQ(campaign_state, 3);
    EXPECT_EQ(campaign_step_index, 1);
    EXPECT_EQ(signals(), fired) << "nothing more fires after the last stage";
}

TEST_F(CampaignTest, TheHeadquartersEntryIsWrappedAtThePagesWidthKeepingDoubleSpaces)
{
    gamer->clock = 754;  // 12:34 on the first day
    ASSERT_EQ(acm_log({1, 2}), 1);
    // Each line ends in a null byte, added as a character because one inside a literal would cut
    // the string short. The first text line is 34 characters or 850 px with its trailing space.
    // Adding "gate." to the second would make 35 characters or exactly 875 px, and it still wraps,
    // so a line has to stay below that width. A line with a single space closes the entry.
    const std::string expected = std::string("    12:34 - SCRIPT_LOG_HQ") + '\0' +
                                 "Report  to the patrol at once and " + '\0' +
                                 "escort the hauler through the " + '\0' + "gate." + '\0' + "Hold." + '\0' +
                                 " " + '\0';
    EXPECT_EQ(log(), expected);
}

TEST_F(CampaignTest, AStepStartsEvenWhenTheLogCannotBeOpened)
{
    std::filesystem::remove_all(dir_.path() / "save");
    // A return of 0 reports that nothing was written, against 1 for a written entry. The sequencer
    // must carry on with its stage and signal regardless.
    EXPECT_EQ(acm_log({1}), 0);
    steps({{10, 20, 30}});
    frame_at(1000);
    frame_at(1001);
    EXPECT_EQ(campaign_state, 1);
    EXPECT_EQ(signals(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "save/player.log"));
}

}  // namespace
