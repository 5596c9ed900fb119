// A profile in the real program: loaded at start-up, resumed from the main menu, and written
// again with the resume in its captain's log when the game returns to the menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "core/keyed_digest.h"
#include "core/working_dir.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/rooms.h"
#include "ship/ship_systems.h"
#include "support/frame_picture.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using test_support::GameProcess;

constexpr auto resume_run_limit = 120s;
const test_support::EnvSetting resume_no_leak_check{"ASAN_OPTIONS", "detect_leaks=0"};
constexpr const char* resume_entry = "Resume Profile... 0";

// Profile 0 of a ship without an asset class, its systems, craft, crew and rooms set up and the
// player on the bridge, written by the game's own writer. Its asset class "NONE" and empty self
// model give the world built at the resume no craft to fly, so the game goes back to the menu.
void write_profile_zero(const std::filesystem::path& game_dir)
{
    const std::string kept_dir = working_dir;
    working_dir = game_dir.string();
    GAMER_CLASS record(GAMER_CLASS::staging{});
    std::snprintf(record.name, sizeof record.name, "JANE ROE");
    std::snprintf(record.assetClass, sizeof record.assetClass, "NONE");
    for (int i = 0; i < gamer_ship_systems; ++i)
        ship_system_init(record.systems[i], static_cast<int16_t>(i), static_cast<int16_t>(i));
    for (int n = 0; n < craft_records_per_kind; ++n) {
        record.fighters[n].init(n);
        record.shuttles[n].init(n);
        record.vehicles[n].init(n);
    }
    record.createCrew();
    record.buildRooms();
    record.placeSystems();
    record.crewMember(0)->setLocation(record.rooms.at(room_bridge));
    EXPECT_EQ(record.saveProfile(0), 0);
    working_dir = kept_dir;
}

TEST(ProfileResumeSmoke, TheProfileIsLoadedResumedAndWrittenAgain)
{
    const test_support::TempDir dir;
    std::filesystem::copy(test_support::demo_data_dir(), dir.path(), std::filesystem::copy_options::recursive);
    write_profile_zero(dir.path());
    ASSERT_NE(dir.read("save/player0.sgd"), "");
    const std::filesystem::path dump = dir.path() / "frame.ppm";
    const test_support::InputScript script(dir.path() / "input.txt");
    GameProcess game(test_support::game_executable(), dir.path(), {"-w", "-n", "-d1"},
        {resume_no_leak_check, script.environment(), {"DEEPFIELD_FRAME_DUMP", dump.string()}});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(test_support::shows_menu_picture(test_support::wait_for_menu_picture(dump, resume_run_limit)));

    constexpr int key_l = 0x26;
    script.press_key(key_l);
    // The resume is logged only for a loaded record; the game's end writes the profile again.
    EXPECT_TRUE(test_support::wait_for_text(dir.path() / "save/player0.sgd", resume_entry, resume_run_limit));
    EXPECT_NE(dir.read("game_debug.log").find(resume_entry), std::string::npos);
    ASSERT_TRUE(test_support::shows_menu_picture(test_support::wait_for_menu_picture(dump, resume_run_limit)));
    constexpr int key_q = 0x10;
    script.press_key(key_q);
    EXPECT_EQ(game.wait(resume_run_limit), 0);

    const std::string saved = dir.read("save/player0.sgd");
    EXPECT_EQ(digest_verify_buffer(std::span(reinterpret_cast<const uint8_t*>(saved.data()), saved.size())),
              digest_content_offset);
    EXPECT_NE(saved.find("JANE ROE"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "FatalError.log")) << dir.read("FatalError.log");
}

}  // namespace
