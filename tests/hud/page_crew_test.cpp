// The crew page: paging over the persons aboard a shuttle, the command craft's officer and pilot
// pages, and the whereabouts as the ship's communications fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/object_types.h"
#include "core/random.h"
#include "hud/mfd_pages.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "support/crew_record_kit.h"
#include "support/hud_recorder.h"
#include "support/object_kit.h"
#include "support/screen_size.h"

namespace {

using test_support::hud_op;

constexpr int crew_page_byte = 4;
constexpr int crew_test_shuttle_slot = 17;

class CrewPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO, 0)});
        objects.craft_slots();
        for (ship_system& system : kit.record->systems)
            system.health = 100;
        game_srand(7);
    }

    void TearDown() override
    {
        player_craft = nullptr;
        asset_manager.parse("");
    }

    void fly(int slot)
    {
        player_craft = &craft_slots[slot];
        player_craft->flags = DYN_FLAG_LIVE;
        player_craft->objdef = &object_types[0];
        craft_control& control = *craft_control_of(player_craft);
        control.is_command_craft = slot == 0;
        control.is_shuttle = slot == crew_test_shuttle_slot;
        control.show_portraits = 0;
    }

    int8_t& page() { return reinterpret_cast<int8_t&>(craft_control_of(player_craft)->mode_bytes_a[crew_page_byte]); }
    int8_t& cursor() { return reinterpret_cast<int8_t&>(craft_control_of(player_craft)->mode_bytes_b[crew_page_byte]); }

    // n persons in the first shuttle's cabin, crew slots 20 on.
    void board_shuttle(int n)
    {
        for (int i = 0; i < n; ++i)
            kit.place<TACTICAL_OFFICER_CLASS>(20 + i, static_cast<int16_t>(20 + i), ASSIGN_SC, room_first_shuttle);
    }

    void draw()
    {
        recorder.clear();
        crew_page_draw(442, 637, 346, 475);
    }

    // The (page, cursor) after drawing with a stored pair.
    std::vector<int> paged(int stored_page, int stored_cursor)
    {
        page() = static_cast<int8_t>(stored_page);
        cursor() = static_cast<int8_t>(stored_cursor);
        draw();
        return {page(), cursor()};
    }

    test_support::ScreenSizeScope screen{640, 480};
    test_support::ObjectKit objects;
    test_support::CrewRecordKit kit;
    test_support::HudRecorder recorder;
};

TEST_F(CrewPageTest, TenPersonsAboardAShuttleFillTwoPagesAndTheCursorRunsRound)
{
    fly(crew_test_shuttle_slot);
    board_shuttle(10);
    struct Case {
        int page;
        int cursor;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {0, 4, {0, 4}},
        {0, 9, {1, 0}},   // down from the last row of page 0
        {1, 1, {0, 0}},   // down from the last entry of page 1
        {1, -1, {0, 8}},  // up from the first row of page 1
        {0, -1, {1, 0}},  // up from the first row goes to the last entry
        {-1, 0, {1, 0}},  // a page not yet placed
        {5, 3, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paged(c.page, c.cursor), c.kept) << c.page << "," << c.cursor;

    paged(0, 0);
    EXPECT_EQ(recorder.of(hud_op::text).size(), 9u);
    paged(1, 0);
    EXPECT_EQ(recorder.of(hud_op::text).size(), 1u);
}

TEST_F(CrewPageTest, AnEmptyCabinShowsNoRowsAndNoPortrait)
{
    fly(crew_test_shuttle_slot);
    craft_control_of(player_craft)->show_portraits = 1;
    EXPECT_EQ(paged(-1, 0), (std::vector<int>{0, -1}));
    // Under the sanitizer a portrait of the entry at -1 would read before the list.
    EXPECT_TRUE(recorder.of(hud_op::text).empty());
}

TEST_F(CrewPageTest, TheCommandCraftsPilotPageNeedsACrewList)
{
    fly(0);
    asset_manager.parse("CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n}\n");
    std::snprintf(kit.record->assetModel, sizeof kit.record->assetModel, "SHIP.3D");
    EXPECT_EQ(paged(0, -1), (std::vector<int>{0, 8}));
    EXPECT_EQ(paged(0, 9), (std::vector<int>{0, 0}));
    EXPECT_EQ(paged(-1, 0), (std::vector<int>{0, 8}));

    asset_manager.parse("CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                        "    CREW { Pilot, 2, 0, Lace, Rogue }\n}\n");
    EXPECT_EQ(paged(0, -1), (std::vector<int>{1, 7}));
    EXPECT_EQ(paged(0, 9), (std::vector<int>{1, 0}));
    EXPECT_EQ(paged(1, 8), (std::vector<int>{0, 0}));
    EXPECT_EQ(paged(1, -1), (std::vector<int>{0, 8}));
    EXPECT_EQ(paged(-1, 0), (std::vector<int>{1, 7}));
}

TEST_F(CrewPageTest, WhereaboutsAreClearAtFullReceptionAndGarbledAtHalf)
{
    fly(0);
    for (const int slot : {0, 1, 2, 3, 4, 5, 6, 7, 8})
        kit.place<TACTICAL_OFFICER_CLASS>(slot, static_cast<int16_t>(slot), ASSIGN_ON_STATION, -1);
    const auto on_station_rows = [this]() {
        int rows = 0;
        for (const test_support::hud_call& call : recorder.of(hud_op::text))
            rows += call.text == "HUD_ON_STATION";
        return rows;
    };
    for (int frame = 0; frame < 20; ++frame) {
        draw();
        EXPECT_EQ(on_station_rows(), 9);
    }

    kit.record->systems[12].health = 50;
    int moved = 0;
    int shown = 0;
    for (int frame = 0; frame < 200; ++frame) {
        draw();
        shown += static_cast<int>(recorder.of(hud_op::text).size()) / 2;
        moved += static_cast<int>(recorder.of(hud_op::text).size()) / 2 - on_station_rows();
    }
    EXPECT_EQ(shown, 200 * 9);  // 50 % is above the 10-24 % at which rows drop out
    EXPECT_GT(moved, shown / 10);
    EXPECT_LT(moved, shown / 2);
}

// The whereabouts column starts 85 pixels in; a post's name wider than that (the chief engineer's
// here, at six pixels a character) pushes its whereabouts to after the name and a blank.
TEST_F(CrewPageTest, WhereaboutsStandClearOfLongPostNames)
{
    fly(0);
    for (const int slot : {0, 1, 2, 3, 4, 5, 6, 7, 8})
        kit.place<TACTICAL_OFFICER_CLASS>(slot, static_cast<int16_t>(slot), ASSIGN_ON_STATION, -1);
    draw();
    const std::vector<test_support::hud_call> texts = recorder.of(hud_op::text);
    ASSERT_EQ(texts.size(), 18u);
    for (size_t row = 0; row < texts.size(); row += 2) {
        const test_support::hud_call& post = texts[row];
        const test_support::hud_call& where = texts[row + 1];
        SCOPED_TRACE(post.text);
        ASSERT_EQ(where.text, "HUD_ON_STATION");
        const int name_end = post.at[0] + static_cast<int>(post.text.size() + 1) * test_support::HudRecorder::text_pixels;
        EXPECT_EQ(where.at[0], std::max(post.at[0] + 85, name_end));
    }
}

TEST_F(CrewPageTest, StationsTellWhereTheirOfficersAre)
{
    fly(0);
    struct Case {
        int16_t assignment;
        const char* shown;
        uint32_t colour;
    };
    const Case cases[] = {
        {ASSIGN_ON_STATION, "HUD_ON_STATION", 95}, {745, "FC1", 95}, {776, "FC16", 95}, {850, "SC9", 95},
        {883, "OC1", 95}, {780, "HUD_ESCAPE_POD", 95}, {860, "HUD_MEDIBAY", 9}, {0x7FFF, "HUD_QUARTERS", 2},
        {900, "HUD_IN_TRANSIT", 2},
    };
    for (const Case& c : cases) {
        kit.place<TACTICAL_OFFICER_CLASS>(0, 0, c.assignment, -1);
        draw();
        const test_support::hud_call* const row = recorder.text(c.shown);
        ASSERT_NE(row, nullptr) << c.assignment;
        EXPECT_EQ(row->colour, c.colour) << c.assignment;
    }
    // A station nobody holds.
    const test_support::hud_call* const absent = recorder.text("ABSENT");
    ASSERT_NE(absent, nullptr);
    EXPECT_EQ(absent->colour, 8u);
}

}  // namespace
