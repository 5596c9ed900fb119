// The condition line of the ship-computer pages: the ship's condition in its colour with the game
// time, and above it when the base's repair crews finish, over the page put back beneath.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computers/screen_frame.h"
#include "core/frame_clock.h"
#include "core/game_clock_text.h"
#include "frontend/ui_event_loop.h"
#include "ship/crew_classes.h"
#include "ship/screens.h"
#include "support/crew_record_kit.h"
#include "tests/frontend/ui_fixture.h"

namespace {

constexpr int line_y = 700;
// Centre of the drawn text, not its left edge; centred_x() turns it into the x the recorder should
// report.
constexpr int line_x = 790;

class ConditionLineTest : public frontend_test::UiTest {
protected:
    // The page picture is a global, so the old one is kept in saved_ and put back by the
    // destructor. Texture 7 marks the page: restores() tells the blits that repair the background
    // from others by that number alone. The clock and condition set here are the defaults that the
    // tests' expected texts rely on.
    ConditionLineTest()
    {
        saved_ = screen_bitmap;
        screen_bitmap = {768, 1024, page_texture, 0};
        kit_.record->clock = game_minutes_from_date(4, 4, 3035, 21, 0);
        kit_.record->condition = 1;
    }
    ~ConditionLineTest() override { screen_bitmap = saved_; }

    // Where the text starts when centred on the line's x.
    int centred_x(const std::string& text) const
    {
        // The whole width is halved after the multiplication, so an odd pixel count is truncated
        // once. The 39 characters of the repair line, for example, start 39 * charWidth / 2 left
        // of 790.
        return line_x - static_cast<int>(text.size()) * gfx.charWidth / 2;
    }

    // The blits that put the page back.
    std::vector<frontend_test::Blit> restores() const { return gfx.blitsFrom(page_texture); }

    static constexpr int page_texture = 7;
    test_support::CrewRecordKit kit_;
    ui_bitmap saved_{};
};

TEST_F(ConditionLineTest, EachConditionShowsInItsColourAndAnyOtherValueDrawsNothing)
{
    struct Case {
        int16_t condition;
        const char* name;  // null: nothing drawn
        uint32_t colour;
    };
    // The values 0 and 5 lie just outside the valid range 1 to 4, and for them not even the
    // background may be put back. RED and EVACUATE share a colour, so only the word tells them
    // apart.
    const Case cases[] = {
        {1, "GREEN", 0xFF00AA00}, {2, "YELLOW", 0xFFFFFF00}, {3, "RED", 0xFFAA0000},
        {4, "EVACUATE", 0xFFAA0000}, {0, nullptr, 0}, {5, nullptr, 0},
    };
    for (const Case& c : cases) {
        // The fake graphics keep adding to their lists; without clearing, the counts below would
        // include the previous case.
        gfx.texts.clear();
        gfx.blits.clear();
        kit_.record->condition = c.condition;
        draw_condition_line(line_y, line_x);
        if (c.name == nullptr) {
            EXPECT_TRUE(gfx.texts.empty()) << c.condition;
            EXPECT_TRUE(gfx.blits.empty()) << c.condition;
            continue;
        }
        const std::string line = std::string("LOGISTIX_CONDITION ") + c.name + "  04/04/3035 21:00";
        // An ASSERT, because texts[0] is read next and must exist.
        ASSERT_EQ(gfx.texts.size(), 1u) << c.condition;
        EXPECT_EQ(gfx.texts[0].text, line);
        EXPECT_EQ(gfx.texts[0].x, centred_x(line));
        EXPECT_EQ(gfx.texts[0].y, line_y);
        EXPECT_EQ(gfx.texts[0].colour, c.colour) << c.name;
        const std::vector<frontend_test::Blit> back = restores();
        ASSERT_EQ(back.size(), 1u);
        // The restored area is 300 by 30 around the text's anchor: x 640 to 940 and y 685 to 715.
        EXPECT_EQ(back[0].x, line_x - 150);
        EXPECT_EQ(back[0].y, line_y - 15);
        EXPECT_EQ(back[0].width, 300);
        EXPECT_EQ(back[0].height, 30);
    }
}

TEST_F(ConditionLineTest, TheRepairLineShowsWhenTheBaseCrewsLastRepairEnds)
{
    constexpr int quick_system = 3;
    constexpr int slow_system = 5;
    kit_.record->systems[quick_system].work_left = 30;
    kit_.record->systems[slow_system].work_left = 120;
    // Both systems have work left, but the only engineer placed is off duty, so no finishing time
    // may appear.
    kit_.place<SYSTEM_ENGINEER_CLASS>(40, 40, ASSIGN_OFF_DUTY, -1);
    draw_condition_line(line_y, line_x);
    EXPECT_EQ(gfx.texts.size(), 1u) << "no base crew repairs: the condition line alone";

    gfx.texts.clear();
    // With both systems under repair the later end counts: 30 minutes would give 21:30 and 120
    // give 23:00. Adding the two would read 23:30, so the expected text also rules out a sum.
    kit_.place<SYSTEM_ENGINEER_CLASS>(37, 37, quick_system, -1);
    kit_.place<SYSTEM_ENGINEER_CLASS>(38, 38, slow_system, -1);
    draw_condition_line(line_y, line_x);
    const std::string repair = "LOGISTIX_REPAIRENDTIME 04/04/3035 23:00";
    const frontend_test::Text* const drawn = gfx.lastText(repair);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->x, centred_x(repair));
    EXPECT_EQ(drawn->y, line_y - 15);
    EXPECT_EQ(drawn->colour, 0xFF00AA00u);
}

// The loop's twelve-second tick redraws the line only where the page drew it: LOGISTIX, TRADCOM
// and TACTICAL, while the player is aboard the capital ship.
TEST_F(ConditionLineTest, TheTickRedrawsTheLineOnTheComputersThatShowItAboardTheShip)
{
    struct Case {
        const char* what;
        int screen;
        int32_t craft_type;
        bool drawn;
    };
    // Craft type 0 is the capital ship. The fighter, shuttle and vehicle rows fail on the craft
    // alone, and COMMLINK fails on the screen alone, so both conditions are tested separately.
    const Case cases[] = {
        {"LOGISTIX aboard the ship", screen_logistix, 0, true},
        {"TRADCOM aboard the ship", screen_tradcom, 0, true},
        {"TACTICAL aboard the ship", screen_tactical, 0, true},
        {"LOGISTIX in a fighter", screen_logistix, 1, false},
        {"TRADCOM in a shuttle", screen_tradcom, 2, false},
        {"LOGISTIX in a vehicle", screen_logistix, 3, false},
        {"COMMLINK aboard the ship", screen_comm_link, 0, false},
    };
    const int saved_screen = active_screen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        active_screen = c.screen;
        kit_.record->craftType = c.craft_type;
        gfx.texts.clear();
        const int ticks = window.gameTicks;
        // Zeroing the timer makes the tick due in this single pass. The tick count is checked
        // first, since a missing line proves nothing if the tick never ran.
        elapse_timer[0] = 0;
        ui_event_loop(ui_loop_single_pass);
        ASSERT_EQ(window.gameTicks, ticks + 1) << "the pass ran the game tick";
        EXPECT_EQ(gfx.lastText("LOGISTIX_CONDITION GREEN  04/04/3035 21:00") != nullptr, c.drawn);
    }
    // Put back by hand, as this fixture's destructor handles only screen_bitmap.
    active_screen = saved_screen;
}

}  // namespace
