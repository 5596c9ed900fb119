/*
 * Runs the interface's event loop, text entries, screen menu and dropdown against a scripted
 * window and a recording renderer. A typical test adds hot spots, sets the mouse or typed keys,
 * runs the loop for one pass or until a callback ends it, and then reads the returned command, the
 * entry buffers and the focus. The scripted clock moves only on pumps and sleeps, so timing can be
 * counted exactly in presented frames. Focus, renderer, player record and active screen are
 * globals, so a test that changes one outside its fixture puts it back before it ends.
 */
#include <cstring>
#include <memory>
#include <vector>

#include "computers/page_frame.h"
#include "computers/screen_frame.h"
#include "frontend/ui_dropdown.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_input.h"
#include "frontend/ui_text_entry.h"
#include "ship/gamer.h"
#include "ship/screens.h"
#include "support/allocation_watch.h"
#include "ui_fixture.h"

namespace frontend_test {
namespace {

using LoopTest = UiTest;

// Presentations counted at each firing of the held button.
std::vector<int> fired_at_pass;
// A hot-spot callback receives nothing but its spot, so count_fire reaches the window through this
// pointer. It has to be set before the loop runs.
const ScriptedWindow* held_window = nullptr;
// Reaches fifteen firings past the 55th, so the run covers each step of the gap table and the
// stretch where every pass fires.
constexpr int repetitions_watched = 70;

// Notes how many frames had been presented at this firing. The 70th firing returns 1, which ends
// the otherwise endless ui_event_loop(0); the earlier ones return 0 and let it go on.
int count_fire(const ui_hotspot*)
{
    fired_at_pass.push_back(held_window->presents);
    return static_cast<int>(fired_at_pass.size()) == repetitions_watched ? 1 : 0;
}

// The expected wait in ticks once the button has fired count times. After 4 firings it is 6 ticks,
// after 5 it is 5, and from 40 on it stays at 1. The test turns ticks into passes by multiplying
// by four.
int repeat_gap_ticks(int count)
{
    if (count < 5)
        return 6;
    if (count < 10)
        return 5;
    if (count < 20)
        return 4;
    if (count < 30)
        return 3;
    if (count < 40)
        return 2;
    return 1;
}

TEST_F(LoopTest, HeldButtonRepeatsFasterUntilEveryPassFromThe55th)
{
    // Four passes to a tick, so that a deadline of "now" (one tick) differs from every pass.
    window.pumpMs = 0;
    // With the pump adding nothing, this fixed sleep alone moves the clock, so four passes make 32
    // ms whatever sleep the loop asks for.
    window.sleepMs = 8;
    // The list outlives a test, so firings from an earlier run in the same process would shift
    // every index.
    fired_at_pass.clear();
    held_window = &window;
    ui_hotspot* const arrow = ui_hotspot_add(0, 0, 20, 20, 1, 9, count_fire);
    arrow->flags |= UI_HOTSPOT_RETURN;
    window.hold(10, 10, 1);

    EXPECT_EQ(ui_event_loop(0), 1) << "a callback that returns 0 keeps the loop running";
    ASSERT_EQ(static_cast<int>(fired_at_pass.size()), repetitions_watched);
    EXPECT_EQ(fired_at_pass[0], 0) << "fires at once";
    // The first firing falls anywhere in a tick; the later ones start a tick.
    for (int count = 2; count < repetitions_watched; ++count) {
        SCOPED_TRACE(count);
        const int gap = fired_at_pass[count] - fired_at_pass[count - 1];
        // For count 12 the gap is 4 ticks, so 16 passes. At count 54 it is still one whole tick, 4
        // passes, and at 55 it drops to a single pass.
        EXPECT_EQ(gap, count < 55 ? 4 * repeat_gap_ticks(count) : 1);
    }
}

TEST_F(LoopTest, ClickWithoutCallbackReturnsTheCommand)
{
    // The edges go top, left, bottom, right, while hold takes x before y. The point x 150, y 110
    // is inside; with the two swapped, y 150 would lie below the bottom edge at 120.
    ui_hotspot_add(100, 100, 120, 200, 2, 77, nullptr);
    window.hold(150, 110, 0);
    EXPECT_EQ(ui_event_loop(ui_loop_single_pass), -1) << "no button: nothing happens";
    window.hold(150, 110, 1);
    EXPECT_EQ(ui_event_loop(ui_loop_single_pass), 77);
}

TEST_F(LoopTest, WarmPassAllocatesNothing)
{
    if (!test_support::watching_allocations())
        GTEST_SKIP() << "allocations are counted in the sanitizer build only";
    ui_bitmap button = {40, 100, 7, 0};
    ui_button(&button, 100, 100, 1, 1, nullptr);
    ui_text_button_left(200, 100, "SAVE", 2, 2, nullptr);
    char name[8] = "";
    ui_text_entry_add(300, 100, "XXXX", name, 1, 3, nullptr);
    window.hold(120, 110, 0);
    window.heldKeys = {'A'};
    // The first passes may allocate while buffers grow to their working size; only the passes
    // after them are counted.
    for (int i = 0; i < 3; ++i)
        ui_event_loop(ui_loop_single_pass | ui_loop_screen_menu);
    // The recorder stores each draw in vectors. Room for 100 more keeps their own growth out of
    // the count, at up to ten texts and ten blits a pass.
    gfx.texts.reserve(gfx.texts.size() + 100);
    gfx.blits.reserve(gfx.blits.size() + 100);
    // Typed before the baseline is read, because queueing keys can itself allocate. Six characters
    // go to a mask of four places, so the last two are refused.
    window.type("bbbbbb");
    const long before = test_support::allocations_so_far();
    for (int i = 0; i < 10; ++i)
        ui_event_loop(ui_loop_single_pass | ui_loop_screen_menu);
    EXPECT_EQ(test_support::allocations_so_far() - before, 0);
    EXPECT_STREQ(name, "bbbb") << "the passes took the typed keys";
}

TEST(TextEntryMask, AcceptsByMaskCharacter)
{
    struct Case {
        const char* mask;
        int key;
        bool taken;
    };
    // A 9 takes digits, an A letters of either case, and an X printable characters including the
    // space but not 0x7F. A mask character outside these takes nothing, and an empty mask has no
    // place to fill.
    const Case cases[] = {
        {"9", '5', true}, {"9", 'a', false}, {"A", 'q', true}, {"A", 'Q', true}, {"A", '5', false},
        {"X", '#', true}, {"X", ' ', true}, {"X", 0x7F, false}, {"Z", 'a', false}, {"", 'a', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " " << c.key);
        char buffer[8] = "";
        ui_text_entry entry{};
        ui_text_entry_start(&entry, c.mask, buffer, 0, 0);
        // The result is 0 whether the character is taken or refused, so only the buffer's length
        // tells the two apart.
        EXPECT_EQ(ui_text_entry_key(&entry, c.key), 0);
        EXPECT_EQ(std::strlen(buffer), c.taken ? 1u : 0u);
    }
}

TEST_F(LoopTest, EntryStopsAtTheMaskLengthAndBackspaceStopsAtEmpty)
{
    char buffer[8] = "";
    ui_text_entry entry{};
    ui_text_entry_start(&entry, "99", buffer, 40, 10);
    for (const int key : {'1', '2', '3'})
        ui_text_entry_key(&entry, key);
    EXPECT_STREQ(buffer, "12");
    // Each accepted character moves x by its drawn width: two at the recorder's 8 pixels make 16,
    // and the refused '3' adds nothing.
    EXPECT_EQ(entry.x, 40 + 16);
    // One backspace more than there are characters, so the last one meets an empty entry.
    for (int i = 0; i < 3; ++i)
        ui_text_entry_key(&entry, 8);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(entry.length, 0);
    EXPECT_EQ(entry.x, 40) << "a backspace in an empty entry moves nothing";
    ui_text_entry_key(&entry, '7');
    EXPECT_STREQ(buffer, "7");
}

// The screen font reads a text up to its terminator, looking at each character before it counts
// it against the length, as this renderer does.
class TerminatorReadingGfx : public frontend_test::RecordingGfx {
public:
    // The base recorder multiplies length by the character width without looking at the text. This
    // one stops at the terminator or at length, whichever comes first, so the result depends on
    // what really follows the character.
    int textWidth(const char* text, int length) override
    {
        int counted = 0;
        // The byte is read before the count is checked: for length 1 the loop still looks at
        // text[1]. A lone character handed over without a terminator would therefore be read past
        // its end.
        for (const char* p = text; *p != 0 && counted < length; ++p)
            ++counted;
        return counted * charWidth;
    }
};

TEST_F(LoopTest, ATypedCharacterIsMeasuredAsAStringOfItsOwn)
{
    TerminatorReadingGfx font;
    renderer = &font;
    char buffer[8] = "";
    ui_text_entry entry{};
    ui_text_entry_start(&entry, "XXXX", buffer, 40, 10);
    for (const int key : {int{'a'}, int{'b'}, 8})
        ui_text_entry_key(&entry, key);
    EXPECT_STREQ(buffer, "a");
    // Two characters forward and one back: 40 + 8 + 8 - 8 = 48.
    EXPECT_EQ(entry.x, 40 + 8);
    // The local font ends with this test, so the global must stop pointing at it before the
    // fixture is torn down.
    renderer = &gfx;
}

TEST_F(LoopTest, EscapeInTheLastEntryEmptiesItAndReturnsItsCommand)
{
    char first[8] = "ab";
    char second[8] = "cd";
    ui_hotspot* const a = ui_text_entry_add(100, 100, "XXXX", first, 1, 5, nullptr);
    // Both entries share layer 1, where the newer comes first in search order. Escape in the
    // second therefore has the first to move on to, while Escape in the first finds none and ends
    // with command 5.
    ui_hotspot* const b = ui_text_entry_add(200, 100, "XXXX", second, 1, 6, nullptr);
    ASSERT_EQ(ui_focused_entry, b) << "a new entry takes the focus";
    window.heldKeys = {0x1B};

    window.type("\x1b");
    EXPECT_EQ(ui_event_loop(ui_loop_single_pass), -1) << "another entry follows in search order";
    EXPECT_STREQ(second, "");
    EXPECT_EQ(ui_focused_entry, a);

    window.type("\x1b");
    EXPECT_EQ(ui_event_loop(ui_loop_single_pass), 5);
    EXPECT_STREQ(first, "");
}

TEST_F(LoopTest, FocusNextDoesNotWrap)
{
    char one[4] = "";
    char two[4] = "";
    ui_hotspot* const low = ui_text_entry_add(0, 0, "X", one, 0, 1, nullptr);
    ui_hotspot* const high = ui_text_entry_add(0, 0, "X", two, 4, 2, nullptr);
    EXPECT_EQ(ui_focus_first_entry(), low) << "layers are searched from 0";
    // Adding an entry moves the focus to it, so the starting point is set by hand here.
    ui_focused_entry = low;
    EXPECT_EQ(ui_focus_next_entry(), high);
    ui_focused_entry = high;
    EXPECT_EQ(ui_focus_next_entry(), nullptr);
}

TEST_F(LoopTest, ClearingTheFocusedEntryFocusesTheFirstRemaining)
{
    char one[4] = "";
    char two[4] = "";
    ui_hotspot* const kept = ui_text_entry_add(0, 0, "X", one, 1, 1, nullptr);
    ui_text_entry_add(0, 0, "X", two, 3, 2, nullptr);
    // The entry in layer 3 was added last and holds the focus. Clearing its layer must not leave
    // the focus on a spot that is gone, so it passes to the one in layer 1.
    ui_hotspot_clear(&ui_hotspot_layers[3]);
    EXPECT_EQ(ui_focused_entry, kept);
}

TEST(ScreenMenuRows, FollowTheCraftTheDockAndTheGame)
{
    struct Case {
        ScreenMenuSituation situation;
        int dropdown;
        int hot_keys;
    };
    // The same situation can give the dropdown and the hot keys different rows: {false, 3, true,
    // false} gives 3 and 2, and {false, 0, true, true} gives 1 and 4. Instant action gives row 5
    // to both.
    const Case cases[] = {
        {{false, 0, false, false}, 0, 0},
        {{false, 0, true, false}, 1, 1},
        {{false, 1, false, false}, 4, 4},
        {{false, 1, true, false}, 2, 2},
        {{false, 2, false, false}, 2, 2},
        {{false, 2, true, false}, 3, 3},
        {{false, 3, false, false}, 2, 2},
        {{false, 3, true, false}, 3, 2},
        {{false, 4, true, false}, 4, 4},
        {{false, 0, true, true}, 1, 4},
        {{true, 0, true, true}, 5, 5},
    };
    for (const Case& c : cases) {
        const ScreenMenuSituation& s = c.situation;
        SCOPED_TRACE(testing::Message() << s.instant_action << " craft " << s.craft << " docked " << s.docked
                                        << " none " << s.asset_none);
        EXPECT_EQ(screen_menu_row(s, false), c.dropdown);
        EXPECT_EQ(screen_menu_row(s, true), c.hot_keys);
    }
}

// The craft the player is in picks the screen menu's row: kinds beyond "none" count as the
// capital ship, and only a craft of his own selects its index.
TEST(ScreenMenuRows, TakeTheCraftKindFromThePlayerRecord)
{
    gamer = nullptr;
    EXPECT_EQ(craft_class(), 0);
    const auto record = std::make_unique<GAMER_CLASS>(GAMER_CLASS::staging{});
    gamer = record.get();
    record->craftIndex = 3;
    struct Case {
        int32_t craft_type;
        int kind;
        int index;
    };
    // Types 1 to 4 keep their number and take the record's index 3. Types 0, 5 and -1 fall outside
    // that range and give kind 0 with index -1.
    const Case cases[] = {{0, 0, -1}, {1, 1, 3}, {2, 2, 3}, {3, 3, 3}, {4, 4, 3}, {5, 0, -1}, {-1, 0, -1}};
    for (const Case& c : cases) {
        record->craftType = c.craft_type;
        SCOPED_TRACE(c.craft_type);
        EXPECT_EQ(craft_class(), c.kind);
        EXPECT_EQ(update_craft_class(), c.kind);
        EXPECT_EQ(selected_craft_index, c.index);
    }
    // The record is freed when the test returns, so the global must not keep its address.
    gamer = nullptr;
}

TEST(ScreenHotKeys, DropATargetTheRowDoesNotOffer)
{
    // Chosen to match the target of command 6 below, which row 5 then lets through as the screen
    // already showing.
    active_screen = 11;
    struct Case {
        int command;
        int row;
        int screen;
    };
    // A target of -1 means the key is dropped. Command 4 is refused in row 0 but leads to screen 9
    // in row 1, so the row decides and not the command alone.
    const Case cases[] = {
        {4, 0, -1},  // "TRADCOM" while the capital ship is in space
        {4, 1, 9},   {1, 4, -1}, {1, 0, 18}, {15, 5, 20}, {7, 5, -1}, {7, 4, 17},
        {6, 5, 11},  // the active screen is always allowed
        {12, 1, -1}, {10, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << " row " << c.row);
        EXPECT_EQ(screen_hot_key_target(c.command, c.row), c.screen);
    }
    active_screen = 0;
}

class DropdownTest : public UiTest {
protected:
    static constexpr int rows = 3;
    // Heights are 17 pixels above the rows plus three rows of 30, so 107; the width is 282.
    const ui_bitmap images[2] = {{17 + 30 * rows, 282, 11, 0}, {17 + 30 * rows, 282, 12, 0}};

    // The menu opens at top 110 and left 630. Its bottom is 110 + 107 = 217 and its right edge 630
    // + 282 = 912.
    int open() { return ui_dropdown(images, 110, 630, rows, 17, 30, 37, 630, 110 + images[0].height, 912); }
    // A point five pixels into a row: row 1 starts at 157, so this gives 162.
    static int rowY(int row) { return 110 + 17 + 30 * row + 5; }
};

TEST_F(DropdownTest, ClickChoosesTheRowUnderTheCursor)
{
    // The cursor rests on row 1 for 400 ms, presses for 40 ms and lets go; the last step then
    // holds for as long as the dropdown still runs.
    window.script({{400, 700, rowY(1), 0}, {40, 700, rowY(1), 1}, {1, 700, rowY(1), 0}});
    EXPECT_EQ(open(), 1);
}

TEST_F(DropdownTest, CursorLeavingReturnsMinusOneWithoutAClick)
{
    // x 500 lies left of the menu's edge at 630.
    window.script({{300, 700, rowY(2), 0}, {1, 500, rowY(2), 0}});
    EXPECT_EQ(open(), -1);
    window.script({{1, 500, rowY(0), 0}});
    EXPECT_EQ(open(), -1) << "left while unrolling";
}

TEST_F(DropdownTest, LockedScreenMenuDoesNothing)
{
    // Locking returns the former state, which lets the test put it back and check at the same time
    // that the lock was on.
    const uint8_t before = ui_lock_screen_menu(1);
    EXPECT_EQ(ui_screen_menu(), -1);
    EXPECT_EQ(ui_lock_screen_menu(before), 1);
    EXPECT_TRUE(gfx.blits.empty());
}

}  // namespace
}  // namespace frontend_test
