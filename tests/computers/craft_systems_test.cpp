// The LOGISTIX craft page's entries: their names and labels, the systems a page of the list shows,
// the colour of a system's row and the state of a craft as the page reads it.
#include "computers/craft_systems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "computers/craft_entries.h"
#include "ship/craft_records.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"

namespace {

// Builds the class text for a carrier with one CRAFTS line per fighter, each line adding a single
// craft, followed by the class of the fighter those lines use. The carrier comes first because the
// tests command the first class in the text.
std::string carrier_with_fighters(int fighters)
{
    std::string text = "CLASS\n{\n    ASSET { carrier, alliance, ARK, ARK.3D, 0 }\n";
    for (int i = 0; i < fighters; ++i)
        text += "    CRAFTS { fighter, alliance, DART.3D, 0, 1 }\n";
    return text + "}\nCLASS\n{\n    ASSET { fighter, alliance, DART, DART.3D, 0 }\n}\n";
}

class CraftSystemsTest : public ::testing::Test {
protected:
    // asset_manager is global and outlives the test, so the classes parsed here are replaced
    // before the next one. The body runs before kit_ is destroyed, so the record still exists at
    // that point.
    ~CraftSystemsTest() override { asset_manager.parse(""); }

    test_support::CrewRecordKit kit_;
};

TEST(CraftEntryNames, EntriesAndSlotsAreNamedByKindAndNumber)
{
    struct Case {
        int kind;
        int n;
        const char* name;
        const char* slot;
    };
    // Numbers are passed from 0 and shown from 1, so deck 1 reads "DECK 2". Kind 4 shows no number
    // at all, and -1 gives an empty entry name but still the slot label "CC".
    const Case cases[] = {
        {0, 1, "  DECK  2", "CC DECK 2"},
        {1, 2, "FC  3", "FC3"},
        {4, 0, "TP ", "TP"},
        {5, 0, "DRONE  1", "DR1"},
        {0, -1, "", "CC"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(craft_entry_name(c.kind, c.n), c.name) << c.kind << "," << c.n;
        EXPECT_STREQ(craft_slot_label(c.kind, c.n), c.slot) << c.kind << "," << c.n;
    }
}

TEST_F(CraftSystemsTest, SixFighterClassesListTheBaysOfSixFightersAndTheDecksPageByTen)
{
    test_support::command_first_asset_class(*kit_.record, carrier_with_fighters(6).c_str());
    // Deck 3 holds ids 24-55: the fighter bays 34-49 among them.
    std::vector<int> listed;
    for (int page = 0;; ++page) {
        const SystemListPage rows = system_list_page(0, 2, page);
        // Offsets count from the deck's first system, id 24, so offset 10 is id 34, the first
        // fighter bay.
        for (int row = 0; row < rows.count; ++row)
            listed.push_back(24 + rows.offsets[row]);
        if (!rows.more)
            break;
        // An ASSERT leaves the test at once, so a short page that still claims more rows cannot
        // keep this loop turning.
        ASSERT_EQ(rows.count, 10) << "a page that continues is full";
    }
    for (int id = 34; id <= 49; ++id) {
        const bool shown = std::find(listed.begin(), listed.end(), id) != listed.end();
        EXPECT_EQ(shown, id <= 39) << "fighter bay system " << id;
    }
    // The deck has 32 ids, 24 to 55. Six fighters leave bays 34 to 39 listed and hide the ten from
    // 40 to 49, so 22 remain, on pages of 10, 10 and 2.
    EXPECT_EQ(listed.size(), 32u - 10u);
    EXPECT_FALSE(system_list_page(0, 3, 0).more) << "the sub deck's nine systems fit one page";
}

TEST(CraftLocations, ASystemOrARadiationCodeIsPlacedOnItsDeckOrCraft)
{
    struct Case {
        int code;
        const char* place;
    };
    // The codes sit at the edges of their ranges: 80 and 81 are already two different craft, 736
    // and 737 are both OC 16, and 738 starts the codes of the decks, so 740 is deck 3.
    const Case cases[] = {{11, "DECK 1"}, {738, "DECK 1"}, {740, "DECK 3"}, {64, "SUB DECK"}, {80, "FC 1"},
        {81, "FC 2"}, {321, "SC 1"}, {513, "OC 1"}, {736, "OC 16"}, {737, "OC 16"}};
    for (const Case& c : cases)
        EXPECT_STREQ(location_name(c.code), c.place) << c.code;
}

TEST(SystemColours, UnscheduledAndSuspendedBeigeUnderRepairCyanElseByHealth)
{
    struct Case {
        int state;
        int health;
        uint32_t colour;
    };
    // State is looked at before health: state 5 is beige even at 100 and state 4 cyan even at 10.
    // For states 1 and 2 the health decides, with 14 still red and 15 already yellow.
    const Case cases[] = {{0, 50, 0xFFFFD2B9}, {5, 100, 0xFFFFD2B9}, {4, 10, 0xFF55FFFF},
        {1, 14, 0xFFFF0000}, {2, 15, 0xFFFFFF00}, {1, 90, 0xFF55FF55}};
    for (const Case& c : cases)
        EXPECT_EQ(system_colour(c.state, c.health), c.colour) << c.state << " at " << c.health;
}

TEST_F(CraftSystemsTest, AVehicleInAShuttleTakesTheShuttlesStateAndOnlyTheCapitalShipSeesDeployments)
{
    GAMER_CLASS& record = *kit_.record;
    // Vehicle 3 rides in shuttle 1. The two states differ on purpose, so a check that read the
    // vehicle's own record would answer ready instead of deployed.
    record.shuttles[1].vehicle = 3;
    record.shuttles[1].state = CRAFT_DEPLOYED;
    record.vehicles[3].state = CRAFT_READY;
    EXPECT_TRUE(craft_deployed(3, 3));
    EXPECT_FALSE(craft_operational(3, 3)) << "its shuttle is out";
    EXPECT_FALSE(system_selectable(3, 3));
    // craftType stays 2 for the rest of the test, so the destroyed, aboard and selectable answers
    // below are also those seen from a craft.
    record.craftType = 2;
    EXPECT_FALSE(craft_deployed(3, 3)) << "seen from a craft nothing is deployed";
    record.shuttles[1].state = CRAFT_DESTROYED;
    EXPECT_TRUE(craft_destroyed(3, 3));
    EXPECT_TRUE(craft_aboard(3, 3)) << "the vehicle's own record still has it aboard";
    record.fighters[0].state = CRAFT_EVACUATED;
    EXPECT_FALSE(craft_aboard(1, 0));
    EXPECT_TRUE(system_selectable(0, 3)) << "a deck can always be chosen";
}

}  // namespace
