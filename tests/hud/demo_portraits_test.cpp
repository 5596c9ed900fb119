// The demo data holds a portrait for every crew slot and speaker the game can show.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include "hud/crew_slots.h"
#include "hud/speaker_names.h"
#include "support/game_process.h"

namespace {

// The file layer finds files by their upper-cased bare name.
std::set<std::string> demo_interface_files()
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(test_support::demo_data_dir() / "data" / "interface")) {
        std::string name = entry.path().filename().string();
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        names.insert(name);
    }
    return names;
}

TEST(DemoPortraitsTest, EverySlotAndSpeakerPortraitIsInTheDemoData)
{
    const std::set<std::string> files = demo_interface_files();
    for (int id = -extra_speaker_count; id <= crew_slot_intruders_last; ++id) {
        const char* const portrait = crew_portrait_file(id);
        ASSERT_NE(portrait, nullptr) << id;
        EXPECT_TRUE(files.contains(portrait)) << id << " " << portrait;
    }
}

}  // namespace
