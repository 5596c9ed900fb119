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
#include "support/demo_game_run.h"

namespace {
constexpr const char* resume_entry = "Resume Profile... 0";

// Profile 0 of a ship without an asset class, starting in Sol, its systems, craft, crew and rooms
// set up and the player on the bridge, written by the game's own writer. Its asset class "NONE"
// and empty self model give the world built at the resume no craft to fly, so the game goes back
// to the menu.
void write_profile_zero(const std::filesystem::path& game_dir)
{
    const std::string kept_dir = working_dir;
    working_dir = game_dir.string();
    GAMER_CLASS record(GAMER_CLASS::staging{});
    std::snprintf(record.name, sizeof record.name, "JANE ROE");
    std::snprintf(record.assetClass, sizeof record.assetClass, "NONE");
    std::snprintf(record.startRegion, sizeof record.startRegion, "Sol");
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
    test_support::DemoGameRun run;
    write_profile_zero(run.dir().path());
    ASSERT_NE(run.dir().read("save/player0.sgd"), "");
    ASSERT_TRUE(run.start_at_menu({"-w", "-n", "-d1"}));

    run.script().press_key(test_support::scan::l);
    // The resume is logged only for a loaded record; the game's end writes the profile again.
    EXPECT_TRUE(test_support::wait_for_text(run.dir().path() / "save/player0.sgd", resume_entry, test_support::demo_run_limit));
    EXPECT_NE(run.dir().read("game_debug.log").find(resume_entry), std::string::npos);
    ASSERT_TRUE(run.wait_for_menu());
    EXPECT_EQ(run.quit_from_menu(), 0);

    const std::string saved = run.dir().read("save/player0.sgd");
    EXPECT_EQ(digest_verify_buffer(std::span(reinterpret_cast<const uint8_t*>(saved.data()), saved.size())),
              digest_content_offset);
    EXPECT_NE(saved.find("JANE ROE"), std::string::npos);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
