/*
 * Checks that settings and bindings travel correctly between the store in memory and its ini file.
 * Each test works in its own temporary folder and starts from one of three states: no file, a file
 * left by an earlier store, or text written by hand. It then loads a store and compares typed
 * getters, the raw file, or values read back through the profile functions. Loading falls back to
 * defaults, setters mark the store as changed, and save writes the text form of each type. Later
 * tests feed the loader damaged and random files.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "core/config_defaults.h"
#include "core/config_mgr.h"
#include "platform/profile/private_profile.h"
#include "support/captured_debug_log.h"
#include "support/temp_dir.h"

namespace {

// Reads the file itself, using the store only for its path, so a value that exists just in memory
// is not mistaken for a saved one. "<missing>" tells an absent key from a key with an empty value.
std::string stored(const ConfigMgr& config, const char* section, const char* key)
{
    char out[256];
    platform::get_private_profile_string(section, key, "<missing>", out, sizeof out,
        config.path().c_str());
    return out;
}

class ConfigStore : public ::testing::Test {
protected:
    std::string file() const { return dir.read("trconfig.ini"); }

    // The folder is declared first because the working directory below is built from it. The store
    // opens "trconfig.ini" relative to that directory.
    test_support::TempDir dir;
    test_support::ScopedWorkingDir in_dir{dir.path()};
};

// The text each default is written as on a first run.
std::string first_run_text(const SettingDefault& row)
{
    const std::string text = row.default_text;
    // Written text is not always the table's own text: booleans become upper case, an empty
    // integer becomes "0", and a float row is expected as "0.0".
    switch (row.type) {
    case config_type_bool: return text == "true" ? "TRUE" : "FALSE";
    case config_type_int: return text.empty() ? "0" : text;
    case config_type_float: return "0.0";
    default: return text;
    }
}

TEST_F(ConfigStore, FirstRunWritesEverySectionAndKeyWithItsDefault)
{
    CustomizedConfig config;
    ASSERT_TRUE(config.setupDefaults());
    EXPECT_EQ(config.path(), (std::filesystem::current_path() / "trconfig.ini").string());
    for (const ConfigBinding& row : default_bindings)
        EXPECT_EQ(stored(config, row.section, row.key), row.text) << row.section << "/" << row.key;
    for (const SettingDefault& row : default_settings)
        EXPECT_EQ(stored(config, row.section, row.name), first_run_text(row)) << row.name;
    // These two are spelled out by hand, because the loops above take both sides from the same
    // tables and would not notice a changed default.
    EXPECT_EQ(stored(config, "Joystick", "HatMode"), "ALT+J");
    EXPECT_EQ(stored(config, "config", "Controller"), "2");
    EXPECT_FALSE(config.dirty());

    // Binding sections first, in row order, then the setting sections; "Xbox" joins "XBox".
    const std::string text = file();
    // Each section must start no earlier than the one before it. The closing bracket is part of
    // the search text, so "[player]" cannot match inside "[player_gear]".
    size_t last = 0;
    for (const char* section : {"[Joystick]", "[Gamepad]", "[XBox]", "[FP]", "[config]", "[player]",
             "[player_gear]", "[multiplayer]", "[reserved]"}) {
        const size_t at = text.find(section);
        ASSERT_NE(at, std::string::npos) << section;
        EXPECT_GE(at, last) << section;
        last = at;
    }
    EXPECT_EQ(text.find("[Xbox]"), std::string::npos);
}

// The file a first run does not find yet is named in the debug log with where it was looked for.
TEST_F(ConfigStore, AFirstRunNamesTheFileItDidNotFind)
{
    // The capture has to exist before setupDefaults runs, as the message is produced during that
    // call.
    const test_support::CapturedDebugLog log(0);
    CustomizedConfig config;
    ASSERT_TRUE(config.setupDefaults());
    EXPECT_EQ(log.text(), "File not found: " + config.path() + "\n");
}

// Setting names are matched without regard to case, as "gearweight" shows. An unset string reads
// as "", whereas asking for a string under another type's name gives a null pointer, so callers of
// getString must allow for both.
TEST_F(ConfigStore, DefaultsReadAsTheirTypes)
{
    CustomizedConfig config;
    ASSERT_TRUE(config.setupDefaults());
    EXPECT_TRUE(config.getSoundFX());
    EXPECT_FALSE(config.getJoystickSwapRollYaw());
    EXPECT_EQ(config.getSoundFXVolume(), 8);
    EXPECT_EQ(config.getController(), controller_mouse);
    EXPECT_STREQ(config.getResolution(), "1024x768");
    EXPECT_STREQ(config.getNpcCraftGunSounds(), "ALL");
    EXPECT_STREQ(config.getString("Name"), "");
    EXPECT_EQ(config.getExitOption(), 0);
    EXPECT_EQ(config.getFloat("gearweight"), 0.0);
    EXPECT_EQ(config.getType("GearWeight"), config_type_float);
    EXPECT_EQ(config.getType("NoSuchSetting"), config_type_none);
    // Another type's getter, or a name that is not there, reads as nothing.
    EXPECT_EQ(config.getInt("SoundFX"), 0);
    EXPECT_EQ(config.getString("Controller"), nullptr);
    EXPECT_FALSE(config.getBool("NoSuchSetting"));
}

// The file is compared byte for byte, first after a plain load and then after an explicit save.
// Neither may reorder, reformat or add anything.
TEST_F(ConfigStore, ASecondRunReadsTheFileBackUnchanged)
{
    {
        CustomizedConfig first;
        ASSERT_TRUE(first.setupDefaults());
    }
    const std::string written = file();
    CustomizedConfig second;
    ASSERT_TRUE(second.setupDefaults());
    EXPECT_EQ(file(), written);
    ASSERT_TRUE(second.save());
    EXPECT_EQ(file(), written);
}

TEST_F(ConfigStore, HandEditedValuesSurviveLoadAndSave)
{
    {
        CustomizedConfig first;
        ASSERT_TRUE(first.setupDefaults());
    }
    std::string text = file();
    // The lengths 12 and 13 cover exactly "Controller=2" and "MoveForward=W". The new line adds
    // lower case and spaces around '=', as a person might type it, and must still be recognised.
    text.replace(text.find("Controller=2"), 12, "controller = 3");
    text.replace(text.find("MoveForward=W"), 13, "MoveForward=UP");
    text.insert(0, "; my own notes\n");
    dir.write("trconfig.ini", text);

    CustomizedConfig config;
    ASSERT_TRUE(config.setupDefaults());
    EXPECT_EQ(config.getController(), controller_gamepad);
    char binding[256];
    EXPECT_STREQ(config.bindingText(33, binding, sizeof binding), "UP");
    ASSERT_TRUE(config.save());
    EXPECT_EQ(stored(config, "config", "Controller"), "3");
    EXPECT_EQ(stored(config, "FP", "MoveForward"), "UP");
    // rfind with position 0 tests for a prefix: the user's comment line must still open the file
    // after the save.
    EXPECT_EQ(file().rfind("; my own notes\n", 0), 0u);
}

// Floats are written with five significant digits, so 1234.5678 becomes "1234.6". Whole numbers
// gain ".0" to remain recognisable as floats, but exponent forms such as "1e+10" do not.
TEST_F(ConfigStore, SettersMarkTheStoreAndSaveWritesTypedText)
{
    CustomizedConfig config;
    ASSERT_TRUE(config.setupDefaults());
    struct Case {
        double value;
        const char* text;
    };
    const Case floats[] = {{2.0, "2.0"}, {0.25, "0.25"}, {0.0, "0.0"}, {1234.5678, "1234.6"},
        {-3.0, "-3.0"}, {1e10, "1e+10"}};
    for (const Case& c : floats) {
        config.setFloat("GearWeight", c.value);
        // The changed mark is set by the setter and cleared by a successful save, so both sides
        // are checked on each round.
        EXPECT_TRUE(config.dirty());
        ASSERT_TRUE(config.save());
        EXPECT_FALSE(config.dirty());
        EXPECT_EQ(stored(config, "player_gear", "GearWeight"), c.text);
    }
    config.setBool("Music", false);
    // A null string is stored as an empty value. The check below expects "" and not "<missing>",
    // so the key has to remain in the file.
    config.setString("Name", nullptr);
    config.setPlayerProfile(4);
    config.setInt("Music", 7);  // another type: ignored
    ASSERT_TRUE(config.save());
    EXPECT_EQ(stored(config, "config", "Music"), "FALSE");
    EXPECT_EQ(stored(config, "player", "Name"), "");
    EXPECT_EQ(stored(config, "reserved", "PlayerProfile"), "4");
}

// A table of its own, to reach the level type and each text conversion.
const SettingDefault conversion_rows[] = {
    {"t", config_type_bool, "Bool", "false"},
    {"t", config_type_int, "Int", "0"},
    {"t", config_type_float, "Float", "0.0"},
    {"t", config_type_level, "Level", "NONE"},
    {"t", config_type_string, "Text", ""},
};

// Numbers are read up to the first character that does not fit, so "42abc" gives 42 and "abc"
// gives 0. An integer too large stops at 2147483647, while a float that overflows or is not a
// number becomes 0. Only 1, yes, on and true count as true, so "2" is false.
TEST_F(ConfigStore, ValuesConvertAsTheFileGivesThem)
{
    struct Case {
        const char* key;
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"Bool", "yes", 1}, {"Bool", "On", 1}, {"Bool", "1", 1}, {"Bool", "TRUE", 1},
        {"Bool", "2", 0}, {"Bool", "nope", 0},
        {"Int", "42abc", 42}, {"Int", "-7", -7}, {"Int", "abc", 0}, {"Int", "99999999999", 2147483647},
        {"Float", "0.25x", 0.25}, {"Float", "nan", 0}, {"Float", "1e999", 0}, {"Float", "", 0},
        {"Level", "low", 1}, {"Level", "Medium", 2}, {"Level", "HIGH", 3}, {"Level", "NONE", 0},
        {"Level", "ultra", 0},
    };
    for (const Case& c : cases) {
        // Each row replaces the whole file and loads a new store, so no value carries over from
        // the previous row.
        dir.write("trconfig.ini", std::string("[t]\n") + c.key + "=" + c.text + "\n");
        CustomizedConfig config;
        ASSERT_TRUE(config.init("trconfig.ini", nullptr, 0, conversion_rows, 5, true));
        // One double holds the result of every getter used here, so a single comparison serves
        // booleans, integers, floats and levels.
        double got = 0;
        switch (config.getType(c.key)) {
        case config_type_bool: got = config.getBool(c.key); break;
        case config_type_int: got = config.getInt(c.key); break;
        case config_type_float: got = config.getFloat(c.key); break;
        case config_type_level: got = config.getLevel(c.key); break;
        }
        EXPECT_EQ(got, c.expected) << c.key << "=" << c.text;
    }
    dir.write("trconfig.ini", "[t]\ntext=Mixed Case\nLevel=low\n");
    CustomizedConfig config;
    ASSERT_TRUE(config.init("trconfig.ini", nullptr, 0, conversion_rows, 5, true));
    EXPECT_STREQ(config.getString("Text"), "Mixed Case");  // strings keep their case
    ASSERT_TRUE(config.save());
    EXPECT_EQ(stored(config, "t", "Level"), "LOW");
    // A level outside the known ones is saved as "NONE", so the file never receives a number it
    // could not read back as a level.
    config.setLevel("Level", 9);
    ASSERT_TRUE(config.save());
    EXPECT_EQ(stored(config, "t", "Level"), "NONE");
}

// Both init and save report the failure, yet the defaults are already in memory, so a program that
// ignores the result still has usable settings.
TEST_F(ConfigStore, AFileThatCannotBeCreatedLeavesTheDefaults)
{
    CustomizedConfig config;
    EXPECT_FALSE(config.init("no_such_folder/trconfig.ini", default_bindings, default_binding_count,
        default_settings, default_setting_count, true));
    EXPECT_FALSE(config.save());
    EXPECT_EQ(config.getController(), controller_mouse);
    EXPECT_STREQ(config.getResolution(), "1024x768");
}

// A folder with the file's name makes writing impossible even though the path exists. The settings
// must still read as their defaults.
TEST_F(ConfigStore, AFolderInPlaceOfTheFileFailsTheSave)
{
    std::filesystem::create_directory(dir.path() / "trconfig.ini");
    CustomizedConfig config;
    config.setupDefaults();
    EXPECT_FALSE(config.save());
    EXPECT_EQ(config.getController(), controller_mouse);
}

// Without init the store has no file to write to, so save must fail and leave nothing behind in
// the working directory.
TEST_F(ConfigStore, SaveNeedsInit)
{
    CustomizedConfig config;
    EXPECT_FALSE(config.save());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "trconfig.ini"));
}

TEST_F(ConfigStore, MalformedFileLoadsDefaultsForWhatItCannotRead)
{
    // The stray "=3" follows a "Controller" line that has no value, and the two must not be
    // joined: the result has to stay at the default of 2, not 3.
    dir.write("trconfig.ini",
        "[config\n"           // no closing bracket: still the section
        "Controller\n"        // no value
        "=3\n"                // no key
        "SoundFXVolume=\n"    // empty number
        "[player]]]\n"
        "Name=" + std::string(400, 'N') + "\n"
        "[FP]\n"
        "MoveForward=SHIFT+++ALT__\n"
        "FireWeapon=MBUTTON99\n"
        "Jump=BUTTON 400\n");
    CustomizedConfig config;
    ASSERT_TRUE(config.setupDefaults());
    EXPECT_EQ(config.getController(), controller_mouse);
    // A key that is present but empty counts as a value and reads as 0. The default of 8 applies
    // only when the key is absent.
    EXPECT_EQ(config.getSoundFXVolume(), 0);
    // The 400 characters are cut to 255.
    EXPECT_EQ(std::strlen(config.getString("Name")), 255u);
    EXPECT_TRUE(config.getMusic());
}

// Random bytes, biased towards the characters the format is made of.
TEST_F(ConfigStore, RandomBytesNeverBreakLoading)
{
    // The fixed seed gives the same files on each run, so a failing round can be repeated from its
    // number.
    std::mt19937 random(1234);
    const std::string alphabet = "[]=\n\r;+_ \tSHIFTBUTON0123456789XBOXMconfigplayer\0\xff";
    for (int round = 0; round < 60; ++round) {
        std::string bytes(random() % 3000, '\0');
        for (char& c : bytes) {
            c = (random() % 2) ? alphabet[random() % alphabet.size()]
                               : static_cast<char>(random() % 256);
        }
        dir.write("trconfig.ini", bytes);
        CustomizedConfig config;
        config.setupDefaults();
        char text[256];
        // Printing the bindings after the load makes the test walk whatever the random text left
        // in the tables, not just the loader. The save must then succeed on top of the damaged
        // file.
        for (const ConfigBinding& row : default_bindings)
            config.bindingText(row.command, text, sizeof text);
        ASSERT_TRUE(config.save()) << "round " << round;
    }
}

}  // namespace
