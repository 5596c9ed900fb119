// The demo data's mission files: every scenario the demo offers has them, DEMO loads whole into
// the demo world, and DEMO truncated at every length or mutated at random is refused or loaded,
// never read past (the sanitizers watch), with every script it leaves walkable inside its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/region_table.h"
#include "mission/campaign.h"
#include "mission/mission_file_campaign.h"
#include "mission/mission_file_debris.h"
#include "mission/mission_file_objects.h"
#include "mission/script_bytecode.h"
#include "mission/script_strings.h"
#include "objects/dynamic.h"
#include "support/demo_world_tables.h"
#include "support/game_process.h"
#include "support/object_kit.h"
#include "world/event_queue.h"
#include "world/object_groups.h"

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector rather
// than an error.
std::vector<uint8_t> demo_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path demo_missions()
{
    return test_support::demo_data_dir() / "data" / "missions";
}

// The demo world's start-up tables and DEMO's two files, read from the demo data.
class DemoMissionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Skipping returns from here before the tables are built. TearDown still runs after a
        // skip, so it has to test tables_ first.
        if (!std::filesystem::exists(demo_missions() / "DEMO.MIS"))
            GTEST_SKIP() << "demo data not built";
        tables_.emplace();
        strings_ = demo_file(demo_missions() / "DEMO.DAT");
        mission_ = demo_file(demo_missions() / "DEMO.MIS");
    }

    void TearDown() override
    {
        if (!tables_)
            return;
        // The mission's objects live in the regions of the demo tables, so they are freed first,
        // then the cached groups and strings, and the tables last.
        clear_mission();
        // The objects the mission placed read their models into the group cache.
        while (flush_groups()) {
        }
        script_strings_free();
        tables_.reset();
    }

    // Frees what one load left behind but keeps the tables, so that the loops below can load
    // thousands of damaged missions into the same world.
    void clear_mission()
    {
        for (int i = 0; i < region_count; ++i)
            test_support::free_region_objects(&regions[i]);
        mission_scripts_free();
        events_free(&minute_events);
        script_campaign_free();
    }

    // Loads every part of the mission; the number of parts refused.
    int load_all(const std::vector<uint8_t>& strings, const std::vector<uint8_t>& mission)
    {
        // The strings go in before the mission parts that refer to them.
        script_strings_load_image(strings, "DEMO.DAT");
        int refused = 0;
        // A refused part does not end the loading, so one damaged file exercises every loader.
        // Each region counts as a part of its own, which makes the highest result region_count +
        // 2. The object loader reports refusal by a negative number, the other two by false.
        for (int i = 0; i < region_count; ++i)
            refused += mission_objects_load_image(mission, "DEMO.MIS", regions[i]) < 0 ? 1 : 0;
        refused += mission_debris_load_image(mission, "DEMO.MIS") ? 0 : 1;
        refused += mission_campaign_load_image(mission, "DEMO.MIS") ? 0 : 1;
        return refused;
    }

    static int count_objects(const region& where)
    {
        int count = 0;
        for (const dynamic* o = where.objects; o != nullptr; o = o->next)
            ++count;
        return count;
    }

    std::optional<test_support::DemoWorldTables> tables_;
    std::vector<uint8_t> strings_;
    std::vector<uint8_t> mission_;
};

TEST(DemoMissionFiles, EveryScenarioTheDemoOffersHasItsMissionFiles)
{
    const std::filesystem::path scenarios = test_support::demo_data_dir() / "data" / "scenarios";
    if (!std::filesystem::exists(scenarios))
        GTEST_SKIP() << "demo data not built";
    int stems = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scenarios)) {
        const std::string stem = entry.path().stem().string();
        EXPECT_TRUE(std::filesystem::exists(demo_missions() / (stem + ".MIS"))) << stem;
        EXPECT_TRUE(std::filesystem::exists(demo_missions() / (stem + ".DAT"))) << stem;
        ++stems;
    }
    // Keeps an empty scenario folder from passing without a single check.
    EXPECT_GT(stems, 0);
}

TEST_F(DemoMissionTest, DemoLoadsWholeIntoTheDemoWorld)
{
    // Capturing starts before the load, because the checks below read the messages the loaders
    // print.
    const test_support::CapturedDebugLog log(2);
    EXPECT_EQ(load_all(strings_, mission_), 0);
    EXPECT_EQ(log.text().find("refused"), std::string::npos) << log.text();
    EXPECT_EQ(count_objects(regions[1]), 2) << "Sol";
    EXPECT_EQ(count_objects(regions[2]), 2) << "Vega";
    EXPECT_NE(log.text().find("Mission object 2049"), std::string::npos);
    EXPECT_EQ(regions[2].generator_count, 1);
    EXPECT_NE(log.text().find("Debris 2,105,2,Vega Debris Field"), std::string::npos);
    EXPECT_EQ(campaign_step_count, 3);
    // Ties two files together: the entry number comes from the campaign in DEMO.MIS, the text it
    // must lead to from DEMO.DAT.
    EXPECT_STREQ(script_string(campaign_steps[0].log_entries[0]),
                 "Stand by on Terra while the Sol patrol launches its wing.");
    ASSERT_NE(minute_events, nullptr);
    EXPECT_EQ(minute_events->kind, EVENT_ONE_OFF);
}

// Every block of every object's script, walked as the dispatchers walk them, stays inside the bytes.
void walk_scripts(const region& where)
{
    for (const dynamic* o = where.objects; o != nullptr; o = o->next) {
        const script_bytes bytes = script_bytes_of(*o);
        // The first position is found by looking for the end of a block from the script's
        // beginning. From there script_next_block leads on until it returns null.
        const uint8_t* p = script_find_block_end(bytes, bytes.begin);
        for (int steps = 0; p != nullptr; ++steps) {
            ASSERT_TRUE(bytes.reaches(p));
            // A walk that moves forward takes at least one byte per step, so more steps than the
            // script's size means it is going round in circles. The assertion turns an endless
            // loop into a failure.
            ASSERT_LE(steps, o->script_size) << "a walk that does not move forward";
            for (const uint8_t* i = p; i != nullptr && *i != SCRIPT_END; i = script_next_instruction(bytes, i)) {
                // A null next instruction is an accepted end of the walk. A pointer that is not
                // null but lies outside the bytes is the failure looked for.
                if (!bytes.reaches(script_next_instruction(bytes, i)) && script_next_instruction(bytes, i) != nullptr)
                    FAIL() << "an instruction walk left the script";
            }
            p = script_next_block(bytes, p);
        }
    }
}

TEST_F(DemoMissionTest, TruncatedFilesAreRefusedOrLoadedNeverReadPast)
{
    // Starts at an empty file and stops one byte short of the full size, so every length is a real
    // truncation and at least one part has to refuse it.
    for (size_t size = 0; size < mission_.size(); ++size) {
        // The shortened bytes are copied into a vector of their own, so a read past the cut leaves
        // the vector's contents instead of landing in the rest of the full file.
        const std::vector<uint8_t> mission(mission_.begin(), mission_.begin() + static_cast<std::ptrdiff_t>(size));
        // The strings are cut to the same length until that exceeds their size, after which they
        // stay whole and only the mission is short.
        const std::vector<uint8_t> strings(strings_.begin(),
                                           strings_.begin() + static_cast<std::ptrdiff_t>(std::min(size, strings_.size())));
        EXPECT_GT(load_all(strings, mission), 0) << "a file cut to " << size << " bytes was taken whole";
        for (int i = 0; i < region_count; ++i)
            walk_scripts(regions[i]);
        // Without this the objects, events and steps of each length would pile up on those of the
        // length before.
        clear_mission();
    }
}

TEST_F(DemoMissionTest, MutatedFilesAreRefusedOrLoadedNeverReadPast)
{
    // The fixed seed gives the same mutations in every run, so a failing round can be repeated.
    std::mt19937 draw(20261215);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> mission = mission_;
        std::vector<uint8_t> strings = strings_;
        // Gives 1 to 4 changed bytes, and about one change in four goes to the strings instead of
        // the mission.
        const int changes = 1 + static_cast<int>(draw() % 4);
        for (int c = 0; c < changes; ++c) {
            std::vector<uint8_t>& image = draw() % 4 == 0 ? strings : mission;
            image[draw() % image.size()] = static_cast<uint8_t>(draw());
        }
        // A changed byte may be harmless or happen to get its old value back, so no single round
        // has to be refused. The total is checked after the loop instead.
        refused += load_all(strings, mission);
        for (int i = 0; i < region_count; ++i)
            walk_scripts(regions[i]);
        clear_mission();
    }
    EXPECT_GT(refused, 0) << "no mutation was caught: the checks are not reached";
}

TEST(DemoMissionBytecode, RandomBytecodeWalksEndInsideTheScript)
{
    std::mt19937 draw(7);
    for (int round = 0; round < 20000; ++round) {
        std::vector<uint8_t> code(1 + draw() % 64);
        for (uint8_t& b : code)
            b = static_cast<uint8_t>(draw());
        // The code is 1 to 64 random bytes, the last of them replaced by the end marker.
        // script_size leaves that marker out, so a one-byte script has size 0.
        code.back() = SCRIPT_END;
        dynamic object;
        object.script = code.data();
        object.script_size = static_cast<int16_t>(code.size() - 1);
        const script_bytes bytes = script_bytes_of(object);
        const uint8_t* p = bytes.begin;
        for (int steps = 0; p != nullptr; ++steps) {
            ASSERT_TRUE(bytes.reaches(p));
            // Steps count from 0, so a walk may visit script_size + 1 positions, one for each byte
            // including the end marker. For the one-byte script that allows a single visit.
            ASSERT_LE(steps, object.script_size);
            p = script_next_block(bytes, p);
        }
    }
}

}  // namespace
