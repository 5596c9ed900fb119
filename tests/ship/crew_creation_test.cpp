// A new crew from the asset class's lists: officers and pilots by their codes, groups real up to
// their limits, marines by type, and vacant posts of the empty classes.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/asset_manager.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"

namespace {

// Each test works on a new record whose model name, SHIP.3D, is the one on the ASSET line that
// asset_with_crew writes. A test parses its class first and calls createCrew afterwards, since the
// crew is built from the parsed lists.
class CrewCreationTest : public testing::Test {
protected:
    void SetUp() override
    {
        record_ = std::make_unique<GAMER_CLASS>();
        std::snprintf(record_->assetModel, sizeof record_->assetModel, "SHIP.3D");
    }

    void TearDown() override { asset_manager.parse(""); }

    // A class with the crew lines given.
    static void asset_with_crew(const std::string& crew)
    {
        const std::string text = "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n" + crew + "}\n";
        asset_manager.parse(text.c_str());
    }

    template <class Person>
    bool is(int position) const
    {
        // The cast gives null for an empty pointer too, so a position without a person fails the
        // check instead of crashing it.
        return dynamic_cast<const Person*>(record_->crew[static_cast<size_t>(position)].get()) != nullptr;
    }

    std::unique_ptr<GAMER_CLASS> record_;
};

TEST_F(CrewCreationTest, ListsAndLimitsDecideWhoIsReal)
{
    // CE is listed twice and still fills only position 1. The numbers differ on purpose: Syseng 6,
    // 2 gives two real engineers, while Medic 2, 3 gives three, so it is the second number that
    // decides.
    asset_with_crew("    CREW\n    {\n        Officer, 3, 3,\n        CE, TO, CE;\n    }\n"
                    "    CREW { Pilot, 2, 2, Nightwing, Starfire }\n"
                    "    CREW { Syseng, 6, 2 }\n    CREW { Flteng, 4, 1 }\n    CREW { Medic, 2, 3 }\n"
                    "    CREW { Guest, 5, 1 }\n    CREW { Prisoner, 5, 2 }\n");
    record_->createCrew();
    EXPECT_TRUE(is<ALTER_EGO_CLASS>(0));
    EXPECT_TRUE(is<CHIEF_ENGINEER_CLASS>(1));
    EXPECT_TRUE(is<TACTICAL_OFFICER_CLASS>(8));
    EXPECT_TRUE(is<EMPTY_OFFICER_CLASS>(2)) << "a code the list lacks leaves its post vacant";
    // Pilots sit at the place of their code and not in list order: the two listed land on 10 and
    // 16, and 9 stays vacant.
    EXPECT_TRUE(is<NIGHTWING_CLASS>(10));
    EXPECT_TRUE(is<STARFIRE_CLASS>(16));
    EXPECT_TRUE(is<EMPTY_PILOT_CLASS>(9));

    struct Group {
        const char* name;
        int first;
        int size;
        int real;
    };
    const Group groups[] = {{"system engineers", 17, 20, 2}, {"flight engineers", 47, 20, 1}, {"medics", 67, 20, 3},
                            {"guests", 127, 40, 1}, {"prisoners", 167, 40, 2}};
    for (const Group& g : groups) {
        for (int i = 0; i < g.size; ++i) {
            const PERSON_CLASS& person = *record_->crew[static_cast<size_t>(g.first + i)];
            EXPECT_EQ(person.isReal(), i < g.real) << g.name << " " << i;
        }
    }
    for (int position = 37; position < 47; ++position)
        EXPECT_TRUE(is<SYSTEM_ENGINEER_CLASS>(position)) << "the hidden engineers are always real";
    for (int position = 207; position < 247; ++position)
        EXPECT_TRUE(is<INTRUDER_CLASS>(position));
}

TEST_F(CrewCreationTest, MarinesComeByTypeAndNeverPastTheirPlaces)
{
    // The seven numbers are counts by marine type. Thirty of type 1 take 87-116, five of type 3
    // take 117-121, and type 7 gets only the last five places, 122-126, of its twenty.
    asset_with_crew("    CREW\n    {\n        Marine, 50, 50,\n        30, 0, 5, 0, 0, 0, 20;\n    }\n");
    record_->createCrew();
    EXPECT_TRUE(is<MARINE1_CLASS>(87));
    EXPECT_TRUE(is<MARINE1_CLASS>(116));
    EXPECT_TRUE(is<MARINE3_CLASS>(117));
    EXPECT_TRUE(is<MARINE7_CLASS>(122));
    EXPECT_TRUE(is<MARINE7_CLASS>(126)) << "more marines than places fill the 40 places";

    asset_with_crew("    CREW\n    {\n        Marine, 0, 0,\n        3, 0, 0, 0, 0, 0, 0;\n    }\n");
    // The second call on the same record replaces the marine who stood at 87 before.
    record_->createCrew();
    EXPECT_TRUE(is<EMPTY_MARINE_CLASS>(87)) << "a limit of 0 makes no marines";
}

}  // namespace
