// The keyboard overlays and comm prompts: message entry, the orders overlay and the answers to
// the comm panel's questions.
#include "shell/keyboard_overlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "menus/menu_orders.h"
#include "menus/popup_menu.h"
#include "menus/portal_menu.h"
#include "objects/craft_slots.h"
#include "render/host_services.h"
#include "shell/comm_prompts.h"
#include "shell/flight_key_actions.h"
#include "shell/frame_loop.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "support/comm_keys.h"
#include "world/alliance.h"
#include "world/contact_list.h"
#include "world/dock_target.h"
#include "world/on_foot_uses.h"
#include "world/relations.h"

namespace {

// The keys the pause reads, in order; 0 once they are used up would wait for ever, so the
// script ends with the key that ends the pause.
std::vector<int> overlays_pause_script;
// Also tells a test how many keys the pause has read from the script.
size_t overlays_pause_next = 0;

int overlays_scripted_key()
{
    return overlays_pause_next < overlays_pause_script.size() ? overlays_pause_script[overlays_pause_next++] : 1;
}

// Slot 1 is the player's craft and slot 2 another one of the fleet. Keys go in through
// overlay_key, which returns true when a question or an overlay has taken the key, and the tests
// then look at the globals it changed.
class KeyboardOverlays : public ::testing::Test {
protected:
    void SetUp() override
    {
        craft_slots_construct();
        craft_slots[1].slot = 1;
        craft_slots[2].slot = 2;
        player_craft = &craft_slots[1];
        control().target = nullptr;
        control().target_b = nullptr;
        overlay_state = overlay_none;
        comm_panel_mode = 0;
        pause_prompt_count = 0;
        frame_exit_code = frames_running;
        open_menus = nullptr;
        digit_key_taken = 0;
        screen_width = 1024;
        screen_height = 768;
        // The real station menu is replaced by a recorded call, which the answer tests look up by
        // this name.
        station_menu_opener = [] { record_call({.what = "station_menu_open"}); };
        clear_recorded_calls();
    }
    void TearDown() override
    {
        // The channel points at the fixture's own question, which dies with the fixture, so the
        // pointer has to go first.
        comm_channels[0] = nullptr;
        comm_panel_mode = 0;
        overlay_state = overlay_none;
        menu_close_all();
        pause_read_key = overlays_saved_reader;
        player_craft = nullptr;
        station_menu_opener = nullptr;
        frame_exit_code = frames_running;
    }

    static craft_control& control() { return craft_slots[1]; }

    // A question of the ship computer waiting on the panel in the mode.
    void ask(int mode)
    {
        // State 0 is a question waiting for its answer. The mode is set both in the node and in
        // comm_panel_mode, and a withdrawn question is expected to lose both.
        question = {};
        question.state = 0;
        question.timer = 0;
        question.panel_mode = static_cast<int16_t>(mode);
        comm_channels[0] = &question;
        comm_panel_mode = mode;
    }

    void type(const std::string& text)
    {
        // Text goes in as characters with scan code 0, while the tests send the editing keys by
        // their codes.
        for (char c : text)
            overlay_key(0, c);
    }

    comm_node question;
    // Read when the fixture is constructed, before a test body can put the scripted reader in its
    // place.
    int (*overlays_saved_reader)() = pause_read_key;
};

TEST_F(KeyboardOverlays, AWaitingQuestionSwallowsEveryKeyUntilAnswered)
{
    ask(prompt_quit);
    // Code 0, no key at all, is taken as well, and 230 is key 30 with Alt's 200 added.
    for (int code : {30, 57, 59, 0, 230})
        EXPECT_TRUE(overlay_key(code, 0)) << code;
    EXPECT_EQ(comm_panel_mode, prompt_quit);
    EXPECT_EQ(frame_exit_code, frames_running);
    EXPECT_TRUE(overlay_key(21, 'y'));
    EXPECT_EQ(comm_panel_mode, 0);
    EXPECT_EQ(frame_exit_code, frames_main_menu);
    EXPECT_FALSE(overlay_key(30, 'a'));
}

TEST_F(KeyboardOverlays, YesAndNoIgnoreTheModifiers)
{
    struct Case {
        int code;
        int exit_code;
        int timer_after;
    };
    // The hundreds of a code are modifiers, so 421 is 21 (Y) + 400 and 549 is 49 (N) + 500. A yes
    // leaves the timer at 0, a no sets it to -1.
    const Case cases[] = {
        {21, frames_main_menu, 0},   // Y
        {121, frames_main_menu, 0},  // Shift+Y
        {421, frames_main_menu, 0},  // Ctrl+Y
        {49, frames_running, -1},    // N dismisses
        {549, frames_running, -1},   // Ctrl+Shift+N
    };
    for (const Case& c : cases) {
        frame_exit_code = frames_running;
        ask(prompt_quit);
        overlay_key(c.code, 0);
        EXPECT_EQ(comm_panel_mode, 0) << c.code;
        EXPECT_EQ(frame_exit_code, c.exit_code) << c.code;
        EXPECT_EQ(question.timer, c.timer_after) << c.code;
    }
}

TEST_F(KeyboardOverlays, AQuestionNotYetWaitingTakesTheKeyWithoutAnAnswer)
{
    ask(prompt_quit);
    question.state = 2;  // still counting down to display
    EXPECT_TRUE(overlay_key(21, 0));
    EXPECT_EQ(comm_panel_mode, prompt_quit);
    EXPECT_EQ(frame_exit_code, frames_running);
}

TEST_F(KeyboardOverlays, AQuestionAboutAVanishedTargetIsWithdrawn)
{
    dynamic target;
    target.status = STATUS_VANISHED;
    control().target = &target;
    // A delivery a yes would hand over to a base of the craft's own race: the towed craft stays.
    const uint8_t own_race = race_relations[0][0];
    // The relation table is global, so the old value is kept above and goes back at the end.
    race_relations[0][0] = race_allied;
    dynamic base;
    base.flags = DYN_FLAG_LIVE;
    dynamic towed;
    towed.flags = DYN_FLAG_LIVE;
    towed.status = STATUS_ACTIVE;
    towed.slot = -1;
    player_craft->towing = &towed;
    dock_target = &base;
    ask(6);
    overlay_key(21, 0);
    EXPECT_EQ(comm_panel_mode, 0);
    // Withdrawing does more than close the panel: the node itself gets state -127 and mode 0, and
    // the craft loses its target.
    EXPECT_EQ(question.state, -127);
    EXPECT_EQ(question.panel_mode, 0);
    EXPECT_EQ(control().target, nullptr);
    EXPECT_EQ(towed.status, STATUS_ACTIVE) << "the delivery question was not answered";
    // Both pointers lead to locals of this test and must not outlive them.
    dock_target = nullptr;
    player_craft->towing = nullptr;
    race_relations[0][0] = own_race;
}

// Each answer reaches its action: a recorded call, a report of the ship computer or the
// career's status. (The delivery and capture answers have nothing to act on here; the world's
// tests follow them.)
TEST_F(KeyboardOverlays, AnswersCallTheirActions)
{
    GAMER_CLASS record;
    gamer = &record;
    dynamic target;
    target.status = STATUS_ACTIVE;
    control().target = &target;
    // The player's fighter is out in space, where it may destroy itself.
    region space{};
    craft_slots[1].region = &space;
    craft_slots[1].status = STATUS_ACTIVE;
    struct Case {
        int mode;
        int code;
        const char* call;
        int amount;
        const char* said;
        int16_t status = 0;  // the career status after the answer, 0: not looked at
    };
    // The call, said and status columns each name an effect to look for; null or 0 skips that
    // check. Mode 8, for instance, is answered with Y (21) and has to leave the career status at 2
    // and the panel closed.
    const Case cases[] = {
        {3, 21, nullptr, 0, "MAINLOOP_TOW_NONE1"},
        {6, 21, nullptr, 0, nullptr},
        {6, 49, nullptr, 0, nullptr},
        {8, 21, nullptr, 0, nullptr, 2},
        {10, 21, nullptr, 0, "TRANSIT_RECOVERY_FAILED"},
        {14, 49, nullptr, 0, nullptr},
        {16, 21, "station_menu_open", 0, nullptr},
    };
    for (const Case& c : cases) {
        // Earlier recordings go first, so that a call found below comes from this answer.
        clear_recorded_calls();
        ask(c.mode);
        overlay_key(c.code, 0);
        if (c.call != nullptr) {
            const recorded_call* call = find_recorded(c.call);
            ASSERT_NE(call, nullptr) << c.mode;
            EXPECT_EQ(call->amount, c.amount) << c.mode;
        }
        if (c.said != nullptr) {
            const std::vector<std::string> said = test_support::comm_texts_asked();
            EXPECT_NE(std::find(said.begin(), said.end(), c.said), said.end()) << c.mode;
        }
        if (c.status != 0) {
            EXPECT_EQ(record.status, c.status) << c.mode;
        }
        EXPECT_EQ(comm_panel_mode, 0) << c.mode;
        // The reports joined the test's question on its channel.
        comm_channels[0] = question.next;
        // With the link cut, the flush works on the reports alone and does not reach the fixture's
        // node.
        question.next = nullptr;
        comm_messages_flush();
    }
    craft_slots[1].region = nullptr;
    gamer = nullptr;
}

TEST_F(KeyboardOverlays, TheJumpPortalQuestionOpensTheDestinationMenu)
{
    ask(17);
    overlay_key(21, 0);
    EXPECT_EQ(comm_panel_mode, 0);
    EXPECT_NE(open_menus, nullptr);
    EXPECT_EQ(pending_order, pending_portal_destination);
    menu_close_all();
    // The order is global and would still be pending in a later test.
    pending_order = 0;
}

TEST_F(KeyboardOverlays, TheStationQuestionTakesUAsNo)
{
    // 22 is the scan code of U. A closed panel alone proves little, since a yes closes it too; the
    // missing station menu call shows that the answer was no.
    ask(16);
    overlay_key(22, 0);
    EXPECT_EQ(comm_panel_mode, 0);
    EXPECT_EQ(recorded_count("station_menu_open"), 0);
}

TEST_F(KeyboardOverlays, ThePauseWaitsFromTheSecondCallAndConsumesTheKeyThatEndsIt)
{
    pause_read_key = overlays_scripted_key;
    // The first call only counts itself and reads nothing. The second takes 17 and the 0 that says
    // the queue is empty, then polls 0, 0 and 57. That makes five reads, and the 30 behind the
    // Space stays unread.
    overlays_pause_script = {17, 0, 0, 0, 57, 30};
    overlays_pause_next = 0;
    ask(prompt_paused);
    EXPECT_TRUE(overlay_key(0, 0));
    EXPECT_EQ(pause_prompt_count, 1);
    EXPECT_EQ(overlays_pause_next, 0u);
    EXPECT_EQ(comm_panel_mode, prompt_paused);

    EXPECT_TRUE(overlay_key(0, 0));
    // The queued W is dropped, the wait reads two empty polls, then Space ends the pause.
    EXPECT_EQ(overlays_pause_next, 5u);
    EXPECT_EQ(comm_panel_mode, 0);
    EXPECT_EQ(pause_prompt_count, 0);
    // A finished pause leaves its question as a no does, with the timer at -1.
    EXPECT_EQ(question.timer, -1);
}

TEST_F(KeyboardOverlays, MessageEntryTypesEditsAndFreesTheKeyboardAfterEnter)
{
    // Opening takes two steps: the overlay is asked for here, and after the next overlay_key call,
    // made without a key, it is active and has its menu.
    keymap_set_overlay(0);
    EXPECT_TRUE(overlay_key(0, 0));
    EXPECT_EQ(overlay_state, overlay_message_active);
    EXPECT_STREQ(message_line, "_");
    ASSERT_NE(open_menus, nullptr);
    EXPECT_STREQ(open_menus->items[0].text.c_str(), "ENTER MESSAGE. ENTER:SEND ESC:TOGGLE LOG DISPLAY");

    overlay_key(14, 0);  // Backspace on an empty line
    EXPECT_STREQ(message_line, "_");
    // The trailing underscore is the cursor and does not count in the length.
    EXPECT_EQ(message_line_length, 0);

    type("Hi 2u");
    EXPECT_STREQ(message_line, "Hi 2u_");
    overlay_key(14, 0);
    EXPECT_STREQ(message_line, "Hi 2_");
    EXPECT_STREQ(open_menus->items[1].text.c_str(), "Hi 2_");

    overlay_key(28, '\r');
    EXPECT_EQ(overlay_state, overlay_none);
    EXPECT_EQ(open_menus, nullptr);
    // Enter takes the menu away but leaves the text and its cursor in message_line.
    EXPECT_STREQ(message_line, "Hi 2_");
    EXPECT_FALSE(overlay_key(30, 'a'));
}

TEST_F(KeyboardOverlays, EnterOnAnEmptyLineKeepsTheEntryAndEscapeLeavesIt)
{
    keymap_set_overlay(0);
    overlay_key(0, 0);
    overlay_key(28, '\r');
    EXPECT_EQ(overlay_state, overlay_message_active);
    overlay_key(1, 27);
    EXPECT_EQ(overlay_state, overlay_none);
}

TEST_F(KeyboardOverlays, TheLineHoldsAtMost128PrintableCharacters)
{
    // A second argument of 1 starts an empty line; otherwise the first argument is the character
    // and the third the scan code.
    line_edit_key(0, 1, 0);
    // A line still marked full would refuse the letters typed below.
    message_line_full = 0;
    for (int i = 0; i < message_line_limit; ++i)
        line_edit_key('a' + i % 26, 0, 30);
    // A copy, because message_line is the live buffer and the refused 129th character must leave
    // it exactly as it was.
    const std::string full = message_line;
    EXPECT_EQ(message_line_length, message_line_limit);
    line_edit_key('z', 0, 44);
    EXPECT_EQ(message_line, full);
    EXPECT_EQ(message_line_length, message_line_limit);

    line_edit_key(0, 1, 0);
    // None of these is printable ASCII, 0x20 to 0x7E: 0x7F and 0xE9 lie above, 0x1B below, and -20
    // is what a signed char holding 0xEC becomes. Scan code 30 belongs to a letter, so the
    // character alone decides.
    for (int ch : {0x7F, 0x1B, 0xE9, -20})
        line_edit_key(ch, 0, 30);
    EXPECT_STREQ(message_line, "_");
}

TEST_F(KeyboardOverlays, AFullMenuDropsTheCharacterAndTheCursor)
{
    line_edit_key(0, 1, 0);
    line_edit_key('a', 0, 30);
    // Set by hand, in place of a menu that has no more room. The line goes from "a_" to "a": the
    // new character is refused and the cursor goes too, with the length still 1.
    message_line_full = 1;
    line_edit_key('b', 0, 48);
    EXPECT_STREQ(message_line, "a");
    EXPECT_EQ(message_line_length, 1);
    message_line_full = 0;
}

TEST_F(KeyboardOverlays, LineEditResultsByCode)
{
    struct Case {
        int code;
        int result;
    };
    // Character 0 goes with every code, so the result can only come from the scan code.
    const Case cases[] = {
        {1, line_edit_escape}, {28, line_edit_enter},    {71, line_edit_home}, {72, line_edit_up},
        {73, line_edit_page_up}, {79, line_edit_end},    {80, line_edit_down}, {81, line_edit_page_down},
        {83, line_edit_none},  // Delete only with the debug log open
    };
    for (const Case& c : cases)
        EXPECT_EQ(line_edit_key(0, 0, c.code), c.result) << c.code;
}

TEST_F(KeyboardOverlays, AnOverlayKindWithoutAnOverlayDoesNotTakeTheKeyboard)
{
    keymap_set_overlay(1);
    EXPECT_EQ(overlay_state, overlay_none);
    EXPECT_FALSE(overlay_key(30, 'a'));
}

// The player's fighter orders a wingman (another slot of the fleet).
class OrdersOverlay : public KeyboardOverlays {
protected:
    void SetUp() override
    {
        KeyboardOverlays::SetUp();
        wingman = &craft_slots[2];
        // A target without the live flag gets the refusal menu instead of the orders, so the
        // wingman starts out live and active.
        wingman->flags |= DYN_FLAG_LIVE;
        wingman->status = STATUS_ACTIVE;
        control().target = wingman;
    }
    void TearDown() override
    {
        wingman->flags &= ~DYN_FLAG_LIVE;
        KeyboardOverlays::TearDown();
    }

    // Sets the state that asks for a menu; the call without a key then puts up the orders menu or
    // the refusal menu, or closes the overlay when there is no target.
    void open()
    {
        overlay_state = overlay_orders_build;
        overlay_key(0, 0);
    }

    dynamic* wingman = nullptr;
};

TEST_F(OrdersOverlay, WithoutADesignatedObjectF2ShowsNAInItsColourAndOnlyCloses)
{
    open();
    ASSERT_EQ(overlay_state, overlay_orders_menu);
    ASSERT_NE(open_menus, nullptr);
    ASSERT_EQ(open_menus->count, 14);
    // SetUp left target_b null, and that is the designated object these orders need, so rows 4 and
    // 5 read N/A. Row 4 is drawn in colour 64, while row 6 keeps the default.
    const MenuItem& f2 = open_menus->items[4];
    EXPECT_STREQ(f2.text.c_str(), " F2 \tDEFEND/ESCORT N/A");
    EXPECT_EQ(f2.colour, 64);
    EXPECT_STREQ(open_menus->items[5].text.c_str(), " F3 \tENGAGE/ATTACK N/A");
    EXPECT_EQ(open_menus->items[6].colour, menu_item_default_colour);

    // F1 is 59, so 60 is F2. The key counts as used, with digit_key_taken at 1, yet the wingman
    // gets no leader.
    overlay_key(60, 0);
    EXPECT_EQ(overlay_state, overlay_none);
    EXPECT_EQ(open_menus, nullptr);
    EXPECT_EQ(digit_key_taken, 1);
    EXPECT_EQ(wingman->leader, nullptr);
}

TEST_F(OrdersOverlay, OrdersActOnTheTargetAndClose)
{
    dynamic designated;
    control().target_b = &designated;
    struct Case {
        int code;
        uint8_t order;
    };
    // Function keys count up from 59, so 61 is F3, 63 is F5 and 64 is F6.
    const Case cases[] = {{61, ORDER_STRIKE}, {63, ORDER_SEAD}, {64, ORDER_CAP}};
    for (const Case& c : cases) {
        // Back to hold before each key, so that an order left by the previous case cannot pass for
        // the new one.
        wingman->order = ORDER_HOLD;
        open();
        overlay_key(c.code, 0);
        EXPECT_EQ(wingman->order, c.order) << c.code;
        EXPECT_EQ(overlay_state, overlay_none) << c.code;
    }
    // F9 sends it to dock at the station of its region, one of its own race.
    const uint8_t own_race = race_relations[0][0];
    race_relations[0][0] = race_allied;
    objdef station_type{};
    station_type.type = OBJTYPE_STATION;
    dynamic station;
    station.objdef = &station_type;
    station.status = STATUS_ACTIVE;
    region here{};
    // The station heads the region's object list and is the only object put there, so it is the
    // one the docking order has to find.
    here.objects = &station;
    wingman->region = &here;
    open();
    overlay_key(67, 0);
    EXPECT_EQ(wingman->order, ORDER_DOCK);
    EXPECT_EQ(wingman->dock_target, &station);
    // The region and the station are locals, while the wingman lives in the global slots, so it
    // has to let go of them before they are destroyed.
    wingman->region = nullptr;
    wingman->set_target(nullptr);
    wingman->order_target = nullptr;
    wingman->dock_target = nullptr;
    race_relations[0][0] = own_race;
    // The strike order made the two meet; the slots are rebuilt without freeing their lists and
    // the designated object dies here, so the meetings go now.
    forget_in_relations(*wingman, &designated);
    // Each of the two may hold the other in its own list, so the meeting is forgotten once in each
    // direction.
    forget_in_relations(designated, wingman);
}

TEST_F(OrdersOverlay, AnyOtherKeyClosesWithoutAnOrder)
{
    open();
    overlay_key(87, 0);
    EXPECT_EQ(overlay_state, overlay_none);
    // Unlike F2 on an unavailable order, this key is not marked as taken.
    EXPECT_EQ(digit_key_taken, 0);
    open();
    // Code 0 is a pass without a key press and must leave the menu up; otherwise it would vanish
    // on the next idle frame.
    overlay_key(0, 0);
    EXPECT_EQ(overlay_state, overlay_orders_menu);
}

TEST_F(OrdersOverlay, WithoutATargetTheOverlayCloses)
{
    control().target = nullptr;
    open();
    EXPECT_EQ(overlay_state, overlay_none);
    EXPECT_EQ(open_menus, nullptr);
}

TEST_F(OrdersOverlay, TheRefusalMenuRebuildsForTheNextContact)
{
    // Without the live flag the target takes no orders, and the overlay shows a menu of 4 rows in
    // place of the 14 rows of orders.
    wingman->flags &= ~DYN_FLAG_LIVE;
    open();
    ASSERT_EQ(overlay_state, overlay_refusal_menu);
    EXPECT_EQ(open_menus->count, 4);
    // The refusal stays up on an ordinary key, where the orders menu would close.
    overlay_key(30, 0);
    EXPECT_EQ(overlay_state, overlay_refusal_menu);

    // The next contact is selected: none is listed here, so the refusing target is dropped.
    contact_count = -1;
    // The state falls back to build and not to none, so the next overlay_key call makes the menu
    // that fits whatever the target is by then.
    overlay_key(52, 0);
    EXPECT_EQ(control().target, nullptr);
    EXPECT_EQ(overlay_state, overlay_orders_build);

    wingman->flags |= DYN_FLAG_LIVE;  // the next contact takes orders
    control().target = wingman;
    overlay_key(0, 0);
    EXPECT_EQ(overlay_state, overlay_orders_menu);
    overlay_key(1, 27);
    EXPECT_EQ(overlay_state, overlay_none);
}

}  // namespace
