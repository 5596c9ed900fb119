// The save slots: one signed file of the running game under a label, named by the clock or the
// local time; the restore of a slot and the deletion of a profile's files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <span>
#include <string>

#include "core/config_mgr.h"
#include "core/frame_clock.h"
#include "core/keyed_digest.h"
#include "core/region_table.h"
#include "core/working_dir.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/profile_file.h"
#include "ship/profile_slots.h"
#include "support/temp_dir.h"
#include "support/write_faults.h"

namespace {

// The 3 is the profile number chosen in SetUp and the 9 is the slot number the tests pass to the
// save; a change to either needs a change here.
constexpr const char* profile_slot_file = "save/player3.sg9";

// Gives each test a fresh directory and a record with a fixed clock. The code under test reaches
// both through globals, so SetUp points these at the fixture's members and TearDown resets them
// before the members are destroyed.
class ProfileSlotsTest : public testing::Test {
protected:
    void SetUp() override
    {
        working_dir = dir_.path().string();
        ASSERT_TRUE(config_mgr.setupDefaults());
        config_mgr.setPlayerProfile(3);
        // Minutes since the start of the year 3000. 18544140 is 12877 whole days of 1440 minutes
        // and 1260 minutes more, which is 21:00. The game minute below gets the same value, so the
        // log and the slot names agree.
        record_.clock = 18544140;
        gamer = &record_;
        game_minute = 18544140;
        blink_on = 0;
    }

    void TearDown() override
    {
        gamer = nullptr;
        player_craft = nullptr;
        working_dir.clear();
        config_mgr.setPlayerProfile(0);
        game_minute = 0;
        blink_on = 0;
    }

    // The file's content after its digest line, which must match it.
    std::string verified_content() const
    {
        // The verification gives the offset at which the content starts, or a negative number when
        // the digest does not match. A mismatch becomes an empty string, which the callers must
        // treat as a failure.
        const std::string file = dir_.read(profile_slot_file);
        const auto bytes = std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size());
        const int offset = digest_verify_buffer(bytes);
        return offset < 0 ? std::string() : file.substr(static_cast<size_t>(offset));
    }

    test_support::TempDir dir_;
    test_support::ScopedWorkingDir in_dir_{dir_.path()};
    GAMER_CLASS record_;
};

TEST_F(ProfileSlotsTest, TheFileHoldsTagNameRecordLogAndWorldSaveBehindAVerifyingDigest)
{
    // The explicit length keeps the zero bytes inside the text: 12 characters, a zero, a blank and
    // a zero make 15. Without it the string would end at the first zero.
    dir_.write("save/player.log", std::string("[04/04/3035]\0 \0", 15));
    const std::string world("WORLD\0SAVE\0BYTES", 16);
    dir_.write("save/player.sav", world);

    profile_slot_save(9, "AUTOSAVE 21:00");

    const std::string content = verified_content();
    ASSERT_FALSE(content.empty()) << "the digest does not verify";
    uint32_t tag = 0;
    std::memcpy(&tag, content.data(), 4);
    EXPECT_EQ(tag, save_file_tag());
    // The name field follows the 4 tag bytes and is 32 bytes wide: 14 characters of name and 18
    // zeros.
    EXPECT_EQ(content.substr(4, 32), std::string("AUTOSAVE 21:00") + std::string(18, '\0'));
    // The log part is the old log, then the entry which the save itself adds, then the end mark.
    // The entry therefore has to be written before the log is copied into the slot file.
    const std::string log_tail = std::string("[04/04/3035]\0 \0", 15) + std::string("    21:00 - System\0", 19) +
                                 std::string("    Full Save Profile... 3\0 \0", 29) + std::string("<END OF LOG>\0", 13);
    // 36 is the tag and the name field. The check also keeps the subtraction in the next line from
    // wrapping below zero.
    ASSERT_GE(content.size(), 36 + log_tail.size() + world.size());
    // Counted from the end, because the record between the name and the log has a length this test
    // does not fix.
    EXPECT_EQ(content.substr(content.size() - world.size() - log_tail.size()), log_tail + world);
}

TEST_F(ProfileSlotsTest, NamesAreTrimmedAndAFullFieldHasNoTerminator)
{
    // Trailing blanks go and zeros fill the rest, 9 + 23 = 32. The long name has 40 characters and
    // is cut after the 32nd, so a reader of the field must not rely on a final zero.
    const struct {
        const char* given;
        std::string stored;
    } cases[] = {
        {"SLOT NAME    ", std::string("SLOT NAME") + std::string(23, '\0')},
        {"A NAME OF FORTY CHARACTERS FOR THE FIELD", "A NAME OF FORTY CHARACTERS FOR T"},
        {"", std::string(32, '\0')},
    };
    for (const auto& c : cases) {
        profile_slot_save(9, c.given);
        EXPECT_EQ(verified_content().substr(4, 32), c.stored) << c.given;
    }
}

TEST_F(ProfileSlotsTest, AFailedWriteKeepsTheOldFileAndIsLogged)
{
    profile_slot_save(9, "FIRST");
    const std::string first = dir_.read(profile_slot_file);
    // A directory in the place of the temporary file keeps it from being opened for writing, so
    // the save fails before the old slot file is replaced.
    std::filesystem::create_directories(dir_.path() / "save" / "player3.sg9.tmp");

    profile_slot_save(9, "SECOND");

    EXPECT_EQ(dir_.read(profile_slot_file), first);
    EXPECT_NE(dir_.read("FatalError.log").find("Error saving profile"), std::string::npos);
}

// Searches channel 0 alone; a message on another channel does not count as told.
bool profile_slot_told(const char* text)
{
    for (const comm_node* node = comm_channels[0]; node != nullptr; node = node->next) {
        if (node->text == text)
            return true;
    }
    return false;
}

// A quick save that fails, in its world save or in its own file, keeps the old slot file whole
// and tells the player on the comm panel.
TEST_F(ProfileSlotsTest, AFailedSaveKeepsTheOldSlotAndTellsThePlayer)
{
    profile_slot_save(9, "FIRST");
    const std::string first = dir_.read(profile_slot_file);
    ASSERT_FALSE(first.empty());
    struct failure_case {
        const char* what;
        int profile_slot;  // a loaded slot has a world save written first
        size_t room;
        int refused;  // with no room at all the captain's log entry before the save is refused too
    };
    // With no room both the log entry and the world save are refused, which makes two. A room of
    // 100 takes the log entry but not the slot file, and slot -1 skips the world save, which makes
    // one.
    for (const failure_case& c : {failure_case{"world save", 3, 0, 2}, failure_case{"slot file", -1, 100, 1}}) {
        SCOPED_TRACE(c.what);
        // Fresh channels for each round, so that a message found below comes from this round's
        // save.
        comm_messages_init();
        loaded_profile_slot = c.profile_slot;
        {
            // The inner block ends the fault's life before the files are read back and checked.
            const test_support::WriteFault full(c.room);
            testing::internal::CaptureStderr();
            profile_slot_save(9, "SECOND");
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(full.refused(), c.refused);
        }
        // The loaded slot is a global that TearDown does not reset, so it goes back to -1 here,
        // ahead of the checks.
        loaded_profile_slot = -1;
        EXPECT_EQ(dir_.read(profile_slot_file), first);
        EXPECT_NE(dir_.read("FatalError.log").find("Error saving profile"), std::string::npos);
        EXPECT_TRUE(profile_slot_told("SAVE_FAILED"));
        comm_messages_flush();
    }
}

TEST_F(ProfileSlotsTest, TheNameTellsTheGameClockInSpaceAndTheLocalTimeOnAPlanet)
{
    char name[64];
    quick_save_name(name, sizeof name, "AUTOSAVE");
    EXPECT_STREQ(name, "AUTOSAVE 04/04/3035 21:00");
    // The blink flag swaps the colon of the time for a blank; the date stays as it is.
    blink_on = 1;
    quick_save_name(name, sizeof name, "AUTOSAVE");
    EXPECT_STREQ(name, "AUTOSAVE 04/04/3035 21 00");

    // A craft whose region has a surface kind other than zero makes the name use the local time
    // instead of the game clock.
    region surface{};
    surface.surface_kind = 7;
    dynamic craft;
    craft.region = &surface;
    player_craft = &craft;
    // No planet is loaded, so the local time cannot be had.
    quick_save_name(name, sizeof name, "AUTOSAVE");
    EXPECT_STREQ(name, "AUTOSAVE --- : ---");
}

TEST_F(ProfileSlotsTest, DeletingAProfileRemovesOnlyItsProfileFileAndItsTenSlots)
{
    // The profile file with the first and the last of the ten slots. The kept names are near
    // misses: another extension, a longer number with the same beginning, the next profile and the
    // shared world save.
    const char* const doomed[] = {"save/player3.sgd", "save/player3.sg0", "save/player3.sg9"};
    const char* const kept[] = {"save/player3.sgx", "save/player31.sgd", "save/player4.sg0", "save/player.sav"};
    for (const char* name : doomed)
        dir_.write(name, "x");
    for (const char* name : kept)
        dir_.write(name, "x");
    // Numbers outside the profiles must be turned away; the kept files have to survive these calls
    // as well as the real deletion.
    for (const int outside : {-1, 10, 99})
        delete_profile_files(outside);
    delete_profile_files(3);
    for (const char* name : doomed)
        EXPECT_FALSE(std::filesystem::exists(dir_.path() / name)) << name;
    for (const char* name : kept)
        EXPECT_TRUE(std::filesystem::exists(dir_.path() / name)) << name;
}

}  // namespace
