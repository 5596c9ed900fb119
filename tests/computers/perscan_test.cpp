// The personnel roster on the recording renderer: sections and their headers, the rows of the
// living, the dead and the vacant, assignments fitted to the screen width, the flow into a second
// column, and the mouse that resizes, scrolls, hovers and closes.
#include "computers/perscan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstdio>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/palette.h"
#include "core/text_table.h"
#include "draw/fake_gfx.h"
#include "frontend/ui_host.h"
#include "ship/crew_classes.h"
#include "support/crew_record_kit.h"
#include "support/temp_dir.h"

namespace {

// Checks the personnel roster by drawing it and reading back the recorded texts, with some checks
// on perscan_categories, the screen's own layout state. The fixture fills a crew record, and a
// test alters it, opens the screen and looks at a single frame. This pointer state is what the
// screen sees as its mouse: SetUp installs a hook that returns it, and frame_with_pointer changes
// it and draws. Presses, drags and releases are therefore sequences of frames, and their order
// matters.
UiWindowState perscan_test_pointer{};

// Scales each colour component by 4 and packs it under full alpha, so a component of 63 comes out
// as 252, not 255. Expected colours must go through the same scaling to equal the recorded ones.
uint32_t palette_argb(int index)
{
    const palette_entry& e = base_palette[static_cast<size_t>(index)];
    return 0xFF000000u | static_cast<uint32_t>(e.red * 4) << 16 | static_cast<uint32_t>(e.green * 4) << 8 |
           static_cast<uint32_t>(e.blue * 4);
}

UiWindowState perscan_test_window()
{
    return perscan_test_pointer;
}

// Holds a ship with the player, eight officers, two pilots and four marines. The tests depend on
// these counts and on the places in the crew array, so a change in SetUp shifts many expectations.
class PerscanTest : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        // The same model name stands in the ASSET line of asset_crew, which ties this record to
        // the class parsed there.
        std::snprintf(kit_.record->assetModel, sizeof kit_.record->assetModel, "SHIP.3D");
        asset_crew("    CREW { Officer, 8, 8 }\n    CREW { Pilot, 2, 2 }\n    CREW { Marine, 4, 4 }\n");
        // The ship's own interior in place of the kit's numbered rooms.
        kit_.record->rooms.clear();
        kit_.record->buildRooms();
        // Gives long texts to just two assignments, for the fitting test. PAPI_MARINE has no
        // entry, which is why the hover test expects the bare key in "PAPI_MARINE #3".
        const auto table = dir_.write("perscan.lng", "PAPI_SEARCHING DECK 1 FORE CORRIDOR\n"
                                                     "PAPI_DETENTION detention hold\n");
        ASSERT_EQ(text_table_load_file(table.c_str()), 0);
        saved_window_ = ui_host.window_state;
        ui_host.window_state = perscan_test_window;
        // The pointer starts off the screen with no button down, so the first frame neither hovers
        // nor presses.
        perscan_test_pointer = {-1, -1, 0, 0, 0, true};
        perscan_setup();
        officers();
        kit_.place<SCORPION_CLASS>(9, 9, ASSIGN_OFF_DUTY, 32);
        kit_.place<NIGHTWING_CLASS>(10, 10, ASSIGN_OFF_DUTY, 32);
        // The first number is the place in record->crew, the second the one the roster reports as
        // hovered: the third marine is crew[89] and is hovered as 79.
        for (int i = 0; i < 4; ++i)
            kit_.place<MARINE1_CLASS>(87 + i, static_cast<int16_t>(77 + i), ASSIGN_OFF_DUTY, 10);
    }

    // The window hook, the open flag, the asset classes and the text table are globals that
    // outlive the fixture, so they are put back or emptied here.
    void TearDown() override
    {
        ui_host.window_state = saved_window_;
        perscan_open = 0;
        asset_manager.parse("");
        text_table_free();
        DrawTest::TearDown();
    }

    // The player and the eight officers, all on the bridge.
    void officers()
    {
        // Places 0 to 8 appear on the roster as CMDR, CE, FO, CMO, NO, CO, MO, RE and TO. Tests
        // kill officers by place, so crew[1] is the CE and crew[2] the FO.
        kit_.place<ALTER_EGO_CLASS>(0, 0, ASSIGN_ON_STATION, 3);
        kit_.place<CHIEF_ENGINEER_CLASS>(1, 1, ASSIGN_ON_STATION, 3);
        kit_.place<FLIGHT_OFFICER_CLASS>(2, 2, ASSIGN_ON_STATION, 3);
        kit_.place<COMMS_OFFICER_CLASS>(3, 3, ASSIGN_ON_STATION, 3);
        kit_.place<NAVIGATIONS_OFFICER_CLASS>(4, 4, ASSIGN_ON_STATION, 3);
        kit_.place<COMBAT_OFFICER_CLASS>(5, 5, ASSIGN_ON_STATION, 3);
        kit_.place<MEDICAL_OFFICER_CLASS>(6, 6, ASSIGN_ON_STATION, 3);
        kit_.place<RESEARCH_ENGINEER_CLASS>(7, 7, ASSIGN_ON_STATION, 3);
        kit_.place<TACTICAL_OFFICER_CLASS>(8, 8, ASSIGN_ON_STATION, 3);
    }

    // The ship's class with the crew lines given.
    static void asset_crew(const std::string& crew)
    {
        asset_manager.parse(("CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n" + crew + "}\n").c_str());
    }

    // Marines in all 40 places.
    void forty_marines()
    {
        asset_crew("    CREW { Officer, 8, 8 }\n    CREW { Pilot, 2, 2 }\n    CREW { Marine, 40, 40 }\n");
        // SetUp has already placed marines 0 to 3, so this adds 36 more in crew[91] to crew[126],
        // just below the guests' first place at 127.
        for (int i = 4; i < 40; ++i)
            kit_.place<MARINE1_CLASS>(87 + i, static_cast<int16_t>(77 + i), ASSIGN_OFF_DUTY, 10);
    }

    // Tests call this before open(), so that perscan_init and the first frame both see the new
    // size.
    void screen(int width, int height)
    {
        screen_width = width;
        screen_height = height;
    }

    // Opens the screen and draws its first frame.
    void open()
    {
        perscan_init();
        perscan_open = 1;
        frame();
    }

    // Clears the recorded texts first, so that a check sees one frame and not leftovers of an
    // earlier one.
    void frame()
    {
        gfx.texts.clear();
        perscan_draw();
    }

    // The pointer keeps its place and buttons afterwards, so a later open() draws its first frame
    // with them too.
    void frame_with_pointer(int x, int y, int buttons)
    {
        perscan_test_pointer.mouse_x = x;
        perscan_test_pointer.mouse_y = y;
        perscan_test_pointer.mouse_buttons = buttons;
        frame();
    }

    // The calls that drew the text itself, without the shadows of palette texts.
    std::vector<draw_test::TextCall> drawn(const std::string& text) const
    {
        std::vector<draw_test::TextCall> calls;
        // Matches the whole string, trailing spaces included. Text in opaque black counts as
        // shadow, so each label is counted once although its shadow is recorded as well.
        std::copy_if(gfx.texts.begin(), gfx.texts.end(), std::back_inserter(calls),
            [&](const draw_test::TextCall& call) { return call.text == text && call.colour != shadow; });
        return calls;
    }

    bool shown(const std::string& text) const { return !drawn(text).empty(); }

    // The officer labels drawn this frame, top to bottom.
    std::vector<std::string> officer_labels() const
    {
        static const std::vector<std::string> posts{"CMDR", "CE", "FO", "CMO", "NO", "CO", "MO", "RE", "TO"};
        std::vector<std::string> labels;
        // Relies on the order of the draw calls, not on their y, so the result is the list order
        // as the screen drew it.
        for (const draw_test::TextCall& call : gfx.texts) {
            if (call.colour != shadow && std::find(posts.begin(), posts.end(), call.text) != posts.end())
                labels.push_back(call.text);
        }
        return labels;
    }

    static constexpr uint32_t shadow = 0xFF000000;

    test_support::CrewRecordKit kit_;
    test_support::TempDir dir_;
    UiWindowState (*saved_window_)() = nullptr;
};

TEST_F(PerscanTest, AssignmentsAreFittedToTheScreenWidth)
{
    kit_.record->crew[87]->assignment = ASSIGN_SEARCHING;
    kit_.record->crew[88]->assignment = ASSIGN_DETENTION;
    struct width_case {
        int width;
        int height;
        const char* corridor;
    };
    // The same corridor text is whole at 1024, abbreviated to CRDR at 800, and cut to 12
    // characters at 640, where the trailing space stays and has to match.
    const width_case cases[] = {
        {1024, 768, "DECK 1 FORE CORRIDOR"},
        {800, 600, "DECK 1 FORE CRDR"},
        {640, 480, "DECK 1 FORE "},
    };
    for (const width_case& c : cases) {
        SCOPED_TRACE(c.width);
        screen(c.width, c.height);
        open();
        EXPECT_TRUE(shown(c.corridor));
        EXPECT_TRUE(shown("DETENTION")) << "a listed long text is shortened at any width";
        EXPECT_FALSE(shown("detention hold"));
    }
}

TEST_F(PerscanTest, VisitorSectionsCountTheListedVisitors)
{
    open();
    EXPECT_FALSE(shown("GUESTS (0)"));
    EXPECT_TRUE(drawn("GUESTS").empty());

    const char* const names[] = {"AMBASSADOR", "DOCTOR", "TRADER", "PILGRIM"};
    for (int i = 0; i < 4; ++i) {
        GUEST_CLASS& guest = kit_.place<GUEST_CLASS>(127 + i, static_cast<int16_t>(117 + i), ASSIGN_OFF_DUTY, 12);
        std::snprintf(guest.name, sizeof guest.name, "%s", names[i]);
    }
    // A fifth guest record flagged as empty must not be counted, so the header still reads 4.
    kit_.place<GUEST_CLASS>(131, 121, ASSIGN_OFF_DUTY, -1).flags = PERSON_EMPTY;
    open();
    EXPECT_TRUE(shown("GUESTS (4)"));
    for (const char* name : names)
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_TRUE(shown("END OF LOG")) << "the list is always closed";
}

TEST_F(PerscanTest, TheDeadKeepAGreyRowOnlyAmongTheCrewGroups)
{
    // One death in each kind of section: crew[88] is the second marine, who keeps a row, and
    // crew[2] is the FO, who loses his.
    kit_.record->crew[88]->die();
    kit_.record->crew[2]->die();
    open();

    const auto dead = drawn("DEAD");
    ASSERT_EQ(dead.size(), 2u) << "room and assignment of the dead marine";
    EXPECT_EQ(dead[0].y, dead[1].y);
    EXPECT_EQ(dead[0].colour, 0xFF808080u);
    EXPECT_EQ(dead[1].colour, 0xFF808080u);
    const auto dashes = drawn("-----");
    // The dead marine's remaining four columns hold dashes, on the same line and in the same grey
    // as the two DEAD entries.
    ASSERT_EQ(dashes.size(), 4u);
    for (const draw_test::TextCall& call : dashes) {
        EXPECT_EQ(call.y, dead[0].y);
        EXPECT_EQ(call.colour, 0xFF808080u);
    }
    // The header still counts the dead marine.
    EXPECT_TRUE(shown("MARINES (4)"));
    EXPECT_EQ(officer_labels(), (std::vector<std::string>{"CMDR", "CE", "CMO", "NO", "CO", "MO", "RE", "TO"}))
        << "a dead officer has no row";
}

TEST_F(PerscanTest, ALongListGoesOnInTheNextColumnUncentred)
{
    forty_marines();
    screen(640, 480);
    open();

    ASSERT_TRUE(shown("MARINES (MORE)"));
    const auto first = drawn("OFFICERS (9)");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].x, 4 + 4) << "the list starts at the top left";
    // The second column starts half a 640 pixel screen further right, with the same margin and
    // inset of 4 as the first.
    EXPECT_EQ(drawn("MARINES (MORE)")[0].x, 4 + 320 + 4);
    EXPECT_TRUE(shown("40")) << "the last marine is drawn";

    screen(1024, 768);
    asset_crew("    CREW { Officer, 8, 8 }\n");
    open();
    const auto centred = drawn("OFFICERS (9)");
    ASSERT_EQ(centred.size(), 1u);
    // One column of half the width, 512 of 1024, leaves 256 on either side; the text sits 6
    // further in.
    EXPECT_EQ(centred[0].x, 256 + 6) << "a short list is centred";
}

TEST_F(PerscanTest, ASectionOverMoreThanTwoColumnsKeepsTwoBoxes)
{
    forty_marines();
    screen(400, 160);
    open();

    // Two continued headers mean the marines reach at least a third column, which is the case that
    // could run past the two stored boxes.
    ASSERT_GE(drawn("MARINES (MORE)").size(), 2u);
    const perscan_category& marines = perscan_categories[perscan_marines];
    EXPECT_EQ(marines.boxCount, 2);
    EXPECT_EQ(marines.visibleRows, 40) << "a third column's box is framed, not stored past the two";
    EXPECT_EQ(marines.scroll, 0);
}

TEST_F(PerscanTest, DraggingAHeaderResizesTheSectionAboveAndABoxScrollsIt)
{
    open();
    ASSERT_EQ(officer_labels().size(), 9u);
    // Copied before the drag, because the header moves with the section above it while x and y
    // must stay fixed.
    const perscan_rect pilots = perscan_categories[perscan_pilots].header;
    const int x = pilots.left + 20;
    const int y = pilots.top + 4;
    frame_with_pointer(x, y, 1);
    // Rows are 9 pixels high, so 27 pixels up hides three of the nine officers.
    frame_with_pointer(x, y - 27, 1);
    EXPECT_EQ(officer_labels(), (std::vector<std::string>{"CMDR", "CE", "FO", "CMO", "NO", "CO"}));
    frame_with_pointer(x, y, 1);
    EXPECT_EQ(officer_labels().size(), 9u) << "three rows down shows the hidden three again";
    // 90 pixels would be ten more rows, but the section stops at its nine officers.
    frame_with_pointer(x, y + 90, 1);
    EXPECT_EQ(perscan_categories[perscan_officers].visibleRows, 9) << "never more than the officers' count";
    // Frames without a button end the drag. With nine rows visible again the header is back at y,
    // where the next press takes hold of it.
    frame_with_pointer(x, y - 27, 0);
    frame_with_pointer(x, y - 27, 0);

    frame_with_pointer(x, y, 1);
    frame_with_pointer(x, y - 27, 1);
    frame_with_pointer(x, y - 27, 0);
    frame_with_pointer(x, y - 27, 0);
    // Read after the section has shrunk to six rows, since a full list would leave nothing to
    // scroll.
    const perscan_rect box = perscan_categories[perscan_officers].boxes[0];
    frame_with_pointer(box.left + 20, box.top + 30, 1);
    // 18 pixels up scrolls two rows, so CMDR and CE leave at the top and MO and RE come in below.
    frame_with_pointer(box.left + 20, box.top + 30 - 18, 1);
    EXPECT_EQ(officer_labels(), (std::vector<std::string>{"FO", "CMO", "NO", "CO", "MO", "RE"}));
    frame_with_pointer(box.left + 20, box.top - 100, 1);
    // Nine officers less six visible rows leaves 3 as the largest scroll.
    EXPECT_EQ(perscan_categories[perscan_officers].scroll, 3) << "no further than the last rows";
}

TEST_F(PerscanTest, HoveringNamesTheRowUnderThePointer)
{
    kit_.record->crew[1]->die();
    open();
    const perscan_rect marines = perscan_categories[perscan_marines].boxes[0];
    // Two rows of 9 pixels down and 4 into the next lands on the third marine.
    frame_with_pointer(marines.left + 20, marines.top + 9 * 2 + 4, 0);
    EXPECT_EQ(perscan_categories[perscan_marines].hovered, 79);
    EXPECT_TRUE(shown("PAPI_MARINE #3"));
    EXPECT_TRUE(shown("2")) << "the others keep their numbers";
    EXPECT_FALSE(shown("PAPI_MARINE #2"));

    const perscan_rect officers = perscan_categories[perscan_officers].boxes[0];
    frame_with_pointer(officers.left + 20, officers.top + 9 + 4, 0);
    EXPECT_EQ(perscan_categories[perscan_officers].hovered, 2) << "the second listed officer, past the dead one";
    // Moving to another section clears the hover in the one the pointer left.
    EXPECT_EQ(perscan_categories[perscan_marines].hovered, 0);
    EXPECT_EQ(drawn("FO")[0].colour, palette_argb(15)) << "the hovered officer's post stays bright";
    EXPECT_EQ(drawn("CMO")[0].colour, palette_argb(7));
}

TEST_F(PerscanTest, ExitPressedAndReleasedAnywhereCloses)
{
    open();
    frame_with_pointer(30, 767, 1);
    EXPECT_EQ(perscan_open, 1);
    // The pointer leaves the exit box with the button still down; the press has already settled
    // that the release will close.
    frame_with_pointer(500, 300, 1);
    EXPECT_EQ(perscan_open, 1) << "closing waits for the release";
    frame_with_pointer(500, 300, 0);
    EXPECT_EQ(perscan_open, 0);

    open();
    frame_with_pointer(500, 300, 1);
    // The reverse case: the button went down outside, so letting go over the exit box must leave
    // the screen open.
    frame_with_pointer(30, 767, 0);
    frame_with_pointer(30, 767, 0);
    EXPECT_EQ(perscan_open, 1) << "a press elsewhere released on the exit box";
}

}  // namespace
