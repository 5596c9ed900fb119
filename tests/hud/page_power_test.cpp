// The power page: which ten consumers each half shows, the level colours and the gauge of a
// consumer without a maximum.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/object_types.h"
#include "hud/mfd_pages.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "support/crew_record_kit.h"
#include "support/hud_recorder.h"
#include "support/object_kit.h"
#include "support/screen_size.h"

namespace {

using test_support::hud_op;

// Feeds the asset parser a ship class with a chosen POWER list, draws the power page and reads
// back the names, level colours and gauge shapes. The command craft in slot 0 carries the byte
// that selects the half of the list, and the page writes the corrected value back into it.
// ship_with has to run before draw, because the list comes from the class whose model name matches
// the record's. Power levels sit in the record's powerAllocation, by the position of the entry in
// that list.
constexpr int power_page_byte = 3;

class PowerPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO, 0)});
        objects.craft_slots();
        player_craft = &craft_slots[0];
        player_craft->flags = DYN_FLAG_LIVE;
        player_craft->objdef = &object_types[0];
        // The half shown is kept in this craft's control block, so the flag and the byte behind
        // half() belong to the same object.
        craft_control_of(player_craft)->is_command_craft = 1;
    }

    void TearDown() override
    {
        player_craft = nullptr;
        asset_manager.parse("");
    }

    // A ship whose POWER list holds the entries "name, maximum, minimum".
    void ship_with(const std::vector<std::string>& entries)
    {
        std::string text = "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n";
        // Each entry gets a POWER block of its own, and the blocks stand in the order of the
        // vector, which is the order the page is expected to list them in.
        for (const std::string& entry : entries)
            text += "    POWER\n    {\n        " + entry + ";\n    }\n";
        asset_manager.parse((text + "}\n").c_str());
        // The model name ties the record to the class just parsed; it must equal the one in the
        // ASSET line above.
        std::snprintf(kit.record->assetModel, sizeof kit.record->assetModel, "SHIP.3D");
    }

    // Seen as signed, the byte can hold -1, the value for a step back from the first half. The
    // reference reaches the stored byte itself, so a test can also read what the page left there.
    int8_t& half() { return reinterpret_cast<int8_t&>(craft_control_of(player_craft)->mode_bytes_a[power_page_byte]); }

    void draw()
    {
        recorder.clear();
        power_page_draw(442, 637, 346, 475);
    }

    // The names shown, in colour 7.
    std::vector<std::string> names() const
    {
        std::vector<std::string> shown;
        // The colour separates the consumers' names from the title, the half marker and the
        // levels, which are texts too.
        for (const test_support::hud_call& call : recorder.of(hud_op::text))
            if (call.colour == 7)
                shown.push_back(call.text);
        return shown;
    }

    // Whatever is not text counts as a shape. The number has no meaning alone and serves to
    // compare one gauge with another.
    size_t drawn_shapes() const { return recorder.calls.size() - recorder.of(hud_op::text).size(); }

    test_support::ScreenSizeScope screen{640, 480};
    test_support::ObjectKit objects;
    test_support::CrewRecordKit kit;
    test_support::HudRecorder recorder;
};

TEST_F(PowerPageTest, EachHalfShowsItsTenEntriesAndSteppingPastAnEndTurnsItOver)
{
    std::vector<std::string> entries;
    // Twelve entries fill the first half with ten and leave two for the second, so both a full and
    // a partly filled half are drawn.
    for (int i = 1; i <= 12; ++i)
        entries.push_back("entry " + std::to_string(i) + ", 10, 0");
    ship_with(entries);
    struct Case {
        int8_t stored;
        int8_t kept;
        const char* marker;
        std::vector<std::string> first_last;
        size_t rows;
    };
    const Case cases[] = {
        {0, 0, "(1)", {"entry 1", "entry 10"}, 10},
        {1, 1, "(2)", {"entry 11", "entry 12"}, 2},
        {2, 0, "(1)", {"entry 1", "entry 10"}, 10},
        {-1, 1, "(2)", {"entry 11", "entry 12"}, 2},
    };
    for (const Case& c : cases) {
        // A stored 2 is a step past the second half and comes back as 0; -1 is a step before the
        // first and comes back as 1.
        half() = c.stored;
        draw();
        EXPECT_EQ(half(), c.kept) << int{c.stored};
        EXPECT_NE(recorder.text(c.marker), nullptr) << int{c.stored};
        EXPECT_NE(recorder.text("HUD_POWER_SYSTEMS_STATUS"), nullptr);
        const std::vector<std::string> shown = names();
        // front() and back() need at least one name, so a wrong count must end the test here.
        ASSERT_EQ(shown.size(), c.rows) << int{c.stored};
        EXPECT_EQ((std::vector<std::string>{shown.front(), shown.back()}), c.first_last) << int{c.stored};
    }
}

TEST_F(PowerPageTest, LevelsShowInTheirColoursAndAnEntryWithoutMaximumDrawsAFullGauge)
{
    ship_with({"weapons, 20, 0", "engine, 20, 0"});
    // Index 0 is the weapons entry and index 1 the engine, as listed above: one is empty, the
    // other at its maximum of 20.
    kit.record->powerAllocation[0] = 0;
    kit.record->powerAllocation[1] = 20;
    draw();
    ASSERT_NE(recorder.text("0"), nullptr);
    EXPECT_EQ(recorder.text("0")->colour, 4u);
    ASSERT_NE(recorder.text("20"), nullptr);
    EXPECT_EQ(recorder.text("20")->colour, 99u);

    // The shapes of one gauge: full at 20 of 20, empty at 0 of 20, and full at 0 of 0.
    const auto shapes_of = [this](const char* entry, int level) {
        // With one entry in the list the page differs between calls only in that entry's name,
        // limits and gauge, so a change in the shape count comes from the gauge.
        ship_with({entry});
        kit.record->powerAllocation[0] = static_cast<int16_t>(level);
        draw();
        return drawn_shapes();
    };
    const size_t full = shapes_of("engine, 20, 0", 20);
    EXPECT_LT(shapes_of("engine, 20, 0", 0), full);
    // A level of 0 draws fewer shapes when the maximum is 20, but here 0 is also the maximum, and
    // the gauge must count as full.
    EXPECT_EQ(shapes_of("beacon, 0, 0", 0), full);
}

}  // namespace
