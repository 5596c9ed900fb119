// Files taken out of the demo data are named: the debug log names each file the game looked for
// and did not find, with where it looked; one the menu cannot be drawn without ends the game with
// the fatal report and code 1 instead of a black screen, and the game goes on without the others.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "support/demo_game_run.h"

namespace {

struct missing_file {
    const char* what;
    const char* file;   // below the data folder
    const char* fatal;  // the fatal report's text; null when the game goes on to its menu
    const char* logged;
    const char* not_logged;  // a start-up line that would call the file read; null for none
};

void PrintTo(const missing_file& missing, std::ostream* out)
{
    *out << missing.what;
}

class MissingFilesSmoke : public testing::TestWithParam<missing_file> {};

TEST_P(MissingFilesSmoke, TheFileIsNamed)
{
    const missing_file& missing = GetParam();
    test_support::DemoGameRun run;
    ASSERT_TRUE(std::filesystem::remove(run.dir().path() / missing.file)) << missing.file;
    ASSERT_TRUE(run.start());
    if (missing.fatal != nullptr) {
        EXPECT_EQ(run.wait(), 1);
        EXPECT_NE(run.fatal_report().find(missing.fatal), std::string::npos) << run.fatal_report();
    } else {
        ASSERT_TRUE(run.wait_for_menu()) << run.dir().read("game_debug.log");
        EXPECT_EQ(run.quit_from_menu(), 0);
    }
    const std::string log = run.dir().read("game_debug.log");
    EXPECT_NE(log.find(missing.logged), std::string::npos) << log;
    if (missing.not_logged != nullptr) {
        EXPECT_EQ(log.find(missing.not_logged), std::string::npos) << log;
    }
}

// A first run on the demo data has no profile and no scenario description in its folder yet: each
// is named with the path looked for, and the game plays on.
TEST(FirstRunFilesSmoke, FilesNotMadeYetAreNamedWithTheirPaths)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu() && run.start_instant_action()) << run.dir().read("game_debug.log");
    EXPECT_EQ(run.terminate(), 0);
    const std::string log = run.dir().read("game_debug.log");
    const std::string folder = std::filesystem::canonical(run.dir().path()).string();
    for (const std::string file : {"/save/player0.sgd\n", ".DES\n"}) {
        const std::string line = test_support::log_line(log, file);
        EXPECT_EQ(line.rfind("File not found: " + folder + "/", 0), 0u) << file << " in:\n" << log;
    }
    EXPECT_EQ(log.find("File not found: \n"), std::string::npos) << "a file without a name was looked for";
}

INSTANTIATE_TEST_SUITE_P(DemoData, MissingFilesSmoke,
    testing::Values(missing_file{"the menu picture", "data/gfx/mmenu_1024x768.png",
                        "Main menu picture mmenu_1024x768.png not found", "and its archives: MMENU_1024X768.PNG\n",
                        nullptr},
        missing_file{"the blit effect", "data/shaders/blit.fx", "Shader blit.fx not found",
            "and its archives: BLIT.FX\n", nullptr},
        missing_file{"the asset classes", "assets.ini", nullptr, "and its archives: ASSETS.INI\n",
            "assets.ini parsed ok"}));

}  // namespace
