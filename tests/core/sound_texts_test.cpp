/*
 * Checks how soundfx.ini becomes the global sound table. A loaded table has a fixed number of
 * entries: usable lines fill it from the front, the remainder stays blank and surplus lines are
 * dropped. A successful load is kept for later calls, whereas a failed one leaves the table empty
 * so that it can be tried again.
 */
#include "core/sound_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "support/game_data_fixture.h"

namespace {

class SoundTextsTest : public GameDataFixture {};

TEST_F(SoundTextsTest, NamesLoseTheirExtensionAndTextsTurnUpperCaseExceptDirectives)
{
    write_signed("soundfx.ini",
                 "! crew reports\r\n"
                 "DVV15.WAV  1 \"Reactor output at %d percent\"\r\n"
                 "DVV16.wav\t\"%s is 100%% ready, %-3d left\"\r\n"
                 "DVV17 no text on this line\r\n"
                 "DVV18 \"unclosed\r\n"
                 "DVV19 \"\"\r\n"
                 "$\r\n"
                 "DVV20 \"after the end\"\r\n");
    mount();
    ASSERT_EQ(load_soundfx_ini(), 0);
    ASSERT_EQ(soundfx_entries.size(), static_cast<std::size_t>(soundfx_entry_count));
    struct Expected {
        const char* name;
        const char* text;
    };
    // DVV17 and DVV18 lack a closed quoted text and take no slot, whereas the empty text of DVV19
    // does. The line with $ ends the reading, so slot 3 is blank. Only a letter right after the
    // percent sign keeps its case: the d of %-3d follows a digit and becomes D.
    const Expected expected[] = {
        {"DVV15", "REACTOR OUTPUT AT %d PERCENT"},
        {"DVV16", "%s IS 100%% READY, %-3D LEFT"},
        {"DVV19", ""},
        {"", ""},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(soundfx_entries[i].soundName(), expected[i].name) << i;
        EXPECT_EQ(soundfx_entries[i].text, expected[i].text) << i;
    }
}

TEST_F(SoundTextsTest, LinesBeyondTheTableAreLeftOutWithALoggedLine)
{
    std::string text;
    for (int i = 0; i < soundfx_entry_count + 2; ++i)
        text += "DVV" + std::to_string(i) + ".WAV \"line " + std::to_string(i) + "\"\n";
    write_signed("soundfx.ini", text);
    mount();
    ASSERT_EQ(load_soundfx_ini(), 0);
    ASSERT_EQ(soundfx_entries.size(), static_cast<std::size_t>(soundfx_entry_count));
    // Lines are numbered from 0, so the last of 483 slots holds DVV482; the two surplus lines
    // share one log message.
    EXPECT_EQ(soundfx_entries.back().soundName(), "DVV482");
    EXPECT_EQ(fatal_log(), "SOUNDFX.INI: more than 483 sound lines, the rest is left out\n");
}

TEST_F(SoundTextsTest, AFailedLoadKeepsNoTableSoTheNextLoadTriesAgain)
{
    mount();
    EXPECT_EQ(load_soundfx_ini(), 1);
    EXPECT_TRUE(soundfx_entries.empty());
    write_signed("soundfx.ini", "DVV01 \"ready\"\n");
    mount();
    ASSERT_EQ(load_soundfx_ini(), 0);
    EXPECT_EQ(soundfx_entries[0].text, "READY");
    // Loaded once, the table stays.
    std::filesystem::remove(dir.path() / "soundfx.ini");
    EXPECT_EQ(load_soundfx_ini(), 0);
    EXPECT_EQ(soundfx_entries[0].text, "READY");
}

}  // namespace
