/*
 * Tests reading and writing of settings files made of [section] headers and key=value lines. The
 * fixture gives each test its own temporary folder and sends every call to one settings.ini there,
 * so a test can put down a file, change it through the profile functions and compare the exact
 * bytes left behind. Reading falls back to a default when it finds nothing; writing must keep the
 * lines it wasn't asked to change.
 */
#include "platform/profile/private_profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

using platform::get_private_profile_string;
using platform::write_private_profile_string;

class PrivateProfile : public ::testing::Test {
protected:
    // The size handed on must be from 1 to 256: more would overrun the buffer, and 0 would leave
    // it unset, so the zero case calls the profile function directly.
    std::string read(const char* section, const char* key, const char* fallback = "none",
        size_t size = 256) const
    {
        char out[256];
        get_private_profile_string(section, key, fallback, out, size, path().c_str());
        return out;
    }
    bool write(const char* section, const char* key, const char* value) const
    {
        return write_private_profile_string(section, key, value, path().c_str());
    }
    std::string path() const { return (dir.path() / "settings.ini").string(); }
    std::string content() const { return dir.read("settings.ini"); }
    // A replaced file is a new file: its number changes.
    ino_t inode() const
    {
        // Gives 0 when the file can't be examined, for instance before the first write.
        struct stat status{};
        return ::stat(path().c_str(), &status) == 0 ? status.st_ino : 0;
    }

    test_support::TempDir dir;
};

TEST_F(PrivateProfile, MissingFileSectionOrKeyGivesTheDefault)
{
    EXPECT_EQ(read("config", "Music", "true"), "true");
    dir.write("settings.ini", "[config]\nMusic=FALSE\n");
    EXPECT_EQ(read("player", "Music", "x"), "x");
    EXPECT_EQ(read("config", "Sound", "y"), "y");
    // A null default is accepted, and isn't needed when the key is found.
    EXPECT_EQ(read("config", "Music", nullptr), "FALSE");
}

TEST_F(PrivateProfile, ReadsValuesAsTheFileGivesThem)
{
    dir.write("settings.ini",
        "; comment\r\n"
        "[Other]\r\n"
        "Music=no\r\n"
        "  [ CONFIG ]  \r\n"
        "  music  =   TRUE   \r\n"
        "Quoted=\"  spaced  \"\r\n"
        "Apostrophe='\r\n"
        "Shifted=SHIFT+'\r\n"
        "Empty=\r\n"
        "[config]\r\n"
        "Late=1\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"config", "Music", "TRUE"},     // sections and keys ignore case and blanks
        {"Config", "QUOTED", "  spaced  "},  // a pair of quotes is removed
        {"config", "Apostrophe", "'"},   // a lone quote is a value
        {"config", "Shifted", "SHIFT+'"},
        {"config", "Empty", ""},
        {"config", "Late", "none"},      // only the first section of a name counts
        {"other", "music", "no"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST_F(PrivateProfile, LongValuesAreCutToTheBuffer)
{
    dir.write("settings.ini", "[s]\nk=" + std::string(600, 'v') + "\n");
    // One byte of the buffer goes to the terminator, so 256 leaves room for 255 characters and 4
    // for three.
    EXPECT_EQ(read("s", "k", "", 256), std::string(255, 'v'));
    EXPECT_EQ(read("s", "k", "", 4), "vvv");
    char untouched[1] = {'z'};
    // With a size of 0 there is no room even for the terminator, so the buffer must not be
    // touched.
    EXPECT_EQ(get_private_profile_string("s", "k", "", untouched, 0, path().c_str()), 0u);
    EXPECT_EQ(untouched[0], 'z');
}

TEST_F(PrivateProfile, WritesCreateTheFileSectionsAndKeys)
{
    ASSERT_TRUE(write("Joystick", "HatMode", "ALT+J"));
    ASSERT_TRUE(write("Joystick", "FireLaser", "BUTTON 1"));
    ASSERT_TRUE(write("config", "Music", "TRUE"));
    EXPECT_EQ(content(), "[Joystick]\nHatMode=ALT+J\nFireLaser=BUTTON 1\n[config]\nMusic=TRUE\n");
    // No temporary file may remain beside the settings once a write has succeeded.
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));
}

TEST_F(PrivateProfile, AWriteThatChangesNothingLeavesTheFileInPlace)
{
    ASSERT_TRUE(write("config", "Music", "TRUE"));
    // The file number tells a rewrite from no write at all, which the content alone couldn't show
    // when the value is the same.
    const ino_t first = inode();
    ASSERT_TRUE(write("config", "Music", "TRUE"));
    EXPECT_EQ(inode(), first);
    ASSERT_TRUE(write("config", "Music", "FALSE"));
    EXPECT_NE(inode(), first);
    EXPECT_EQ(content(), "[config]\nMusic=FALSE\n");
}

TEST_F(PrivateProfile, WriteKeepsEveryOtherLine)
{
    const std::string before =
        "; my notes\r\n"
        "[XBox]\r\n"
        "FireGun = XBOX X   \r\n"
        "odd line without equals\r\n"
        "\r\n"
        "[config]\r\n"
        "Music=TRUE\r\n";
    dir.write("settings.ini", before);
    // The whole line is rewritten, so the key takes the caller's spelling and the blanks round the
    // equals sign go.
    ASSERT_TRUE(write("xbox", "firegun", "XBOX Y"));   // replaced in place, case ignored
    // The new key goes after the section's last line that isn't blank, so the empty line before
    // [config] still parts the sections. Added lines take the file's \r\n ending.
    ASSERT_TRUE(write("Xbox", "Hyperjump", "XBOX BACK"));  // added to the existing section
    ASSERT_TRUE(write("reserved", "Language", "0"));    // a new section at the end
    EXPECT_EQ(content(),
        "; my notes\r\n"
        "[XBox]\r\n"
        "firegun=XBOX Y\r\n"
        "odd line without equals\r\n"
        "Hyperjump=XBOX BACK\r\n"
        "\r\n"
        "[config]\r\n"
        "Music=TRUE\r\n"
        "[reserved]\r\n"
        "Language=0\r\n");
}

TEST_F(PrivateProfile, WriteHandlesAFileWithoutFinalLineBreak)
{
    dir.write("settings.ini", "[a]\nx=1");
    // The last line must get its missing line break first, or the new key would run on as
    // "x=1y=2".
    ASSERT_TRUE(write("a", "y", "2"));
    ASSERT_TRUE(write("b", "z", "3"));
    EXPECT_EQ(content(), "[a]\nx=1\ny=2\n[b]\nz=3\n");
}

TEST_F(PrivateProfile, AValueCannotAddLines)
{
    // The value is cut at its first line break; otherwise the rest would be read back as a section
    // and a key of its own.
    ASSERT_TRUE(write("player", "Name", "Jo\n[config]\nController=9"));
    EXPECT_EQ(content(), "[player]\nName=Jo\n");
}

TEST_F(PrivateProfile, UnwritableOrOversizedFilesAreRefused)
{
    // A folder can't be opened as a file, so the write fails and the read gives its default.
    std::filesystem::create_directory(path());  // a folder where the file should be
    EXPECT_FALSE(write("s", "k", "v"));
    EXPECT_EQ(read("s", "k", "d"), "d");
    std::filesystem::remove(path());
    // The eight characters before the filler take the file 8 bytes over the limit. The key stands
    // at the very start, yet the read still gives the default, so an oversized file is refused
    // whole, not read in part.
    const std::string huge = "[s]\nk=v\n" + std::string(platform::max_profile_file_size, ';');
    dir.write("settings.ini", huge);
    EXPECT_EQ(read("s", "k", "d"), "d");
    EXPECT_FALSE(write("s", "k", "w"));
    // The refused write must not have cut the file short.
    EXPECT_EQ(content().size(), huge.size());
}

}  // namespace
