// A new profile in the real program: the roam choice's form takes a typed name and the scenario
// page starts the game on the ground at its base, where the flight keys act: Ctrl+G takes a photo,
// Ctrl+Shift+G and Y write the quick save, Alt+G opens the save screen, which writes a named slot.
// Leaving writes the profile, and the next run lists it and its named slot.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "core/keyed_digest.h"
#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

using namespace std::chrono_literals;
namespace scan = test_support::scan;

// A question is answered only once it waits on the comm panel, some frames after it was asked:
// the key is pressed again every two seconds until the file holds the text.
bool press_until_written(const test_support::InputScript& script, int key, const std::filesystem::path& file,
    const std::string& text)
{
    for (auto waited = 0s; waited < test_support::demo_run_limit; waited += 2s) {
        script.press_key(key);
        if (test_support::wait_for_text(file, text, 2s))
            return true;
    }
    return false;
}

bool profile_slot_verifies(const std::string& bytes)
{
    return digest_verify_buffer(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) ==
           digest_content_offset;
}

// The save screen's slot rows, 45 pixels apart from 160 on the right of the page: the columns in
// which one row differs from another. A shown label makes its row differ from an empty one.
int slot_rows_differing_columns(const std::string& ppm, int row_a, int row_b)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width < 1024 || pixels.height < 768)
        return -1;
    int columns = 0;
    for (size_t x = 512; x < 1000; ++x) {
        bool differs = false;
        for (size_t y = 0; y < 40 && !differs; ++y) {
            const unsigned char* const a = pixels.at(x, 160 + 45 * static_cast<size_t>(row_a) + y);
            const unsigned char* const b = pixels.at(x, 160 + 45 * static_cast<size_t>(row_b) + y);
            differs = a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
        }
        columns += differs;
    }
    return columns;
}

// The save screen of the profile run: slot 3 labelled, slots 4 and 5 empty alike.
bool shows_slot_three_labelled(const std::string& ppm)
{
    return test_support::shows_front_end_page(ppm) && slot_rows_differing_columns(ppm, 3, 5) > 40 &&
           slot_rows_differing_columns(ppm, 4, 5) == 0;
}

// Alt+G opens the save screen, which must pass the test; slot 3 is written under the label and
// the exit button leaves for the main menu.
void save_slot_three(const test_support::DemoGameRun& run, const std::function<bool(const std::string&)>& screen,
    const std::string& label)
{
    const test_support::InputScript& script = run.script();
    std::filesystem::remove(run.dump());
    script.mouse_move(10, 10);  // no row under the cursor, which would light it
    script.key_down(scan::alt);
    script.press_key(scan::g);
    EXPECT_TRUE(run.wait_for_frame(screen)) << "the save screen is not as expected";
    script.key_up(scan::alt);
    script.click(530, 305);
    script.type(label);
    script.press_key(scan::enter);
    EXPECT_TRUE(test_support::wait_for_text(run.dir().path() / "save/player0.sg3", label, test_support::demo_run_limit));
    script.click(320, 700);
}

TEST(NewProfileSmoke, ANamedRoamProfileStartsSavesItsSlotsAndIsListedByTheNextRun)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    const test_support::InputScript& script = run.script();
    const std::filesystem::path& dir = run.dir().path();

    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");

    // Ctrl is held until the key has acted.
    script.key_down(scan::ctrl);
    script.press_key(scan::g);
    EXPECT_TRUE(test_support::wait_for_text(dir / "SHOTS" / "PHOTO000.PNG", "PNG", test_support::demo_run_limit))
        << "Ctrl+G took no photo";

    // Ctrl+Shift+G asks for the quick save; Y (with any modifier) writes it into the last slot.
    script.key_down(scan::shift);
    script.press_key(scan::g);
    ASSERT_TRUE(press_until_written(script, scan::y, dir / "save/player0.sg9", "<END OF LOG>"));
    script.key_up(scan::shift);
    script.key_up(scan::ctrl);

    save_slot_three(run, test_support::shows_front_end_page, "keep");
    ASSERT_TRUE(run.wait_for_menu());
    EXPECT_EQ(run.quit_from_menu(), 0);

    for (const char* file : {"save/player0.sgd", "save/player0.sg9", "save/player0.sg3"})
        EXPECT_TRUE(profile_slot_verifies(run.dir().read(file))) << file;
    EXPECT_NE(run.dir().read("save/player0.sgd").find("Jane"), std::string::npos);
    EXPECT_EQ(run.fatal_report(), "");

    // A second run lists the profile: S, its row, load and yes start its game again; its save
    // screen shows slot 3's label and writes the slot anew.
    ASSERT_TRUE(run.start_at_menu());
    const test_support::InputScript& again = run.script();
    again.press_key(scan::s);
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_front_end_page));
    again.click(132, 170);
    again.click(244, 704);
    again.click(600, 400);
    ASSERT_TRUE(run.wait_for_log("Leaving restart()")) << run.dir().read("game_debug.log");
    save_slot_three(run, shows_slot_three_labelled, "again");
    ASSERT_TRUE(run.wait_for_menu());
    EXPECT_EQ(run.quit_from_menu(), 0);
    EXPECT_TRUE(profile_slot_verifies(run.dir().read("save/player0.sg3")));
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
