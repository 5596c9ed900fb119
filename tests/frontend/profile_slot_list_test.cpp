/*
 * Checks how saved slot files turn into the labels and states that the profile page shows. The
 * fixture gives a test a temporary working directory, default settings, profile 2 as the player's
 * and a record to save. The slot test writes files first, then asks for the states in load mode
 * and in save mode, reading both results from the shared profile_screen. The row test needs no
 * fixture, because the state there follows from four plain arguments.
 */
#include "frontend/profile_slot_list.h"

#include <string>

#include <gtest/gtest.h>

#include "core/config_mgr.h"
#include "core/text_table.h"
#include "core/working_dir.h"
#include "ship/gamer.h"
#include "ship/profile_slots.h"
#include "support/temp_dir.h"

namespace {

class ProfileSlotListTest : public testing::Test {
protected:
    void SetUp() override
    {
        working_dir = dir_.path().string();
        ASSERT_TRUE(config_mgr.setupDefaults());
        config_mgr.setPlayerProfile(2);
        gamer = &record_;
    }

    void TearDown() override
    {
        // The record is a member of the fixture, so the global pointer is cleared, not deleted,
        // before the record goes away.
        gamer = nullptr;
        working_dir.clear();
        config_mgr.setPlayerProfile(0);
    }

    test_support::TempDir dir_;
    test_support::ScopedWorkingDir in_dir_{dir_.path()};
    GAMER_CLASS record_;
};

TEST_F(ProfileSlotListTest, OnlyVerifiedSlotsWithALabelAreOfferedForLoading)
{
    const std::string full(32, 'L');
    profile_slot_save(0, "FIRST");
    profile_slot_save(1, "<BLANK>");
    profile_slot_save(2, full.c_str());
    profile_slot_save(3, "DAMAGED");
    std::string bytes = dir_.read("save/player2.sg3");
    // Flipping one bit always changes the byte and keeps the file's size, so only a check of the
    // content can notice it.
    bytes[bytes.size() / 2] ^= 0x20;
    dir_.write("save/player2.sg3", bytes);
    profile_slot_save(4, text_lookup("ROSTER_NEWPROFILE"));

    profile_slot_states(false, 2);
    const ProfileSlot* const slots = profile_screen.slots;
    EXPECT_STREQ(slots[0].label, "FIRST");
    EXPECT_EQ(slots[0].state, 1);
    EXPECT_EQ(slots[1].state, 0) << "a blank label";
    // A label that fills its field has no NUL in the file: all 32 characters are shown.
    EXPECT_EQ(std::string(slots[2].label), full);
    EXPECT_EQ(slots[2].state, 1);
    EXPECT_STREQ(slots[3].label, text_lookup("ROSTER_NEWPROFILE")) << "a slot changed on disk";
    EXPECT_EQ(slots[3].state, 0);
    EXPECT_EQ(slots[4].state, 0) << "the new-profile text";
    EXPECT_EQ(slots[9].state, 0) << "never written";

    // Saving offers every slot, the damaged and the empty ones too.
    profile_slot_states(true, 2);
    for (const ProfileSlot& slot : profile_screen.slots)
        EXPECT_EQ(slot.state, 1);
    EXPECT_STREQ(slots[0].label, "FIRST") << "a used slot keeps its label to pre-fill the dialog";
}

TEST(ProfileRowStates, ADamagedProfileIsNeitherEmptyNorAPlaceToFillSilently)
{
    struct Case {
        int mode;
        bool exists;
        bool loaded;
        bool blank;
        int state;
    };
    // An existing file that fails to load gives row_damaged in both modes; a missing or blank one
    // gives row_empty or row_new_place, depending on the mode.
    const Case cases[] = {{profile_mode_load, true, true, false, row_profile},
        {profile_mode_new, true, true, false, row_profile}, {profile_mode_load, false, false, false, row_empty},
        {profile_mode_new, false, false, false, row_new_place}, {profile_mode_new, true, true, true, row_new_place},
        {profile_mode_load, true, true, true, row_empty}, {profile_mode_load, true, false, false, row_damaged},
        {profile_mode_new, true, false, false, row_damaged}};
    for (const Case& c : cases)
        EXPECT_EQ(profile_row_state(c.mode, c.exists, c.loaded, c.blank), c.state)
            << c.mode << c.exists << c.loaded << c.blank;
}

}  // namespace
