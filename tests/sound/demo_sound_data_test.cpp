/*
 * Checks the demo's sound files as data, without opening a sound device. One test decodes the
 * regular files in the soundfx folder, counts the stereo and ADPCM ones and looks up by name the
 * sounds that soundfx.ini and a fixed list ask for. The other decodes the loops and compares their
 * two ends. Both read a file whole into memory and hand the bytes to the platform's decoder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/sound_decode.h"
#include "support/game_process.h"

namespace {

// A file that can't be opened gives an empty vector, so a missing sound shows up at the decode and
// not here.
std::vector<uint8_t> demo_sound_bytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Joins two bytes with the low one first, as WAV headers store them: 11 00 gives 0x0011. The
// caller must know that at + 1 lies inside the bytes.
uint16_t demo_sound_word(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

// Every voice file the demo soundfx.ini names, upper-cased.
std::set<std::string> demo_ini_voices()
{
    std::ifstream ini(test_support::demo_data_dir() / "soundfx.ini");
    std::set<std::string> voices;
    for (std::string line; std::getline(ini, line);) {
        std::istringstream words(line);
        std::string first;
        // Only a line's first word counts, and its ending is matched in upper case.
        if ((words >> first) && first.ends_with(".WAV"))
            voices.insert(first);
    }
    return voices;
}

TEST(DemoSoundData, EverySoundTheGameNamesIsThereAndPlays)
{
    const std::filesystem::path folder = test_support::demo_data_dir() / "soundfx";
    std::set<std::string> found;
    int stereo = 0;
    int adpcm = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        if (!file.is_regular_file())
            continue;
        const std::string name = file.path().filename().string();
        const std::vector<uint8_t> bytes = demo_sound_bytes(file.path());
        platform::DecodedSound sound;
        ASSERT_TRUE(platform::decode_sound(bytes, false, sound)) << name;
        EXPECT_GT(sound.samples.size(), 1000u) << name;
        stereo += sound.channels == 2 ? 1 : 0;
        // In a WAV file whose format chunk comes first, the format tag is at byte 20; 0x11 is IMA
        // ADPCM.
        adpcm += demo_sound_word(bytes, 20) == 0x11 ? 1 : 0;
        found.insert(name);
    }
    EXPECT_EQ(stereo, 1);
    EXPECT_EQ(adpcm, 1);
    const std::set<std::string> voices = demo_ini_voices();
    // Without this floor an unreadable ini would give no names, and the search for missing ones
    // would pass with nothing checked.
    ASSERT_GT(voices.size(), 100u);
    std::vector<std::string> missing;
    // set_difference needs both ranges sorted, which std::set provides. The comparison is
    // case-sensitive, so a file must be spelt on disk as the ini spells it.
    std::set_difference(voices.begin(), voices.end(), found.begin(), found.end(), std::back_inserter(missing));
    for (const char* name : {"GUN4.WAV", "TURRET3.WAV", "EXPLODE_PLANET8.WAV", "EXPLODE_SPACE5.WAV",
             "PLAYER_PAIN3.WAV", "PLAYER_DEATH3.WAV", "SHIP_CHATTER4.WAV", "KLAXXON.WAV", "FE09.WAV",
             "NAVAL_ENGINE_ON4.WAV", "PLAYER_O2_REBREATHER2.WAV"}) {
        if (found.count(name) == 0)
            missing.push_back(name);
    }
    // The message is evaluated only on failure, so front() isn't called on an empty list.
    EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST(DemoSoundData, LoopsRunOnWithoutAClick)
{
    const std::filesystem::path folder = test_support::demo_data_dir() / "soundfx";
    for (const char* name : {"CC_ENGINE_ON1.WAV", "FIGHTER_ENGINE_ON_SPACE1.WAV", "FIGHTER_ENGINE_ON_PLANET1.WAV",
             "NAVAL_ENGINE_ON2.WAV", "VEHICLE_ENGINE_ON2.WAV", "JETPACK_ON.WAV", "PLAYER_O2_REBREATHER.WAV",
             "TURRET1.WAV", "WIND_HEAVY.WAV", "RAIN.WAV"}) {
        platform::DecodedSound sound;
        ASSERT_TRUE(platform::decode_sound(demo_sound_bytes(folder / name), true, sound)) << name;
        const std::vector<int16_t>& s = sound.samples;
        int largest_step = 0;
        for (size_t i = 1; i < s.size(); ++i)
            largest_step = std::max(largest_step, std::abs(s[i] - s[i - 1]));
        // Going from the last sample back to the first may jump no further than two neighbours do
        // inside the sound. With a largest step of 900, ends of 500 and -300 pass, being 800
        // apart.
        EXPECT_LE(std::abs(s.front() - s.back()), largest_step) << name;
    }
}

}  // namespace
