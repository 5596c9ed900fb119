// "COMMLINK": the ship computer's communication page. Opened without a reason it is the captain's
// log viewer with its statistics and clear pages; with a reason it delivers a message from
// command, which may change or end the player's career.
#include "computers/commlink.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "computers/commlink_log.h"
#include "computers/computer_pages.h"
#include "computers/page_frame.h"
#include "computers/screen_frame.h"
#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "core/game_clock_text.h"
#include "core/random_float.h"
#include "core/text_table.h"
#include "frontend/popup_lists.h"
#include "frontend/roster_statistics.h"
#include "frontend/screen_dispatch.h"
#include "frontend/ui_dropdown.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "ship/captains_log.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/screens.h"

// The callbacks change this while the page is open, and apply_exit_rule reads it after closing, so
// it has to describe what is on the screen at each moment.
int commlink_mode = 0;
int commlink_cma_count = 0;

namespace {

constexpr int mode_log = 0;
constexpr int mode_clear = 1;
constexpr int mode_large_log = 2;
constexpr int mode_kia = 5;
constexpr int mode_roe = 6;
constexpr int mode_court_martial = 7;
constexpr int mode_cma_lost = 8;
constexpr int mode_cma_won = 9;
constexpr int mode_statistics = 12;
constexpr int mode_kia_instant = 14;
constexpr int mode_mia = 15;
constexpr int mode_end_instant = 16;
constexpr int mode_end = 17;

constexpr int command_page_up = 1;
constexpr int command_page_down = 2;
constexpr int command_no = 0;
constexpr int command_yes = 1;
constexpr int command_log_page = 5;
constexpr int command_statistics_page = 6;
constexpr int command_clear_page = 7;

// This is 1048577, one more than 1024 * 1024. The test is for less than this value, so a count of
// exactly 1048576 is still shown without asking.
constexpr int large_log_bytes = 0x100001;
constexpr int arrow_column_left = 128;  // the log text's left edge
constexpr int label_x = 100;
constexpr int value_x = 220;
constexpr int no_profile = 99;

// Declared early because the drawing functions register these callbacks, while the callbacks
// themselves call those drawing functions.
int callback_page(const ui_hotspot* spot);
int callback_confirm(const ui_hotspot* spot);

struct MenuSpot {
    int command;
    int top;
    int left;
    int bottom;
    int right;
};
constexpr MenuSpot commlink_menu[] = {
    {command_log_page, 686, 84, 732, 211},
    {command_statistics_page, 686, 223, 732, 350},
    {command_clear_page, 686, 363, 732, 489},
};

// Takes x first, whereas ui_text_left takes y first; the swap happens here once for all the
// message text.
void text_at(int x, int y, const char* text)
{
    ui_text_left(y, x, text);
}

void key_at(int x, int y, const char* key)
{
    text_at(x, y, text_lookup(key));
}

// The arrows are live only in log mode, so commlink_mode must be set before the call. On other
// pages and at either end of the log, the plain bitmap is drawn without a callback.
void draw_page_arrows()
{
    ui_hotspots_reset(2, 0);
    const ui_bitmap& sample = arrow_bitmaps[0][1];
    const int x = arrow_column_left - sample.width - 4;
    const bool viewing = commlink_mode == mode_log;
    const bool up = viewing && log_page_start > 0;
    // Looks for the first line of the next page. With 48 lines and a start of 24 it asks for index
    // 48, which does not exist, so the arrow is dead.
    const bool down = viewing && log_line_exists(log_page_start + log_page_lines);
    if (up)
        ui_button(&arrow_bitmaps[0][1], 240, x, 2, command_page_up, callback_page);
    else
        ui_blit(arrow_bitmaps[0][0], 240, x, 1);
    if (down)
        ui_button(&arrow_bitmaps[1][1], 260, x, 2, command_page_down, callback_page);
    else
        ui_blit(arrow_bitmaps[1][0], 260, x, 1);
}

// Shows the lines already in memory at the current page start; the file is not read again.
void show_log_page()
{
    set_screen_background("com-log.bmp");
    commlink_mode = mode_log;
    draw_log_page(log_page_start);
    draw_page_arrows();
}

// Moving down needs a line at the new start, moving up only a start above 0. A result below 0 is
// clamped, and when nothing moves in log mode just the arrows are redrawn.
void page_by(int delta)
{
    const int start = log_page_start + delta;
    const bool moved = delta < 0 ? log_page_start > 0 : log_line_exists(start);
    if (moved)
        log_page_start = delta < 0 && start < 0 ? 0 : start;
    if (moved || commlink_mode != mode_log) {
        draw_log_page(log_page_start);
        commlink_mode = mode_log;
    }
    draw_page_arrows();
}

void show_statistics_page()
{
    set_screen_background("com-sta.bmp");
    commlink_mode = mode_statistics;
    set_text_color(ui_value_colour);
    draw_roster_statistics(*gamer, roster_block_statistics, 200, 38, 500);
    // Medals are shown only for castes 0 to 2, and crew totals only for career 0.
    if (gamer->caste >= 0 && gamer->caste <= 2)
        draw_roster_statistics(*gamer, roster_block_medals, 200, 524, 986);
    if (gamer->career == 0)
        draw_crew_totals(*gamer);
}

void show_clear_page()
{
    set_screen_background("com-clr.bmp");
    ui_hotspots_reset(2, 0);
    set_text_color(ui_value_colour);
    ui_text_left(320, 384, text_lookup("COMMLINK_DELETELOG2"));
    ui_text_button_centre(320, 640, text_lookup("COMMLINK_YES"), 2, command_yes, callback_confirm);
    ui_text_button_centre(320, 688, text_lookup("COMMLINK_NO"), 2, command_no, callback_confirm);
    // The mode must leave mode_log here, because delete_log does nothing in that mode and the Yes
    // button would have no effect.
    commlink_mode = mode_clear;
}

bool left_button_down(const ui_hotspot* spot)
{
    return spot != nullptr && spot->active != 0 && (ui_mouse_buttons & 1) != 0;
}

int callback_menu(const ui_hotspot* spot)
{
    // The hover mark follows the pointer whether or not a button is down; only a press of the left
    // button on an active spot goes further.
    set_hover_region(spot);
    if (!left_button_down(spot))
        return 0;
    switch (spot->command) {
    case command_log_page: show_log_page(); break;
    case command_statistics_page: show_statistics_page(); break;
    default: show_clear_page(); break;
    }
    return 0;
}

// The log is already loaded when this is asked, so answering No can show it at once, opened on its
// last page.
void show_large_log_question()
{
    blit_background_region(240, 128, 880, 924);
    set_text_color(ui_value_colour);
    ui_text_centre(190, 320, text_lookup("COMMLINK_DELETELOG1"));
    ui_text_button_centre(210, 290, text_lookup("COMMLINK_YES"), 2, command_yes, callback_confirm);
    ui_text_button_centre(210, 350, text_lookup("COMMLINK_NO"), 2, command_no, callback_confirm);
    commlink_mode = mode_large_log;
}

void register_menu()
{
    ui_hotspots_reset(1, 0);
    for (const MenuSpot& spot : commlink_menu)
        ui_hotspot_add(spot.top, spot.left, spot.bottom, spot.right, 1, spot.command, callback_menu);
}

// The date, the sender and the addressee of a message from command.
enum class Addressee { none, player, requisitions };

void draw_header(Addressee to)
{
    if (to == Addressee::none)
        return;
    set_text_color(ui_value_colour);
    key_at(label_x, 90, "COMMLINK_DATETIME");
    text_at(value_x, 90, format_game_datetime(gamer->getClock()).c_str());
    key_at(label_x, 105, "COMMLINK_FROM");
    key_at(value_x, 105, "COMMLINK_COMMANDCENTER");
    key_at(label_x, 120, "COMMLINK_TO");
    // A message to requisitions stops after the addressee, leaving y 135 free for its subject. One
    // to the player puts the last location there and the violations at 150, which is why those
    // subjects stand at 165.
    if (to == Addressee::requisitions) {
        key_at(value_x, 120, "COMMLINK_REQUISITIONS");
        return;
    }
    char line[96];
    std::snprintf(line, sizeof line, "%s %s", gamer->rankName(), gamer->name);
    text_at(value_x, 120, line);
    key_at(label_x, 135, "COMMLINK_LASTLOCATION");
    text_at(value_x, 135, gamer->currentLocation);
}

struct MessageLine {
    int y;
    const char* key;
};

struct MessagePage {
    int mode;
    Addressee to;
    const char* subject;  // shown beside "COMMLINK_SUBJECT"
    int subject_y;
    bool violations;      // the violation count at y 150
    bool results;         // experience and score at y 195 and 225
    // Unused entries are zero-initialised, so their key is null and show_message_page passes over
    // them.
    MessageLine lines[8];
    const char* log_key;
    int16_t career_status;  // -1 unchanged
    bool ends_career;
};

// One row for each mode that delivers a message. The log, its two questions, the statistics and
// the pending court martial have no row, so message_page returns null for them.
constexpr MessagePage message_pages[] = {
    {mode_kia, Addressee::requisitions, "COMMLINK_STATUSKIA", 135, false, false, {{165, "COMMLINK_INTELKIA"}},
     "COMMLINK_LOGPLAYERKIA", 2, true},
    {mode_kia_instant, Addressee::none, "COMMLINK_STATUSKIA", 135, false, true, {{165, "COMMLINK_PLAYERKIA"}},
     "COMMLINK_LOGPLAYERKIA", 2, true},
    {mode_end_instant, Addressee::none, "COMMLINK_SCENARIOEND1", 135, false, true, {{165, "COMMLINK_SCENARIOEND2"}},
     "COMMLINK_LOGPLAYERRET", 3, true},
    {mode_end, Addressee::requisitions, "COMMLINK_SCENARIOEND3", 135, false, true, {{165, "COMMLINK_SCENARIOEND2"}},
     "COMMLINK_LOGPLAYERRET", 3, true},
    {mode_mia, Addressee::requisitions, "COMMLINK_STATUSMIA", 135, false, false, {{165, "COMMLINK_INTELMIA"}},
     "COMMLINK_LOGPLAYERMIA", 4, true},
    {mode_roe, Addressee::player, "COMMLINK_ROEVIOLATION", 165, true, false,
     {{195, "COMMLINK_ROEVIOLATION1"}, {210, "COMMLINK_ROEVIOLATION2"}, {225, "COMMLINK_ROEVIOLATION3"},
      {240, "COMMLINK_ROEVIOLATION4"}, {255, "COMMLINK_ROEVIOLATION5"}, {270, "COMMLINK_ROEVIOLATION6"},
      {285, "COMMLINK_ROEVIOLATION7"}},
     "COMMLINK_LOGPLAYERCMO", -1, false},
    {mode_cma_lost, Addressee::player, "COMMLINK_CMARESULTS", 165, true, false,
     {{195, "COMMLINK_CMARESULTS1"}, {210, "COMMLINK_CMARESULTS2"}, {240, "COMMLINK_CMARESULTS3"},
      {255, "COMMLINK_CMARESULTS4"}, {270, "COMMLINK_CMARESULTS5"}},
     "COMMLINK_LOGPLAYERCMAG", 5, true},
    {mode_cma_won, Addressee::player, "COMMLINK_RESULTS", 165, true, false,
     {{195, "COMMLINK_CMARESULTS6"}, {210, "COMMLINK_CMARESULTS7"}, {225, "COMMLINK_CMARESULTS8"},
      {255, "COMMLINK_CMARESULTS9"}, {270, "COMMLINK_CMARESULTS10"}, {285, "COMMLINK_CMARESULTS11"},
      {315, "COMMLINK_CMARESULTS12"}},
     "COMMLINK_LOGPLAYERCMAI", 0, false},
};

const MessagePage* message_page(int mode)
{
    for (const MessagePage& page : message_pages) {
        if (page.mode == mode)
            return &page;
    }
    return nullptr;
}

int callback_return(const ui_hotspot* spot)
{
    (void)spot;
    return return_screen;
}

// Falls back to 0 when the first crew entry is empty or is not an ALTER_EGO_CLASS, since the cast
// then gives null.
int player_score()
{
    auto* const self = dynamic_cast<ALTER_EGO_CLASS*>(gamer->crew[0].get());
    return self != nullptr ? self->ckCount() : 0;
}

void draw_results()
{
    char line[96];
    std::snprintf(line, sizeof line, "%s %d", text_lookup("COMMLINK_EP"), gamer->experience);
    text_at(label_x, 195, line);
    std::snprintf(line, sizeof line, "%s %d", text_lookup("COMMLINK_CK"), player_score());
    text_at(label_x, 225, line);
}

void show_message_page(const MessagePage& page)
{
    draw_header(page.to);
    set_text_color(ui_value_colour);
    if (page.violations) {
        key_at(label_x, 150, "COMMLINK_VIOLATIONS");
        char count[16];
        std::snprintf(count, sizeof count, "%d", gamer->violations);
        text_at(value_x, 150, count);
    }
    key_at(label_x, page.subject_y, "COMMLINK_SUBJECT");
    key_at(value_x, page.subject_y, page.subject);
    for (const MessageLine& line : page.lines) {
        if (line.key != nullptr)
            key_at(label_x, line.y, line.key);
    }
    if (page.results)
        draw_results();
    ui_hotspots_reset(2, 0);
    ui_hotspot_add(0, 0, 0, 0, 2, -1, nullptr)->flags = UI_HOTSPOT_DISABLED;
    ui_hotspot_add(687, 85, 731, 211, 2, 0, callback_return)->flags = UI_HOTSPOT_RETURN;
    // Showing the page is also what carries out its effects: the log entry, the career status and
    // the profile change happen now, before the player presses anything.
    gamer->captainsLogEntry("", text_lookup(page.log_key));
    // Zero is a real status here, set after a court martial that was won; only the
    // rules-of-engagement page has -1 and leaves the status alone.
    if (page.career_status >= 0)
        gamer->status = page.career_status;
    // Cleared only after the count has been drawn, so the page still shows the violations the
    // player was tried for.
    if (page.mode == mode_cma_won)
        gamer->violations = 0;
    // Selects profile 99 in place of the player's own and saves the configuration at once, so the
    // change does not wait for the page to close.
    if (page.ends_career) {
        config_mgr.setPlayerProfile(no_profile);
        config_mgr.save();
    }
}

// Replaces the pending mode with a verdict. It must run before the page lookup, because the
// pending mode has no page of its own.
void decide_court_martial()
{
    commlink_mode = court_martial_lost(gamer->violations, commlink_cma_count) ? mode_cma_lost : mode_cma_won;
}

void act_on_mode()
{
    switch (commlink_mode) {
    case mode_log:
        // Needed for a log that cannot be opened: load_player_log then returns 1 without touching
        // the start, and that 1 leads to drawing an empty page rather than to the large-log
        // question.
        log_page_start = 0;
        if (load_player_log() < large_log_bytes)
            draw_log_page(log_page_start);
        else
            show_large_log_question();
        return;
    // Reached when the page is opened with a clearing reason. The log goes without a question, and
    // delete_log leaves the mode at mode_log, so the viewer's menu and arrows follow.
    case mode_clear: delete_log(); return;
    case mode_court_martial: decide_court_martial(); break;
    default: break;
    }
    if (const MessagePage* const page = message_page(commlink_mode))
        show_message_page(*page);
}

void register_buttons()
{
    // The large-log question gets the menu but no arrows. Message pages get neither, since they
    // registered their own return button.
    if (commlink_mode == mode_large_log) {
        register_menu();
        return;
    }
    if (commlink_mode != mode_log && commlink_mode != mode_clear)
        return;
    // With the communication gear down the viewer offers no menu and no arrows, in line with
    // draw_log_page, which draws nothing then.
    if (commlink_malfunction()) {
        set_text_color(ui_alert_colour);
        ui_text_left(106, 50, text_lookup("COMMLINK_MALFUNCTION"));
        return;
    }
    register_menu();
    draw_page_arrows();
}

// The screen the page leads to once it closes; 98 for the messages that end the game.
void apply_exit_rule()
{
    switch (commlink_mode) {
    case mode_log:
    case mode_roe:
    case mode_cma_won:
    case mode_statistics: active_screen = return_screen; break;
    case mode_kia:
    case mode_cma_lost:
    case mode_mia:
    case mode_end: active_screen = screen_exit; break;
    // The two instant-action endings come here, as do the clear and large-log questions if one is
    // still open; active_screen keeps its value for them.
    default: break;
    }
}

int callback_page(const ui_hotspot* spot)
{
    set_hover_region(spot);
    if (!left_button_down(spot))
        return 0;
    page_by(spot->command == command_page_up ? -log_page_lines : log_page_lines);
    return 0;
}

int callback_confirm(const ui_hotspot* spot)
{
    set_hover_region(spot);
    if (!left_button_down(spot))
        return 0;
    // The deletion must come before show_log_page, which sets the mode to mode_log and would turn
    // delete_log into a no-op.
    if (spot->command == command_yes)
        delete_log();
    show_log_page();
    return 0;
}

}  // namespace

// Only the first letter selects the mode; instant action matters for D, K and R alone. T takes the
// number behind it, so "T3" gives a count of 3 and a pending court martial, and a bare "T" gives
// 0. The count is reset first so an earlier reason's number does not linger. The reason must not
// be null.
int commlink_mode_for_reason(const char* reason, bool instant_action)
{
    commlink_cma_count = 0;
    switch (reason[0]) {
    case 'C': return mode_clear;
    case 'D':
    case 'K': return instant_action ? mode_kia_instant : mode_kia;
    case 'M': return mode_roe;
    case 'R': return instant_action ? mode_end_instant : mode_end;
    case 'S': return mode_mia;
    case 'T': commlink_cma_count = std::atoi(reason + 1); return mode_court_martial;
    case '\0': return mode_log;
    default: return -1;
    }
}

// With 4 violations and number 3 the sum is 4 + 6 = 10, so the case is lost when the draw falls
// below 10. Number 8 loses without a draw.
bool court_martial_lost(int violations, int number)
{
    constexpr int always_lost = 7;
    return number > always_lost || static_cast<float>(violations + 2 * number) > random_float(30.0f);
}

void delete_log()
{
    if (commlink_mode == mode_log)
        return;
    std::remove(captains_log_path().c_str());
    // Cleared here because load_player_log keeps the old lines if the new file cannot be opened.
    log_lines.clear();
    gamer->captainsLogDate();
    load_player_log();
    // Loading opens on the last page, so the start is put back to show the fresh log from its top.
    log_page_start = 0;
    draw_log_page(log_page_start);
    commlink_mode = mode_log;
}

// The reason decides the mode, act_on_mode may change it, and only then are the buttons chosen.
// After the wait the temporary state is released, the menu lock is put back as it was, and the
// exit rule uses the mode the player ended on.
int commlink_screen()
{
    if (gamer == nullptr)
        return 0;
    log_lines.clear();
    commlink_mode = commlink_mode_for_reason(commlink_reason.c_str(), gamer->gameMode == game_mode_instant_action);
    if (commlink_mode < 0) {
        report_fatal_error(text_lookup("COMMLINK_INVALIDARG"));
        shutdown_and_exit(-1);
    }
    ui_hotspots_reset(1, 1);
    set_screen_background(commlink_mode != mode_log ? "com-dead.bmp" : "com-log.bmp");
    const uint8_t menu_lock = ui_lock_screen_menu(0);
    act_on_mode();
    register_buttons();
    const int result = ui_wait_command();
    ui_bitmap_free(&screen_bitmap);
    ui_hotspots_reset(1, 1);
    ui_lock_screen_menu(menu_lock);
    log_lines.clear();
    // The reason is used up here; otherwise the next opening would deliver the same message again
    // instead of showing the log.
    commlink_reason.clear();
    apply_exit_rule();
    // A message that ends the game sets exit code 2 for the frame and returns 0 in place of the
    // command that closed the page.
    if (active_screen == screen_exit) {
        *front_end_links.frame_exit_code = 2;
        return 0;
    }
    return result;
}
