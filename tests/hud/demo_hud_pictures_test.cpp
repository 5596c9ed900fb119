// The demo data holds a portrait for every crew slot and speaker the game can show, and every
// picture of the on-foot weapon panel.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include "hud/weapon_pictures.h"
#include "ship/crew_slots.h"
#include "ship/speaker_names.h"
#include "support/game_process.h"

namespace {

std::string demo_upper(const char* name)
{
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The file layer finds files by their upper-cased bare name.
std::set<std::string> demo_files_in(const char* folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(test_support::demo_data_dir() / "data" / folder))
        names.insert(demo_upper(entry.path().filename().string().c_str()));
    return names;
}

TEST(DemoPortraitsTest, EverySlotAndSpeakerPortraitIsInTheDemoData)
{
    const std::set<std::string> files = demo_files_in("interface");
    for (int id = -extra_speaker_count; id <= crew_slot_intruders_last; ++id) {
        const char* const portrait = crew_portrait_file(id);
        ASSERT_NE(portrait, nullptr) << id;
        EXPECT_TRUE(files.contains(portrait)) << id << " " << portrait;
    }
}

TEST(DemoHudPicturesTest, EveryWeaponAndEquipmentPictureIsInTheDemoData)
{
    const std::set<std::string> files = demo_files_in("gfx");
    for (const fp_picture& picture : fp_pictures)
        EXPECT_TRUE(files.contains(demo_upper(picture.file))) << picture.file;
    for (const char* file : fp_equipment_pictures)
        EXPECT_TRUE(files.contains(demo_upper(file))) << file;
}

}  // namespace
