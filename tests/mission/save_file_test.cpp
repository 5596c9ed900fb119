// The save file: the running world written, loaded into an emptied world and written again gives
// the same bytes with every reference resolved; values settled on the way in; cut and damaged
// files refused; a failing writer leaves the previous file whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ai/item_manager.h"
#include "core/region_table.h"
#include "core/table_codec.h"
#include "core/working_dir.h"
#include "mission/loadsave.h"
#include "mission/save_file.h"
#include "mission/save_file_format.h"
#include "mission/save_file_globals.h"
#include "mission/save_file_staging.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/commlink_settings.h"
#include "ship/gamer.h"
#include "support/captured_debug_log.h"
#include "support/save_world.h"
#include "support/temp_dir.h"
#include "support/write_faults.h"
#include "world/anomalies.h"
#include "world/event_queue.h"
#include "world/object_groups.h"
#include "world/region_tios.h"
#include "world/waypoint_sets.h"

namespace {

using test_support::region_objects;

// Decoding only builds a saved_world; the running world changes when save_file_apply is called on
// the result.
std::unique_ptr<saved_world> save_test_decode(const std::vector<uint8_t>& image)
{
    return save_file_decode(image);
}

// The world starts unpopulated here, and each derived fixture decides what stands in it:
// SavedWorldTest takes the full sample world, DamagedSaveTest a small one whose byte offsets can
// be worked out.
class SaveFileTest : public testing::Test {
protected:
    // Writes the world, empties it and loads the file back.
    std::vector<uint8_t> save_and_reload()
    {
        std::vector<uint8_t> image = save_file_image();
        world_.empty();
        const std::unique_ptr<saved_world> decoded = save_test_decode(image);
        // An ASSERT would return without a value, which this non-void function cannot do, so the
        // check is an EXPECT and a null result skips the apply.
        EXPECT_NE(decoded, nullptr);
        if (decoded != nullptr)
            save_file_apply(*decoded);
        // The bytes returned describe the world before it was emptied, not the reloaded one.
        return image;
    }

    test_support::SaveWorld world_;
};

class SavedWorldTest : public SaveFileTest {
protected:
    void SetUp() override { world_.populate(); }
};

TEST_F(SavedWorldTest, AWorldWrittenLoadedAndWrittenAgainGivesTheSameBytes)
{
    const std::vector<uint8_t> first = save_and_reload();
    const std::vector<uint8_t> second = save_file_image();
    ASSERT_EQ(first.size(), second.size());
    // Comparing byte by byte names the first offset that differs. The size check before it keeps
    // second[i] in range.
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "first difference at byte " << i;
}

TEST_F(SavedWorldTest, APersonsCarriedShotsComeBack)
{
    // The person is third in Alpha's list. The pointer must be fetched again after the reload,
    // because the emptied world's objects are replaced by new ones.
    dvItemMgr* const before = region_objects(world_.alpha())[2]->items;
    ASSERT_NE(before, nullptr);
    before->addShots(3, 1, 42);
    before->addShots(24, 0, 3);
    save_and_reload();
    const dvItemMgr* const after = region_objects(world_.alpha())[2]->items;
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->carriedShots(3, 1), 42);
    EXPECT_EQ(after->carriedShots(24, 0), 3);
    // Only (3, 1) was filled, so a count that landed under the wrong second argument would show
    // here.
    EXPECT_EQ(after->carriedShots(3, 0), 0);
}

TEST_F(SavedWorldTest, EveryReferenceFindsTheReloadedObject)
{
    save_and_reload();
    // Alpha's list comes back in its saved order: rock, fighter, person, then craft slots 0 and 1.
    // The rock and fighter are new records found by position, while craft slots are compared by
    // their fixed addresses in craft_slots.
    const std::vector<dynamic*> alpha = region_objects(world_.alpha());
    ASSERT_EQ(alpha.size(), 5u);
    dynamic* const rock = alpha[0];
    dynamic* const fighter = alpha[1];
    craft_slot& command = craft_slots[0];
    EXPECT_EQ(rock->objdef_index, test_support::SAVE_WORLD_ROCK);
    EXPECT_EQ(fighter->target, rock);
    EXPECT_EQ(fighter->leader, &command);
    EXPECT_STREQ(fighter->pilot_name, "Kirk");
    ASSERT_NE(alpha[2]->items, nullptr) << "a person's equipment comes back when the file has it";
    EXPECT_EQ(alpha[2]->items->stance(), STANCE_PRONE);
    EXPECT_EQ(alpha[3], &command) << "the slot itself is in the list";
    EXPECT_EQ(alpha[4], &craft_slots[1]);
    EXPECT_EQ(craft_slots[1].escort_target, &command);
    // The cast makes the lookup of target start in craft_control instead of craft_slot.
    EXPECT_EQ(static_cast<craft_control&>(command).target, fighter);
    EXPECT_EQ(command.atv_units[3], rock);
    EXPECT_EQ(player_craft, &command);
    EXPECT_EQ(recently_ordered[0], fighter);
    // escort_target was shown above to be slot 0, so this entry must point there too.
    EXPECT_EQ(priority_targets[2], craft_slots[1].escort_target);
    EXPECT_EQ(waypoint_sets[1].object[1], rock);
    EXPECT_EQ(waypoint_sets[1].region[0], world_.beta());
    EXPECT_EQ(person_waypoint_set[4], 1);
    ASSERT_NE(fighter->anomaly, nullptr);
    EXPECT_EQ(fighter->anomaly, world_.alpha()->anomalies->next) << "the anomaly of its own region it had";
    EXPECT_EQ(region_objects(world_.beta()).size(), 1u) << "a region without scene keeps its objects";
}

// A reloaded object is a new record: the wingman the file names for it must still take over.
TEST_F(SavedWorldTest, AReloadedLeadStillPassesTheLeadToItsWingman)
{
    // This link is set before the save so that it has to travel through the file. The fighter
    // itself follows craft slot 0 and targets the rock, and those are the two values the person
    // should inherit.
    world_.person->leader = world_.fighter;
    save_and_reload();
    const std::vector<dynamic*> alpha = region_objects(world_.alpha());
    dynamic* const fighter = alpha[1];
    dynamic* const person = alpha[2];
    ASSERT_EQ(person->leader, fighter);
    fighter->pass_leadership();
    EXPECT_EQ(person->leader, &craft_slots[0]) << "the wingman takes its lead's leader";
    EXPECT_EQ(person->target, alpha[0]) << "and its lead's target";
}

TEST_F(SavedWorldTest, RegionsComeBackWithTheirSceneDamageTiosAndEvents)
{
    save_and_reload();
    region& alpha = *world_.alpha();
    EXPECT_EQ(alpha.loaded, 1);
    ASSERT_NE(alpha.scene, nullptr);
    std::vector<const dynamic*> parts;
    // Scene parts hang on the same kind of next-linked list as objects, and the checks below
    // depend on their order.
    for (const dynamic* member = alpha.scene->instances; member != nullptr; member = member->next)
        parts.push_back(member);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0]->hit_points, 255);
    EXPECT_EQ(parts[1]->hit_points, 90) << "the damaged part, found by its number";
    // status is a signed byte, so 0x81 reads as -127. Without the cast it would be compared with
    // 129 and fail.
    EXPECT_EQ(parts[2]->status, static_cast<int8_t>(0x81));
    EXPECT_EQ(world_.beta()->loaded, 0) << "a region without a scene stays unloaded";
    EXPECT_EQ(world_.beta()->scene, nullptr);

    ASSERT_NE(alpha.tios, nullptr);
    EXPECT_EQ(alpha.tios->next, nullptr) << "a TIO that is not saved is left out";
    EXPECT_EQ(alpha.tios->id, 7);
    EXPECT_EQ(alpha.tios->object, region_objects(&alpha)[0]);

    ASSERT_NE(minute_events, nullptr);
    EXPECT_EQ(minute_events->key, 44);
    ASSERT_NE(ms_events, nullptr);
    EXPECT_EQ(ms_events->value, 250);
}

// The block layout before the first region record: header, format number and marker.
TEST_F(SavedWorldTest, ARegionWithoutSceneIsWrittenAsZero)
{
    world_.empty();
    const std::vector<uint8_t> image = save_file_image();
    const char header[] = "Save Game version: 2.00.01\n\x1A";
    // The highest offset read below is 52, so this check keeps the raw indexing inside the image.
    ASSERT_GT(image.size(), 60u);
    // The header is 28 bytes: 26 characters of text, the newline and 0x1A. The literal's own
    // terminating zero is not part of it.
    EXPECT_EQ(std::memcmp(image.data(), header, 28), 0);
    EXPECT_EQ(load_i32(image.data() + 28), 3);
    // Header, four-byte format number, length byte, 18 marker characters and closing zero add up
    // to 52, where the first region record begins.
    const size_t first_record = 28 + 4 + 1 + 18 + 1;
    EXPECT_EQ(image[32], 18) << "the marker's length byte";
    // nulspace and Beta have no scene; Alpha has one with an empty damage list (after the reset).
    EXPECT_EQ(image[first_record], 0) << "nulspace";
}

TEST_F(SavedWorldTest, CommSettingsAndTheCommLogLoadSettled)
{
    // Clears whatever the sample world put in the log, so that just the three lines set here are
    // filled.
    comm_log_lines = {};
    comm_log_lines[0] = "zero";
    comm_log_lines[3] = "three";
    comm_log_lines[7] = "seven";
    comm_delay = 12;
    comm_icons = 0;
    comm_lines = 1;
    save_and_reload();
    EXPECT_EQ(comm_log_lines[0], "zero");
    // Loading closes the gaps and keeps the order: entries 0, 3 and 7 come back as 0, 1 and 2,
    // with the rest empty.
    EXPECT_EQ(comm_log_lines[1], "three");
    EXPECT_EQ(comm_log_lines[2], "seven");
    EXPECT_TRUE(std::all_of(comm_log_lines.begin() + 3, comm_log_lines.end(),
                            [](const std::string& line) { return line.empty(); }));
    // The settings do not come back as written: a delay of 12 becomes 2, and 0 icons and 1 line
    // both become 8.
    EXPECT_EQ(comm_delay, 2);
    EXPECT_EQ(comm_icons, 8);
    EXPECT_EQ(comm_lines, 8);
}

TEST_F(SavedWorldTest, StrengthCloakAndTransitSettleOnLoad)
{
    struct settle_case {
        int32_t cloak;
        int32_t cloak_after;
        int32_t anomaly_state;
        int32_t anomaly_after;
    };
    // Each row pairs a cloak value with an anomaly state; the two settle separately. Cloak 1 and 2
    // become 4 and 3 becomes 0, while state 2 becomes 3 and 5 becomes 6. The remaining values
    // stay.
    const settle_case cases[] = {{1, 4, 2, 3}, {2, 4, 5, 6}, {3, 0, 3, 3}, {0, 0, 4, 4}};
    for (const settle_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cloak " << c.cloak << ", anomaly state " << c.anomaly_state);
        // The pass before replaced the world's objects, so it is built again before world_.rock
        // and world_.fighter are written to.
        world_.empty();
        world_.populate();
        world_.rock->shield_max = 300;
        // Strength is brought into the range from zero to its maximum: a shield of 500 with a
        // maximum of 300 loads as 300, and a hull of -5 as 0.
        world_.rock->shield = 500;
        world_.rock->hull_max = 100;
        world_.rock->hull = -5;
        world_.fighter->cloak = c.cloak;
        world_.fighter->anomaly->state = c.anomaly_state;
        save_and_reload();
        const std::vector<dynamic*> alpha = region_objects(world_.alpha());
        EXPECT_EQ(alpha[0]->shield, 300);
        EXPECT_EQ(alpha[0]->hull, 0);
        EXPECT_EQ(alpha[1]->cloak, c.cloak_after);
        ASSERT_NE(alpha[1]->anomaly, nullptr);
        EXPECT_EQ(alpha[1]->anomaly->state, c.anomaly_after);
    }
}

// Every cut of the file is refused without a fault, and the world is as it was.
TEST_F(SavedWorldTest, EveryCutOfTheFileIsRefusedAndTheWorldUntouched)
{
    const std::vector<uint8_t> image = save_file_image();
    // The cuts run from the empty image to one lacking just its last byte.
    for (size_t cut = 0; cut < image.size(); ++cut) {
        const std::vector<uint8_t> part(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut));
        // A cut makes the decoder return null, unlike a value out of range, which ends the program
        // as the damaged-file test shows.
        ASSERT_EQ(save_test_decode(part), nullptr) << "cut at " << cut;
    }
    // Writing the world again and comparing the images checks everything the file covers at once.
    EXPECT_EQ(save_file_image(), image);
    EXPECT_NE(save_test_decode(image), nullptr);
}

// ---- Damaged files: each check ends the program with its message. ----

class DamagedSaveTest : public SaveFileTest {
protected:
    // Builds a small world with the player in craft slot 0 and one rock in Alpha, and keeps its
    // image. The offsets used to place damage depend on this content.
    void SetUp() override
    {
        craft_slot& command = craft_slots[0];
        command.init(world_.alpha(), test_support::SAVE_WORLD_CRUISER, nullptr, true);
        world_.alpha()->insert_object(&command, nullptr);
        world_.alpha()->create_object(test_support::SAVE_WORLD_ROCK, {}, {1, 0, 0});
        player_craft = &command;
        image_ = save_file_image();
    }

    // Returns the offset just past the first occurrence of a marker, searching for it as it is
    // stored: length byte, characters, zero byte. A marker of 18 characters therefore takes 20
    // bytes.
    size_t after(const char* marker) const
    {
        const std::string text = std::string(1, static_cast<char>(std::strlen(marker))) + marker + '\0';
        const auto at = std::search(image_.begin(), image_.end(), text.begin(), text.end());
        EXPECT_NE(at, image_.end()) << marker;
        return static_cast<size_t>(at - image_.begin()) + text.size();
    }

    // The global block of this world: no waypoints, null references, no visitors or comm log.
    size_t globals() const { return after(save_marker_waypoints) + waypoint_set_count * 267; }

    std::vector<uint8_t> image_;
};

TEST_F(DamagedSaveTest, EachCheckEndsTheLoadWithItsMessage)
{
    struct damage_case {
        const char* name;
        size_t at;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // The step lies 44 bytes into the global block and the visitor count 393 bytes further on.
    // These sums hold while references are null, since a set object reference takes six bytes and
    // a null one four. A change to the block's layout must be followed here.
    const size_t campaign_step = globals() + 24 + 8 + 4 + 8;
    const size_t visitors = campaign_step + 8 + 40 * 4 + 225;
    // The comm log count and the weather value are located from the end of the image, so they do
    // not depend on the lengths in front of them.
    const size_t tail = image_.size() - 8192;
    const damage_case cases[] = {
        {"craft slot", after(save_marker_craft), {70, 0}, "Save file Corrupt, invalid craft slot"},
        {"object marker", after(save_marker_object) - 17, {'X'}, "Save file Corrupt, missing object marker"},
        {"player slot", globals() + 2, {67, 0}, "Save file Corrupt, invalid player slot"},
        {"campaign step", campaign_step, {5, 0, 0, 0}, "Save file Corrupt, invalid campaign step"},
        {"visitors", visitors, {41, 0}, "Save file Corrupt, invalid visitor list"},
        {"comm log", tail - 16, {16, 0, 0, 0}, "Save file Corrupt, invalid comm log count"},
        {"weather", tail - 4, {9, 0, 0, 0}, "Save file Corrupt, invalid weather override"},
    };
    ASSERT_NE(save_test_decode(image_), nullptr) << "the undamaged file decodes";
    for (const damage_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> damaged = image_;
        // The bytes are overwritten in place and the length stays the same, so the refusal cannot
        // come from a file that ends early.
        std::copy(c.bytes.begin(), c.bytes.end(), damaged.begin() + static_cast<std::ptrdiff_t>(c.at));
        // The decode runs in a child process, so its exit does not end the test run; the message
        // is matched against what the child wrote to stderr.
        EXPECT_EXIT(save_test_decode(damaged), testing::ExitedWithCode(1), c.message);
    }
}

TEST_F(DamagedSaveTest, AFileWithoutItsHeaderEndIsRefused)
{
    std::vector<uint8_t> image = image_;
    // The byte is replaced throughout the image, not just in the header, so a search for the
    // header's end cannot stop at a later match.
    std::replace(image.begin(), image.end(), save_file_header_end, uint8_t{0});
    EXPECT_EQ(save_test_decode(image), nullptr);
}

// The load itself, with a player record and the game's working directory.
class PlayerSaveTest : public DamagedSaveTest {
protected:
    void SetUp() override
    {
        // The base comes first because it builds the image the tests write to disk. gamer only
        // borrows record_, and working_dir points the load and save at the temporary directory.
        DamagedSaveTest::SetUp();
        record_ = std::make_unique<GAMER_CLASS>();
        gamer = record_.get();
        working_dir = dir_.path().string();
        std::filesystem::create_directories(dir_.path() / "save");
    }

    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the globals let go of the record and
        // the directory while both still exist.
        gamer = nullptr;
        working_dir.clear();
    }

    test_support::TempDir dir_;
    std::unique_ptr<GAMER_CLASS> record_;
};

TEST_F(PlayerSaveTest, ACutSaveEndsTheGameWithExitCodeOne)
{
    dir_.write(save_file_name, {reinterpret_cast<const char*>(image_.data()), image_.size() / 2});
    // The decoder just returns null for a cut image; it is load_player_sav that turns this into a
    // message and an exit.
    EXPECT_EXIT(load_player_sav(), testing::ExitedWithCode(1), "Save file Corrupt, file ends early");
}

TEST_F(PlayerSaveTest, NoFileOrAnEmptyFileLoadsNothing)
{
    const test_support::CapturedDebugLog log(0);
    EXPECT_EQ(load_player_sav(), 0);
    const std::string missing = "File not found: " + (dir_.path() / save_file_name).string() + "\n";
    EXPECT_NE(log.text().find(missing), std::string::npos) << log.text();
    // An empty file counts as no save and returns 0, although the decoder refuses an empty image
    // as it does any other cut.
    dir_.write(save_file_name, "");
    EXPECT_EQ(load_player_sav(), 0);
}

// Without a loaded profile slot, and in instant action, nothing is written and the player's craft
// stays; only a write that fails is a failed save.
TEST_F(PlayerSaveTest, TheWriterWritesOnlyForALoadedProfileOutsideInstantAction)
{
    struct writer_case {
        int profile_slot;
        int32_t instant_action;
        bool disk_full;
        bool written;
    };
    // Slots -1 and 10 lie just outside the accepted range and 0 is its lowest slot. Slot 3 is
    // acceptable in itself, so instant action alone holds that write back.
    for (const writer_case& c : {writer_case{-1, 0, false, false}, writer_case{10, 0, false, false},
                                 writer_case{3, 1, false, false}, writer_case{0, 0, false, true},
                                 writer_case{0, 0, true, false}}) {
        SCOPED_TRACE(testing::Message() << "profile slot " << c.profile_slot << ", instant action " << c.instant_action
                                        << ", disk full " << c.disk_full);
        // Removes the file of an earlier case, so that finding one below means this case wrote it.
        std::filesystem::remove(dir_.path() / save_file_name);
        loaded_profile_slot = c.profile_slot;
        record_->instantAction = c.instant_action;
        // The fault lives until the end of the pass, covering both the write and the check of the
        // file.
        const auto fault = c.disk_full ? std::make_unique<test_support::WriteFault>(100) : nullptr;
        testing::internal::CaptureStderr();
        // Having nothing to write counts as success: slot -1 returns true although no file
        // appears. Only the full disk returns false.
        EXPECT_EQ(write_player_sav(), !c.disk_full);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(player_craft, &craft_slots[0]);
        EXPECT_EQ(std::filesystem::exists(dir_.path() / save_file_name), c.written);
    }
    // TearDown does not reset this global, so the test has to.
    loaded_profile_slot = -1;
}

TEST_F(PlayerSaveTest, AWholeSaveIsLoaded)
{
    dir_.write(save_file_name, {reinterpret_cast<const char*>(image_.data()), image_.size()});
    // Emptying the world first means the player's craft and the two objects can only have come
    // from the file.
    world_.empty();
    EXPECT_EQ(load_player_sav(), 1);
    EXPECT_EQ(player_craft, &craft_slots[0]);
    EXPECT_EQ(region_objects(world_.alpha()).size(), 2u);
}

}  // namespace
