// The roster over the demo item table: the officers' titles and the crew totals' rows name crew
// posts and groups, which the table's crew items (445 on) hold.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/item_defs.h"
#include "frontend/roster_layout.h"
#include "frontend/roster_statistics.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "support/definition_files.h"
#include "support/game_process.h"
#include "tests/frontend/ui_fixture.h"

namespace {

// Loads the demo item table before a test and frees it afterwards. TearDown runs after a skipped
// SetUp too, so item_defs_free is also called when no table was loaded.
class RosterCrewNames : public frontend_test::UiTest {
protected:
    void SetUp() override
    {
        std::ifstream in(test_support::demo_data_dir() / "items.ini", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that cannot be opened also yields no bytes, so a missing and an empty items.ini
        // both skip the test instead of failing it.
        if (bytes.empty())
            GTEST_SKIP() << "demo data not built";
        files_.raw("items.ini", bytes);
        ASSERT_TRUE(files_.start());
        ASSERT_EQ(load_items_ini(), 0);
    }
    void TearDown() override { item_defs_free(); }

    test_support::DefinitionFiles files_;
    GAMER_CLASS record_{GAMER_CLASS::staging{}};
};

TEST_F(RosterCrewNames, OfficersCarryTheirPostsAndTheTotalsNameTheCrewGroups)
{
    // The class of the object in a slot decides the title, and the order must match posts: slot 1
    // is compared with posts[0], slot 8 with posts[7]. Slot 0 is left out of the check.
    record_.crew[1] = std::make_unique<CHIEF_ENGINEER_CLASS>();
    record_.crew[2] = std::make_unique<FLIGHT_OFFICER_CLASS>();
    record_.crew[3] = std::make_unique<COMMS_OFFICER_CLASS>();
    record_.crew[4] = std::make_unique<NAVIGATIONS_OFFICER_CLASS>();
    record_.crew[5] = std::make_unique<COMBAT_OFFICER_CLASS>();
    record_.crew[6] = std::make_unique<MEDICAL_OFFICER_CLASS>();
    record_.crew[7] = std::make_unique<RESEARCH_ENGINEER_CLASS>();
    record_.crew[8] = std::make_unique<TACTICAL_OFFICER_CLASS>();
    const char* const posts[] = {"CHIEF ENGINEER", "FLIGHT OFFICER", "COMMS OFFICER", "NAVIGATION OFFICER",
        "COMBAT OFFICER", "MEDICAL OFFICER", "RESEARCH ENGINEER", "TACTICAL OFFICER"};
    for (int slot = 1; slot <= 8; ++slot) {
        const std::vector<RosterCell> row = roster_row(record_, 0, slot);
        ASSERT_FALSE(row.empty()) << slot;
        // The table's name field may keep its trailing blanks.
        EXPECT_EQ(row[0].text.rfind(posts[slot - 1], 0), 0u) << row[0].text;
    }

    // The totals are drawn, not returned, so the group names are looked for among the texts the
    // fixture's gfx recorded.
    draw_crew_totals(record_);
    for (const char* group : {"PILOTS", "SYSTEM ENGINEERS", "FLIGHT ENGINEERS", "MEDICS", "MARINES", "GUESTS",
             "PRISONERS"})
        EXPECT_NE(gfx.lastText(group), nullptr) << group;
}

}  // namespace
