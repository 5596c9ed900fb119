/*
 * Checks the configuration screen from its option words up to whole visits with a scripted mouse.
 * The plain tests call the functions that fill a ConfigOptionWords table, step through it and find
 * the stored word in it. The ConfigScreenTest cases then run config_screen() on a fresh
 * configuration and compare config_choice, which is what the rows show, with config_mgr, which is
 * what is stored. Display modes and adapters are globals that feed the resolution row, so the
 * tests that replace them put them back at the end.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/config_mgr.h"
#include "frontend/config_screen.h"
#include "frontend/config_screen_pages.h"
#include "frontend/config_screen_tables.h"
#include "frontend/config_screen_values.h"
#include "frontend/ui_event_loop.h"
#include "platform/input/fake_input.h"
#include "render/d3d_enumeration.h"
#include "ship/screens.h"
#include "support/temp_dir.h"
#include "ui_fixture.h"

namespace {

using frontend_test::MouseStep;
using frontend_test::UiTest;

// Cuts the fixed-size table down to its filled part, so that a failed comparison prints only real
// options and unused slots need no mention in the expected lists.
std::vector<std::string> listed(const ConfigOptionWords& words)
{
    return {words.begin(), words.begin() + option_count(words)};
}

TEST(ConfigOptionWords, AreCutFromQuotesUpToTheTablesSize)
{
    // One table is reused for all the calls, so each call must also remove the words left by the
    // one before: the text without quotes has to empty a table that held OFF and ON.
    ConfigOptionWords words;
    cut_option_words("'OFF' 'ON'", words);
    EXPECT_EQ(listed(words), (std::vector<std::string>{"OFF", "ON"}));
    cut_option_words("no quotes here", words);
    EXPECT_TRUE(listed(words).empty()) << "a setting without words shows nothing";
    // A word counts only once its closing quote is found, so the unfinished third one is dropped.
    cut_option_words("'A' 'B' 'unclosed", words);
    EXPECT_EQ(listed(words), (std::vector<std::string>{"A", "B"}));

    // Twenty words: the table keeps fourteen and its empty end word.
    std::string many;
    for (int i = 0; i < 20; ++i)
        many += "'W" + std::to_string(i) + "' ";
    cut_option_words(many.c_str(), words);
    // W13 is the fourteenth word and sits in the last slot but one, which makes 15 slots. The
    // final slot must stay empty even when there are more words than room.
    EXPECT_EQ(option_count(words), config_option_slots - 1);
    EXPECT_EQ(words[config_option_slots - 2], "W13");
    EXPECT_EQ(words.back(), "");
}

// The display allows its own modes and, for the game's window, every size within its desktop.
TEST(ConfigOptionWords, ResolutionsAreTheSupportedSizesTheDisplayAllowsByPixelCount)
{
    using platform::gpu::DisplayMode;
    // Given out of order and with repeats on purpose. 800x600 is not a supported size and must
    // vanish, and the sizes listed at two refresh rates must appear once.
    const std::vector<DisplayMode> modes = {
        {1280, 1024, 60, 22}, {800, 600, 60, 22}, {1024, 768, 60, 22}, {1280, 1024, 75, 22}, {1024, 768, 85, 22}};
    struct Case {
        const char* what;
        std::vector<DisplayMode> modes;
        DisplayMode desktop;
        std::vector<std::string> words;
    };
    // A window size must fit the desktop both ways: at 1300x800, 1280x800 fits but 1152x864 is too
    // tall. A display mode needs no such fit, so 1920x1080 stays on a 1024x768 desktop. An empty
    // desktop adds no window sizes. The order is by pixel count, which puts 1152x864 (995,328)
    // before 1280x800 (1,024,000).
    const Case cases[] = {
        {"modes only", modes, {}, {"1024x768", "1280x1024"}},
        {"a desktop of one mode", {{1280, 1024, 60, 22}}, {1280, 1024, 60, 22},
         {"1024x768", "1152x720", "1280x720", "1280x768", "1152x864", "1280x800", "1280x960", "1280x1024"}},
        {"a desktop between sizes", {}, {1300, 800, 60, 22}, {"1024x768", "1152x720", "1280x720", "1280x768", "1280x800"}},
        {"a mode past the desktop", {{1920, 1080, 60, 22}}, {1024, 768, 60, 22}, {"1024x768", "1920x1080"}},
        {"a desktop smaller than every size", {}, {800, 600, 60, 22}, {}},
    };
    for (const Case& c : cases) {
        ConfigOptionWords words;
        resolution_words(c.modes, c.desktop, words);
        EXPECT_EQ(listed(words), c.words) << c.what;
    }
}

TEST(ConfigOptionWords, AntialiasingListsTheSampleCountsTheDeviceSupports)
{
    ConfigOptionWords words;
    // DISABLED is listed even when the device supports no sample count, so the row is not left
    // empty.
    fsaa_words([](int) { return false; }, words);
    EXPECT_EQ(listed(words), (std::vector<std::string>{"DISABLED"}));
    fsaa_words([](int samples) { return samples == 4 || samples == 16; }, words);
    EXPECT_EQ(listed(words), (std::vector<std::string>{"DISABLED", "4x", "16x"}));
}

TEST(ConfigOptionSteps, EveryListedOptionCanBeChosen)
{
    struct Case {
        int current;
        int count;
        int next;
        int previous;
    };
    // Steps wrap at both ends. A row of one option steps onto itself, and a count of 0 must answer
    // 0, where a plain remainder by the count would divide by zero.
    const Case cases[] = {
        {0, 13, 1, 12},   // back from the first is the thirteenth resolution
        {11, 13, 12, 10},  // forward past the twelfth
        {12, 13, 0, 11},
        {0, 1, 0, 0},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(config_next_option(c.current, c.count), c.next) << c.current << " of " << c.count;
        EXPECT_EQ(config_previous_option(c.current, c.count), c.previous) << c.current << " of " << c.count;
    }
}

TEST(ConfigChoice, IsTheFirstOptionEqualToTheStoredWord)
{
    ConfigOptionWords words;
    cut_option_words("'OFF' 'ON'", words);
    // Letter case is ignored, and a word that matches nothing falls back to option 0. A result of
    // 0 therefore does not prove that the stored word is in the list.
    EXPECT_EQ(config_choice_of(words, "on"), 1);
    EXPECT_EQ(config_choice_of(words, "0"), 0) << "0 reads as OFF";
    EXPECT_EQ(config_choice_of(words, "maybe"), 0);
    // Thirteen sizes, so the largest, 1920x1200, lands at index 12 once they are sorted by pixel
    // count.
    resolution_words({{1024, 768, 0, 22}, {1152, 864, 0, 22}, {1152, 720, 0, 22}, {1280, 720, 0, 22},
                         {1280, 768, 0, 22}, {1280, 800, 0, 22}, {1280, 960, 0, 22}, {1280, 1024, 0, 22},
                         {1440, 900, 0, 22}, {1600, 1200, 0, 22}, {1680, 1050, 0, 22}, {1920, 1080, 0, 22},
                         {1920, 1200, 0, 22}},
        {}, words);
    EXPECT_EQ(config_choice_of(words, "1920x1200"), 12) << "a choice past the twelfth is kept";
}

// The screen on a fresh configuration file in a temporary folder.
class ConfigScreenTest : public UiTest {
protected:
    // Members are built before this body runs, so the defaults are set up with the temporary
    // folder already in use.
    ConfigScreenTest() { EXPECT_TRUE(config_mgr.setupDefaults()); }

    test_support::TempDir dir;
    // Must stay below dir: it needs dir's path when built, and reverse destruction ends it before
    // the folder object goes.
    test_support::ScopedWorkingDir in_dir{dir.path()};
};

TEST_F(ConfigScreenTest, EditsLeftUnsavedAreGoneOnReopening)
{
    // Rows are 22 pixels apart, so this row's arrow is at y 140 + 44 - 1 = 183.
    constexpr int volume = 2;  // "SoundFXVolume", 8 in a fresh file
    return_screen = screen_flight;
    // Its right arrow (a single point without art) is clicked once, then the leave tab.
    window.script({{30, 358, 140 + 22 * volume - 1, 1}, {30, 358, 140 + 22 * volume - 1, 0}, {1, 700, 709, 1}});
    config_screen();
    // The edit lives in config_choice only. The stored value stays at 8 because the script leaves
    // without pressing save.
    EXPECT_EQ(config_choice[volume], 9) << "the arrow stepped the choice";
    EXPECT_EQ(config_mgr.getInt("SoundFXVolume"), 8);

    // The second visit leaves at once, so the 8 can only come from config_choice being loaded
    // again on opening.
    window.hold(700, 709, 1);
    config_screen();
    EXPECT_EQ(config_choice[volume], 8);
}

// The display offers only 1280x1024 while the stored resolution is 1024x768: the row shows its
// first option, and saving keeps the stored size unless the player stepped the row.
TEST_F(ConfigScreenTest, SavingKeepsAResolutionTheDisplayLacksUntilTheRowIsStepped)
{
    constexpr int resolution_arrow_y = 140 + 22 * config_resolution - 1;
    const MouseStep save_click[] = {{30, 400, 709, 1}, {30, 400, 709, 0}};
    const MouseStep arrow_click[] = {{30, 358, resolution_arrow_y, 1}, {30, 358, resolution_arrow_y, 0}};
    // Pressing the leave tab ends config_screen(), so this step comes last in both scripts.
    const MouseStep leave = {1, 700, 709, 1};
    struct Case {
        bool step_row;
        const char* saved;
    };
    const std::vector<platform::gpu::DisplayMode> kept_modes = display_modes;
    display_modes = {{1280, 1024, 60, 22}};
    return_screen = screen_flight;
    // With one option, stepping wraps from 0 back to 0 and the row looks the same in both rounds.
    // The save must therefore depend on whether the row was stepped, not on whether its index
    // changed: unstepped keeps 1024x768, stepped stores 1280x1024.
    for (const Case c : {Case{false, "1024x768"}, Case{true, "1280x1024"}}) {
        config_mgr.setResolution("1024x768");
        std::vector<MouseStep> steps;
        if (c.step_row)
            steps.insert(steps.end(), std::begin(arrow_click), std::end(arrow_click));
        steps.insert(steps.end(), std::begin(save_click), std::end(save_click));
        steps.push_back(leave);
        window.script(steps);
        config_screen();
        EXPECT_EQ(listed(CONFIG_SETTINGS[config_resolution].options), std::vector<std::string>{"1280x1024"});
        EXPECT_STREQ(config_mgr.getString("Resolution"), c.saved) << "row stepped: " << c.step_row;
    }
    display_modes = kept_modes;
}

// On a 1280x1024 desktop whose only mode is its own size, the row offers every supported size a
// window there can take, and shows the stored one.
TEST_F(ConfigScreenTest, TheResolutionRowShowsTheStoredSizeAWindowCanTake)
{
    const std::vector<platform::gpu::DisplayMode> kept_modes = display_modes;
    const std::vector<AdapterInfo> kept_adapters = d3d_adapters;
    const int32_t kept_adapter = d3d_current_adapter;
    display_modes = {{1280, 1024, 60, 22}};
    // The current adapter is an index into this list, so the list gets its one entry before the
    // index is set to 0.
    d3d_adapters.assign(1, AdapterInfo{});
    d3d_adapters[0].desktopMode = {1280, 1024, 60, 22};
    d3d_current_adapter = 0;
    return_screen = screen_flight;
    for (const char* const stored : {"1024x768", "1280x960", "1280x1024"}) {
        config_mgr.setResolution(stored);
        window.script({{1, 700, 709, 1}});
        config_screen();
        const ConfigOptionWords& words = CONFIG_SETTINGS[config_resolution].options;
        // The same eight sizes as for the desktop of one mode in the word test above. The stored
        // sizes tried here stand at indexes 0, 6 and 7, and only the last is also a display mode.
        EXPECT_EQ(option_count(words), 8);
        EXPECT_EQ(words[static_cast<size_t>(config_choice[config_resolution])], stored);
    }
    display_modes = kept_modes;
    d3d_adapters = kept_adapters;
    d3d_current_adapter = kept_adapter;
}

TEST_F(ConfigScreenTest, ARebindingTakesTheNextInputAndEscapeKeepsTheText)
{
    struct Case {
        uint8_t key;
        const char* expected;
    };
    constexpr int row = 5;  // the first bound row of every controller kind
    // Key 0x01 is Escape and 0x1E is A. Both rounds start from the same text, so a kept and a
    // replaced binding can be told apart.
    for (const Case c : {Case{0x01, "BUTTON 1"}, Case{0x1E, "A"}}) {
        auto devices = std::make_unique<platform::FakeInput>();
        static platform::FakeInput* fake;
        static uint8_t key;
        static int passes;
        // The raw pointer is taken before the move, which leaves devices null. It lets the idle
        // callback go on pressing keys on the fake now handed to config_mgr. The three variables
        // are static so that the lambda can use them without a capture, and are set again each
        // round because statics keep their values.
        fake = devices.get();
        key = c.key;
        passes = 0;
        ASSERT_TRUE(config_mgr.initInput(nullptr, std::move(devices)));
        // The key is pressed after the first pass of the wait and let go after the second.
        ui_idle_callback = [] {
            if (++passes == 1)
                fake->press_key(key);
            else
                fake->release_key(key);
        };
        config_binding_kind = 0;
        std::snprintf(CONFIG_BINDINGS[0].rows[row].text, config_text_size, "%s", "BUTTON 1");
        config_rebind_row(row);
        // The key is widened to int because a uint8_t would be printed as a character.
        EXPECT_STREQ(CONFIG_BINDINGS[0].rows[row].text, c.expected) << int{c.key};
        // The callback works on this round's fake device, so it is removed before the next round
        // brings another.
        ui_idle_callback = nullptr;
    }
}

}  // namespace
