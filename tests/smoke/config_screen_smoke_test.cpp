// The configuration screen in the real program: opened from the main menu with its key, a setting
// changed and saved, and left again.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "support/frame_picture.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using test_support::GameProcess;

constexpr auto config_run_limit = 120s;
const test_support::EnvSetting config_no_leak_check{"ASAN_OPTIONS", "detect_leaks=0"};

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// A pixel of a dumped frame; none when the file is not a whole frame.
std::optional<Rgb> frame_pixel(const std::filesystem::path& dump, int x, int y)
{
    std::ifstream in(dump, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int depth = 0;
    in >> magic >> width >> height >> depth;
    in.get();
    const std::string pixels(std::istreambuf_iterator<char>(in), {});
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    if (magic != "P6" || x >= width || y >= height || pixels.size() < static_cast<size_t>(width) * height * 3)
        return std::nullopt;
    return Rgb{static_cast<unsigned char>(pixels[at]), static_cast<unsigned char>(pixels[at + 1]),
        static_cast<unsigned char>(pixels[at + 2])};
}

// The page background's colour in the corner and the tab panels' colour inside the first tab,
// which the menu picture has in neither place.
bool shows_configuration_page(const std::filesystem::path& dump)
{
    return frame_pixel(dump, 20, 20) == Rgb{4, 30, 24} && frame_pixel(dump, 100, 720) == Rgb{12, 60, 44};
}

bool wait_for_configuration_page(const std::filesystem::path& dump)
{
    const auto deadline = std::chrono::steady_clock::now() + config_run_limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (shows_configuration_page(dump))
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(ConfigScreenSmoke, OpensFromTheMenuSavesAChangedSettingAndLeaves)
{
    const test_support::TempDir dir;
    std::filesystem::copy(test_support::demo_data_dir(), dir.path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path dump = dir.path() / "frame.ppm";
    const test_support::InputScript script(dir.path() / "input.txt");
    GameProcess game(test_support::game_executable(), dir.path(), {"-w", "-n", "-d1"},
        {config_no_leak_check, script.environment(), {"DEEPFIELD_FRAME_DUMP", dump.string()}});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(test_support::shows_menu_picture(test_support::wait_for_menu_picture(dump, config_run_limit)));

    constexpr int key_o = 0x18;
    script.press_key(key_o);
    ASSERT_TRUE(wait_for_configuration_page(dump)) << "the configuration page was not shown";
    EXPECT_FALSE(test_support::shows_menu_picture(test_support::frame_colours(dir.read("frame.ppm"))));

    // Sound effects start on; its right arrow turns them off, and the save tab writes the file.
    script.click(366, 147);
    script.click(420, 709);
    EXPECT_TRUE(test_support::wait_for_text(dir.path() / "trconfig.ini", "SoundFX=FALSE", config_run_limit))
        << dir.read("trconfig.ini");

    script.click(700, 709);  // the leave tab
    EXPECT_TRUE(test_support::shows_menu_picture(test_support::wait_for_menu_picture(dump, config_run_limit)));
    constexpr int key_q = 0x10;
    script.press_key(key_q);
    EXPECT_EQ(game.wait(config_run_limit), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "FatalError.log")) << dir.read("FatalError.log");
}

}  // namespace
