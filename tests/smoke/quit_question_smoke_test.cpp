// In instant action Alt+Q asks on the comm panel whether to leave, and in a career Ctrl+Shift+G
// whether to quick save, with the HUD off too: the question's words from the demo text table stand
// whole in the panel's band along the top of the frame, where they are read.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"
#include "support/page_text.h"
#include "support/still_raider_mission.h"

namespace {

using namespace std::chrono_literals;

// The comm panel's band at 1024 x 768: one text row, 12 units of 480 high.
constexpr test_support::FrameArea quit_band{0, 0, 1024, 19};
constexpr std::chrono::seconds quit_ask_every{20};

// The text of the key in a text table: the rest of its line after the key and a blank.
std::string quit_table_text(const std::string& table, const std::string& key)
{
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(key + " ", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return "";
}

// What the band was read to show: its text rows and the glyphs of its longest, and whether one of
// them shows the text whole.
struct quit_band_reading {
    size_t rows = 0;
    size_t glyphs = 0;
    bool shows = false;
};

size_t quit_characters(const std::string& text)
{
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; }));
}

test_support::TextRow quit_glyphs(const test_support::TextRow& row, size_t first, size_t count)
{
    const auto begin = row.begin() + static_cast<std::ptrdiff_t>(first);
    return test_support::TextRow(begin, begin + static_cast<std::ptrdiff_t>(count));
}

// The glyphs from `first` on show the text when the question's words (before its answer keys,
// whose characters may touch) stand one glyph to a character, alike wherever a character recurs,
// the answer keys read in place after them, and the tallest glyph stands over half the band: text
// centred across the frame's top edge would show at most its lower half.
bool quit_glyphs_show(const test_support::TextRow& row, size_t first, const std::string& text)
{
    const std::string words = text.substr(0, text.rfind(" ("));
    const size_t word_glyphs = quit_characters(words);
    if (first + word_glyphs > row.size())
        return false;
    test_support::GlyphAlphabet alphabet;
    const test_support::TextRow learnt = quit_glyphs(row, first, word_glyphs);
    size_t tallest = 0;
    for (const test_support::TextGlyph& glyph : learnt)
        tallest = std::max(tallest, glyph.height);
    if (tallest * 2 <= quit_band.bottom - quit_band.top || !alphabet.learn(learnt, words))
        return false;
    const size_t most = std::min(quit_characters(text), row.size() - first);
    for (size_t count = word_glyphs; count <= most; ++count) {
        if (alphabet.may_show(alphabet.read(quit_glyphs(row, first, count), 0), text))
            return true;
    }
    return false;
}

// Stars passing behind the band's sky may light a few glyphs beside the text.
quit_band_reading read_quit_band(const std::string& ppm, const std::string& text)
{
    quit_band_reading reading;
    const std::vector<test_support::TextRow> rows = test_support::text_rows(test_support::frame_pixels(ppm), quit_band);
    reading.rows = rows.size();
    for (const test_support::TextRow& row : rows) {
        reading.glyphs = std::max(reading.glyphs, row.size());
        for (size_t first = 0; first < row.size() && !reading.shows; ++first)
            reading.shows = quit_glyphs_show(row, first, text);
    }
    return reading;
}

// Presses the key with the modifiers held until the band shows the question, in a frame without
// the cockpit's displays when `hud_off`; a question asked again waits behind the first, so the
// keys are pressed again while it has not shown.
bool question_shown(const test_support::DemoGameRun& run, std::initializer_list<int> modifiers, int key,
    const std::string& question, bool hud_off, quit_band_reading& shown)
{
    const test_support::InputScript& script = run.script();
    const auto shows_question = [&](const std::string& ppm) {
        if (hud_off && test_support::shows_display_frames(ppm))
            return false;
        shown = read_quit_band(ppm, question);
        return shown.shows;
    };
    bool asked = false;
    for (auto waited = 0s; !asked && waited < test_support::demo_run_limit; waited += quit_ask_every) {
        for (const int modifier : modifiers)
            script.key_down(modifier);
        script.press_key(key);
        asked = test_support::wait_for_frame(run.dump(), quit_ask_every, shows_question);
        for (const int modifier : modifiers)
            script.key_up(modifier);
    }
    return asked;
}

TEST(QuitQuestionSmoke, AltQAsksInWordsOnTheCommPanel)
{
    test_support::DemoGameRun run;
    const std::string question = quit_table_text(run.dir().read("data/LANGUAGE.LNG"), "MAINLOOP_QUIT");
    ASSERT_NE(question, "") << "the demo text table has no quit question";
    // A quiet flight: no attack fills the comm band before the question.
    std::string error;
    ASSERT_TRUE(run.play_mission(test_support::still_raider_mission, test_support::is_instant_action_stem, error))
        << error;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_instant_action()) << run.dir().read("game_debug.log");

    // Once the flight frames run, Alt+Q.
    ASSERT_TRUE(run.wait_for_log("after elapse_time")) << run.dir().read("game_debug.log");
    quit_band_reading shown;
    EXPECT_TRUE(question_shown(run, {test_support::scan::alt}, test_support::scan::q, question, false, shown))
        << "\"" << question << "\" not read in the comm band: " << shown.rows << " text rows, the longest of "
        << shown.glyphs << " glyphs";

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace

// With the HUD off (F1) a waiting question still takes every command key until it is answered, so
// it shows on the comm panel all the same: the quick save's question of a new career.
TEST(QuitQuestionSmoke, TheQuickSaveQuestionShowsWithTheHudOff)
{
    test_support::DemoGameRun run;
    const std::string question = quit_table_text(run.dir().read("data/LANGUAGE.LNG"), "MAINLOOP_QUICKSAVEGAME");
    ASSERT_NE(question, "") << "the demo text table has no quick-save question";
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log("after elapse_time")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_display_frames));
    run.script().press_key(test_support::scan::f1);
    ASSERT_TRUE(run.wait_for_new_frame([](const std::string& ppm) {
        return test_support::shows_sky_in_corners(ppm) && !test_support::shows_display_frames(ppm);
    })) << "F1 left the HUD on";

    quit_band_reading shown;
    EXPECT_TRUE(question_shown(run, {test_support::scan::ctrl, test_support::scan::shift}, test_support::scan::g,
        question, true, shown))
        << "\"" << question << "\" not read in the comm band with the HUD off: " << shown.rows
        << " text rows, the longest of " << shown.glyphs << " glyphs";

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}
