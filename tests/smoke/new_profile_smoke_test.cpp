// A new profile in the real program: the roam choice's form takes a typed name and the scenario
// page starts the game on the ground at its base, where the flight keys act: Ctrl+G takes a photo,
// Ctrl+Shift+G and Y write the quick save, Alt+G opens the save screen, which writes a named slot.
// Leaving writes the profile.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <span>
#include <string>

#include "core/keyed_digest.h"
#include "support/frame_picture.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using test_support::GameProcess;

constexpr auto new_profile_run_limit = 180s;
const test_support::EnvSetting new_profile_no_leak_check{"ASAN_OPTIONS", "detect_leaks=0"};

constexpr int profile_smoke_r = 0x13;
constexpr int profile_smoke_q = 0x10;
constexpr int profile_smoke_y = 0x15;
constexpr int profile_smoke_g = 0x22;
constexpr int profile_smoke_enter = 0x1C;
constexpr int profile_smoke_ctrl = 0x1D;
constexpr int profile_smoke_shift = 0x2A;
constexpr int profile_smoke_alt = 0x38;

// A question is answered only once it waits on the comm panel, some frames after it was asked:
// the key is pressed again every two seconds until the file holds the text.
bool press_until_written(const test_support::InputScript& script, int key, const std::filesystem::path& file,
    const std::string& text)
{
    for (auto waited = 0s; waited < new_profile_run_limit; waited += 2s) {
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

TEST(NewProfileSmoke, ANamedRoamProfileStartsSavesItsSlotsAndIsWritten)
{
    const test_support::TempDir dir;
    std::filesystem::copy(test_support::demo_data_dir(), dir.path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path dump = dir.path() / "frame.ppm";
    const std::filesystem::path debug_log = dir.path() / "game_debug.log";
    const test_support::InputScript script(dir.path() / "input.txt");
    GameProcess game(test_support::game_executable(), dir.path(), {"-w", "-n", "-d2"},
        {new_profile_no_leak_check, script.environment(), {"DEEPFIELD_FRAME_DUMP", dump.string()}});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(test_support::shows_menu_picture(test_support::wait_for_menu_picture(dump, new_profile_run_limit)));

    // R, the first empty place, a typed name and OK.
    script.press_key(profile_smoke_r);
    ASSERT_TRUE(test_support::wait_for_frame(dump, new_profile_run_limit, test_support::shows_front_end_page));
    script.click(132, 170);
    script.type("Jane");
    script.click(134, 704);
    // The scenario page: the first scenario, accepted.
    std::filesystem::remove(dump);
    ASSERT_TRUE(test_support::wait_for_frame(dump, new_profile_run_limit, test_support::shows_front_end_page));
    script.click(230, 146);
    script.click(150, 705);
    ASSERT_TRUE(test_support::wait_for_text(debug_log, "Leaving restart()", new_profile_run_limit))
        << dir.read("game_debug.log");

    // The game reads the modifiers when it takes a key from its queue, frames after the press:
    // they are held until the key has acted.
    script.key_down(profile_smoke_ctrl);
    script.press_key(profile_smoke_g);
    EXPECT_TRUE(test_support::wait_for_text(dir.path() / "SHOTS" / "PHOTO000.PNG", "PNG", new_profile_run_limit))
        << "Ctrl+G took no photo";

    // Ctrl+Shift+G asks for the quick save; Y (with any modifier) writes it into the last slot.
    script.key_down(profile_smoke_shift);
    script.press_key(profile_smoke_g);
    ASSERT_TRUE(press_until_written(script, profile_smoke_y, dir.path() / "save/player0.sg9", "<END OF LOG>"));
    script.key_up(profile_smoke_shift);
    script.key_up(profile_smoke_ctrl);

    // Alt+G opens the save screen: slot 3 under a typed label, then back to the menu.
    std::filesystem::remove(dump);
    script.key_down(profile_smoke_alt);
    script.press_key(profile_smoke_g);
    ASSERT_TRUE(test_support::wait_for_frame(dump, new_profile_run_limit, test_support::shows_front_end_page));
    script.key_up(profile_smoke_alt);
    script.click(530, 305);
    script.type("keep");
    script.press_key(profile_smoke_enter);
    ASSERT_TRUE(test_support::wait_for_text(dir.path() / "save/player0.sg3", "keep", new_profile_run_limit));
    script.click(320, 700);
    ASSERT_TRUE(test_support::shows_menu_picture(test_support::wait_for_menu_picture(dump, new_profile_run_limit)));
    script.press_key(profile_smoke_q);
    EXPECT_EQ(game.wait(new_profile_run_limit), 0);

    for (const char* file : {"save/player0.sgd", "save/player0.sg9", "save/player0.sg3"})
        EXPECT_TRUE(profile_slot_verifies(dir.read(file))) << file;
    EXPECT_NE(dir.read("save/player0.sgd").find("Jane"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "FatalError.log")) << dir.read("FatalError.log");
}

}  // namespace
