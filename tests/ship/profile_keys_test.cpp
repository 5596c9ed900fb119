// The player record's identity in the configuration's "player" section.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/config_mgr.h"
#include "ship/gamer.h"
#include "ship/profile_keys.h"
#include "support/temp_dir.h"

namespace {

// Runs the profile key store inside a temporary directory. Members are built before the
// constructor body, so the directory is already current when the defaults are set up. The
// destructor body clears the global pointer before the member that owns the record is freed.
class ProfileKeysTest : public testing::Test {
protected:
    ProfileKeysTest()
    {
        // EXPECT rather than ASSERT, because an ASSERT macro returns from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(config_mgr.setupDefaults());
        record_ = std::make_unique<GAMER_CLASS>();
        gamer = record_.get();
    }

    ~ProfileKeysTest() override { gamer = nullptr; }

    static std::string key(const char* name) { return config_mgr.getString(name); }

    test_support::TempDir dir_;
    test_support::ScopedWorkingDir in_dir_{dir_.path()};
    std::unique_ptr<GAMER_CLASS> record_;
};

TEST_F(ProfileKeysTest, FieldsAndTheirTextsReachTheSettingsAndTheFile)
{
    std::snprintf(record_->name, sizeof record_->name, "JANE ROE");
    std::snprintf(record_->assetName, sizeof record_->assetName, "VALIANT");
    std::snprintf(record_->navPoint, sizeof record_->navPoint, "SOL");
    record_->status = 2;
    gamer_store_profile_keys();
    EXPECT_EQ(key("Name"), "JANE ROE");
    EXPECT_EQ(key("AssetName"), "VALIANT");
    EXPECT_EQ(key("Setnavpoint"), "SOL");
    EXPECT_EQ(key("Currentloc"), "") << "an empty field gives an empty setting";
    EXPECT_EQ(key("Status"), "KIA");
    EXPECT_EQ(key("Race"), "TERRAN");
    EXPECT_EQ(key("Caste"), "MILITARY");
    EXPECT_EQ(key("Rank"), "COMMANDER");
    EXPECT_EQ(config_mgr.getInt("Age"), record_->age());
    EXPECT_EQ(key("Assignment"), "ROAM");
    // Loading replaces the settings in memory with those of the file, so the next check proves
    // that the store also saved.
    ASSERT_TRUE(config_mgr.load());
    EXPECT_EQ(key("Name"), "JANE ROE") << "the configuration was saved";
}

TEST_F(ProfileKeysTest, SexRaceCasteAndAssignmentTexts)
{
    // In game mode 2 the instant action number decides whether the assignment is written: 0 and 1
    // give a text, 2 leaves the setting as it was.
    struct Case {
        int16_t sex;
        int16_t race;
        int16_t caste;
        int16_t game_mode;
        int32_t instant_action;
        const char* sex_text;
        const char* race_text;
        const char* caste_text;
        const char* assignment;
    };
    // Sex 0 alone reads as male; 1, 7 and -1 take the other text.
    const Case cases[] = {
        // Race 0 and the castes the table leaves unnamed write one way: an empty text.
        {0, 1, 2, 1, 0, "MALE", "TERRAN", "MILITARY", "CAMPAIGN"},
        {1, 0, 4, 2, 0, "FEMALE", "", "", "INSTANT ACTION"},
        {7, 1, 12, 2, 1, "FEMALE", "TERRAN", "", "INSTANT ACTION"},
        {-1, 1, 14, 2, 2, "FEMALE", "TERRAN", "", "LEFT ALONE"},
    };
    for (const Case& c : cases) {
        // A known text before each row shows whether the store wrote the setting. Without it the
        // last row would find the text of the row before.
        config_mgr.setAssignment("LEFT ALONE");
        record_->sex = c.sex;
        record_->race = c.race;
        record_->caste = c.caste;
        record_->gameMode = c.game_mode;
        record_->instantAction = c.instant_action;
        gamer_store_profile_keys();
        EXPECT_EQ(key("Sex"), c.sex_text) << c.sex;
        EXPECT_EQ(key("Race"), c.race_text) << c.race;
        EXPECT_EQ(key("Caste"), c.caste_text) << c.caste;
        EXPECT_EQ(key("Assignment"), c.assignment) << c.game_mode << " " << c.instant_action;
    }
}

TEST_F(ProfileKeysTest, NoRecordWritesNothing)
{
    config_mgr.setName("KEPT");
    // With no current record the store must return before it reads a field or touches a setting.
    gamer = nullptr;
    gamer_store_profile_keys();
    EXPECT_EQ(key("Name"), "KEPT");
}

}  // namespace
