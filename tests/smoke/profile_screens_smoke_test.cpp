// The profile screens in the real program: the roam choice of the main menu opens the profile
// page, whose empty place opens the new-profile form.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/frame_picture.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using test_support::GameProcess;

constexpr auto profile_run_limit = 120s;
const test_support::EnvSetting profile_no_leak_check{"ASAN_OPTIONS", "detect_leaks=0"};

// The new-profile form blackens the page below the rows.
bool profile_shows_form(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width <= 600 || pixels.height <= 650)
        return false;
    const unsigned char* const below_rows = pixels.at(600, 650);
    return below_rows[0] == 0 && below_rows[1] == 0 && below_rows[2] == 0;
}

class ProfileScreensSmoke : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy(test_support::demo_data_dir(), dir_.path(), std::filesystem::copy_options::recursive);
    }

    std::unique_ptr<GameProcess> start(const test_support::InputScript& script)
    {
        return std::make_unique<GameProcess>(test_support::game_executable(), dir_.path(),
            std::vector<std::string>{"-w", "-n", "-d2"},
            std::vector<test_support::EnvSetting>{
                profile_no_leak_check, script.environment(), {"DEEPFIELD_FRAME_DUMP", dump_.string()}});
    }

    bool wait_for(const std::function<bool(const std::string&)>& test)
    {
        std::filesystem::remove(dump_);
        return test_support::wait_for_frame(dump_, profile_run_limit, test);
    }

    test_support::TempDir dir_;
    std::filesystem::path dump_ = dir_.path() / "frame.ppm";
};

// A name cannot be typed through the input hook yet (the scripted keys do not reach the held-key
// state an entry waits for), so the run stops at the form: it opens on an empty place and leaves.
TEST_F(ProfileScreensSmoke, TheRoamChoiceOpensTheProfilePageAndItsNewProfileForm)
{
    const test_support::InputScript script(dir_.path() / "input.txt");
    const std::unique_ptr<GameProcess> game = start(script);
    ASSERT_TRUE(game->started());
    ASSERT_TRUE(test_support::shows_menu_picture(test_support::wait_for_menu_picture(dump_, profile_run_limit)));
    constexpr int key_r = 0x13;
    script.press_key(key_r);
    ASSERT_TRUE(wait_for(test_support::shows_front_end_page)) << "no profile page";
    script.click(132, 170);
    ASSERT_TRUE(wait_for(profile_shows_form)) << "no new-profile form";
    // Cancel puts the page back.
    script.click(244, 704);
    EXPECT_TRUE(wait_for([](const std::string& ppm) { return test_support::shows_front_end_page(ppm) && !profile_shows_form(ppm); }));
    game->signal(SIGTERM);
    EXPECT_EQ(game->wait(profile_run_limit), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "FatalError.log")) << dir_.read("FatalError.log");
}

}  // namespace
