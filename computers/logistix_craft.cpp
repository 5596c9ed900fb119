// The LOGISTIX craft and systems page: the capital ship's decks and its craft in a strip, the
// chosen entry's picture and systems, the engineers' assignments, clearing a deck of radiation
// and servicing the craft the player sits in while docked.
#include "computers/logistix_craft.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "computers/craft_bays.h"
#include "computers/craft_buttons.h"
#include "computers/craft_entries.h"
#include "computers/craft_systems.h"
#include "computers/logistix.h"
#include "computers/logistix_repair.h"
#include "computers/page_frame.h"
#include "computers/screen_frame.h"
#include "computers/wipe_transition.h"
#include "core/asset_manager.h"
#include "core/game_clock_text.h"
#include "core/item_defs.h"
#include "core/text_table.h"
#include "draw/g2d_shapes.h"
#include "frontend/panel_transition.h"
#include "frontend/popup_lists.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "render/gfx.h"
#include "ship/craft_records.h"
#include "ship/crew_table.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/ship_systems.h"

// The chosen system's offset within its entry, and the screen row it stands on. Both are -1 when
// none is chosen, and they have to change together.
int selected_system = -1;
int selected_system_row = -1;
int materials_page = 0;
// Five actions, each with a normal and a lit bitmap. This array and the left arrow lie outside the
// unnamed namespace, yet this page loads and frees them.
ui_bitmap repair_action_bitmaps[5][2] = {};
ui_bitmap logistix_left_arrow = {0, 0, -1, 0};

namespace {

constexpr int strip_top = 608;
constexpr int strip_left = 115;
constexpr int picture_top = 48;
constexpr int picture_left = 48;
constexpr int picture_height = 438;
constexpr int picture_width = 583;
// The renderer's flag of a texture drawn into.
constexpr uint32_t picture_target_flag = 0x800;
constexpr int list_first_y = 175;
constexpr int list_row_step = 20;
// One past the real kinds 0 to 3; it marks that the strip shows the kind buttons instead of one
// kind's entries.
constexpr int no_strip_kind = 4;
constexpr int radiation_neutraliser = 33;
// Assignment codes are told apart by size: up to 736 a system under repair, 737 to 741 a location
// being cleared of radiation, above that a plain posting.
constexpr int engineer_last_radiation_code = 741;
constexpr int engineer_last_system_job = 736;
constexpr int radiation_chief_engineer = 1;
constexpr int radiation_cleared_report = 435;
constexpr uint32_t page_grey = 0xFFAAAAAA;
constexpr uint32_t page_green = 0xFF55FF55;
constexpr uint32_t page_red = 0xFFAA0000;
constexpr uint32_t page_yellow = 0xFFFFFF00;

int systems_page = 0;
// Index of the leftmost entry in the strip; it moves in steps of four.
int craft_list_first = 0;
int craft_list_kind = no_strip_kind;
int16_t engineer_page_start = 0;
// The systems on the page last drawn, as offsets by screen row. Row drawing and row_of_offset rely
// on it, so draw_system_list refills it before drawing.
SystemListPage shown_rows{};

ui_bitmap right_arrow = {0, 0, -1, 0};
ui_bitmap right_arrow_dim = {0, 0, -1, 0};
ui_bitmap deck_bitmaps[4] = {};
ui_bitmap kind_strip = {0, 0, -1, 0};
ui_bitmap service_button = {0, 0, -1, 0};
ui_bitmap readiness_frame = {0, 0, -1, 0};
ui_bitmap readiness_fill = {0, 0, -1, 0};
ui_bitmap picture = {0, 0, -1, 0};

void draw_system_list();
void show_kind_buttons();
int show_craft_detail(const ui_hotspot* spot);

// Craft type 0 stands for the capital ship itself; anything else is a smaller craft the player
// sits in, and the page then stays on that craft.
bool in_own_craft()
{
    return gamer->craftType != 0;
}

bool docked()
{
    return gamer->dockLocation[0] != '\0';
}

void load_craft_art()
{
    char name[32];
    ui_bitmap_load("ar41.bmp", &logistix_left_arrow);
    ui_bitmap_load("ar51.bmp", &right_arrow);
    ui_bitmap_load("ar50.bmp", &right_arrow_dim);
    for (int row = 0; row < 5; ++row) {
        for (int lit = 0; lit < 2; ++lit) {
            std::snprintf(name, sizeof name, "lxcbut%d%d.bmp", row, lit);
            ui_bitmap_load(name, &repair_action_bitmaps[row][lit]);
        }
    }
    for (int deck = 0; deck < 4; ++deck) {
        std::snprintf(name, sizeof name, "lx-deck%d.bmp", deck + 1);
        ui_bitmap_load(name, &deck_bitmaps[deck]);
    }
    ui_bitmap_load("lx-but.bmp", &kind_strip);
    ui_bitmap_load("lxcrb0.bmp", &service_button);
}

// Also frees bitmaps load_craft_art does not load: the readiness bar's pair, loaded by the page
// function, and the picture, made by load_picture.
void free_craft_art()
{
    for (ui_bitmap* bitmap : {&logistix_left_arrow, &right_arrow, &right_arrow_dim, &kind_strip, &service_button,
             &readiness_frame, &readiness_fill, &picture})
        ui_bitmap_free(bitmap);
    for (auto& pair : repair_action_bitmaps) {
        ui_bitmap_free(&pair[0]);
        ui_bitmap_free(&pair[1]);
    }
    for (ui_bitmap& deck : deck_bitmaps)
        ui_bitmap_free(&deck);
}

// The selection follows the craft the player sits in: fighters, shuttles and their kin, vehicles.
void follow_player_craft()
{
    // Aboard the capital ship the selection is left to the player. In a smaller craft it is forced
    // to that craft, and any chosen system is dropped.
    if (!in_own_craft())
        return;
    selected_craft_index = gamer->craftIndex;
    selected_system = -1;
    switch (gamer->craftType) {
    case 1: selected_craft_kind = 1; break;
    case 2:
    case 6:
    case 7:
    case 8: selected_craft_kind = 2; break;
    default: selected_craft_kind = 3; break;
    }
}

// True for a call made by the code itself, which passes no spot, or while button bit 0 is down.
// The strip's handlers light the button first and go no further when this is false.
bool craft_button_held(const ui_hotspot* spot)
{
    return spot == nullptr || (ui_mouse_buttons & 1) != 0;
}

// A commander sees the class's own picture, other careers the model they fly.
std::string picture_file(int kind, int n)
{
    const AssetClass* const asset = craft_class_of(kind, n);
    std::string name = gamer->career == 0 && asset != nullptr ? asset->name() : gamer->assetModel;
    // Both branches strip the file ending and keep the dot, so adding bmp makes a picture name:
    // abc.xy loses two characters and becomes abc.bmp, and in the other branch abc.xyz is cut
    // after its last dot with the same result.
    if (gamer->career == 0) {
        if (name.size() >= 2)
            name.resize(name.size() - 2);
    } else {
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.resize(dot + 1);
    }
    return name + "bmp";
}

// The file's picture resampled to the page's picture size, whatever size the file has.
void load_picture(int kind, int n)
{
    ui_bitmap_free(&picture);
    // The size is set before anything is loaded, so the page can lay out and wipe the picture area
    // even when the file gave no texture.
    picture = {picture_height, picture_width, -1, 0};
    ui_bitmap file = {0, 0, -1, 0};
    ui_bitmap_load(picture_file(kind, n).c_str(), &file);
    if (renderer != nullptr && file.texture >= 0) {
        picture.texture = renderer->createTexture(picture_width, picture_height, "Craft picture", 0, picture_target_flag);
        picture.render_target = 1;
        renderer->resampleTexture(picture.texture, file.texture);
    }
    // The page's picture has its own resampled texture, so the file's can go at once.
    ui_bitmap_free(&file);
}

void draw_title(const char* name)
{
    // Titles appear only for a player who commands the capital ship. An empty name just erases the
    // old title, which show_strip_of_kind uses.
    if (gamer->commandsCapitalShip != 1)
        return;
    blit_background_region(picture_top - 10, picture_left, 20, picture_width);
    set_text_color(page_green);
    ui_text_centre(picture_top - 10, picture_left + picture_width / 2, name);
}

void clear_right_panel()
{
    logistix_clear_repair_panel();
}

// --- engineer assignments ---

const char* assignment_line(const PERSON_CLASS& person, int position, char (&line)[96])
{
    const int job = person.getAssignment();
    // Above 741 the line gives the person's status, else the location being cleared. The text is
    // built in the caller's buffer and the same pointer is returned, so it lasts only as long as
    // that buffer.
    if (job > engineer_last_radiation_code) {
        const char* const status =
            position < crew_hidden_engineers_first ? gamer->personStatusText(position) : person.statusWord();
        std::snprintf(line, sizeof line, "%s %s", text_lookup("LOGISTIX_SELOCATION"), status);
    } else {
        std::snprintf(line, sizeof line, "%s %s", text_lookup("LOGISTIX_SECLEARRADIATION"), location_name(job));
    }
    return line;
}

// The first case that fits wins: an inactive person shows a status word, then the two free
// assignments show as available, and only then is the code compared by size. A system job takes
// two lines, the second 13 pixels lower, which fits the 32 pixel spacing.
void draw_engineer(const PERSON_CLASS& person, int position, int number, int y)
{
    char text[96];
    std::snprintf(text, sizeof text, "%d)", number);
    set_text_color(page_grey);
    ui_text_right(y, 593, text);
    const int job = person.getAssignment();
    if (!person.isActive()) {
        ui_text_left(y, 600, person.statusWord());
    } else if (job == ASSIGN_ON_STATION || job == ASSIGN_OFF_DUTY) {
        ui_text_left(y, 600, text_lookup("LOGISTIX_SEAVAILABLE"));
    } else if (job > engineer_last_system_job) {
        set_text_color(page_green);
        ui_text_left(y, 600, assignment_line(person, position, text));
    } else {
        set_text_color(page_green);
        ui_text_left(y, 600, location_name(job));
        // No record or no definition for the job leaves the system's name blank; the location and
        // the end time are still drawn.
        const ship_system* const system = gamer->systemRecord(job);
        const SystemDef* const definition = system != nullptr ? system_def_of(system->kind) : nullptr;
        ui_text_left(y, 720, definition != nullptr ? definition->name : "");
        set_text_color(page_yellow);
        ui_text_left(y + 13, 600, format_game_datetime(gamer->repairEndTime(job)).c_str());
    }
}

void draw_engineer_assignments(int start);

int page_engineers(const ui_hotspot* spot)
{
    draw_engineer_assignments(spot->command);
    return 0;
}

void draw_engineer_assignments(int start)
{
    // At a base the list is fixed to the ten positions from 20 on, whatever start was asked for.
    // Aboard, start is 0 or 10, from the arrows' commands.
    engineer_page_start = static_cast<int16_t>(logistix_at_base != 0 ? 20 : start);
    ui_hotspots_reset(3, 0);
    blit_background_region(96, 528, 608, 496);
    set_text_color(page_grey);
    ui_text_centre(120, 752, text_lookup("LOGISTIX_SEASSIGNMENTS"));
    int rows = 0;
    for (int i = 0; i < 10; ++i) {
        const int position = crew_system_engineers.first_position + engineer_page_start + i;
        const PERSON_CLASS* const person = gamer->crew[static_cast<size_t>(position)].get();
        if (person == nullptr || !person->isReal())
            continue;
        // Numbers follow the position, not the screen row, so an empty post leaves a gap in the
        // numbering but none on screen. The base's people count from 1 again; aboard, the second
        // page begins at 11.
        const int number = engineer_page_start == 20 ? i + 1 : engineer_page_start + i + 1;
        draw_engineer(*person, position, number, 143 + 32 * rows++);
    }
    if (logistix_at_base != 0)
        return;
    // The down arrow works only when the second page's first post is filled. The arrow that cannot
    // be used is drawn as a plain picture without a hot spot.
    const PERSON_CLASS* const eleventh = gamer->crew[static_cast<size_t>(crew_system_engineers.first_position + 10)].get();
    if (engineer_page_start == 0 && eleventh != nullptr && eleventh->isReal()) {
        ui_blit(arrow_bitmaps[0][0], 606, 521, 1);
        ui_button(&arrow_bitmaps[1][1], 624, 521, 3, 10, page_engineers);
    } else if (engineer_page_start != 0) {
        ui_button(&arrow_bitmaps[0][1], 606, 521, 3, 0, page_engineers);
        ui_blit(arrow_bitmaps[1][0], 624, 521, 1);
    }
}

void redraw_engineers()
{
    draw_engineer_assignments(0);
}

// --- the strip of entries ---

int scroll_strip(const ui_hotspot* spot);

int strip_width()
{
    return kind_strip.width;
}

// The panel slides over what the strip's place shows now: forward from the right, backward from
// the left.
void slide_strip(const ui_bitmap& panel, int direction)
{
    // What is on screen now is grabbed first, because the transition needs both images. The grab
    // is freed here, while the panel stays the caller's to free.
    ui_bitmap shown = {0, 0, -1, 0};
    ui_subscreen_grab(&shown, strip_top, strip_left, panel.height, panel.width);
    ui_slide_transition(shown, panel, strip_top, strip_left, direction);
    ui_bitmap_free(&shown);
}

// The clicked button stays lit as part of the strip until the strip changes.
void keep_lit(int top, int left, int bottom, int right)
{
    const ui_hotspot clicked = {.top = top, .left = left, .bottom = bottom, .right = right, .command = 0};
    set_hover_region(nullptr);
    set_hover_region(&clicked);
    set_hover_region(nullptr);
    ui_hover = {.command = -1};
}

// Craft buttons repeat after craft_button_count entries, so any n works for them. Decks have four
// pictures and no wrap, so n must stay below 4 there.
ui_bitmap& entry_picture(int n)
{
    return craft_list_kind == 0 ? deck_bitmaps[n] : craft_button_bitmaps[n % craft_button_count][1];
}

// The entries of the strip side by side on black, as wide as the kind buttons' strip.
void compose_entry_strip(ui_bitmap* panel)
{
    ui_subscreen_create(panel, nullptr, kind_strip.height, strip_width());
    if (renderer != nullptr)
        renderer->fillTexture(panel->texture, 0xFF000000);
    const int count = bay_count(craft_list_kind);
    int x = 0;
    for (int n = craft_list_first; n < count && n < craft_list_first + 4; ++n) {
        const ui_bitmap& bitmap = entry_picture(n);
        // Cuts an entry at the strip's right edge: with a strip of 400 and bitmaps of 150, the
        // third starts at 304 and gets 96. Past the edge the width is negative and nothing is
        // copied.
        const int width = std::min(bitmap.width, strip_width() - x);
        if (width > 0)
            ui_blit_into(panel, bitmap, 0, 0, std::min(bitmap.height, kind_strip.height), width, 0, x, 0);
        x += bitmap.width + 2;
    }
}

// Slides in a picture of the entries only; draw_entry_strip has to follow, as it puts the real
// buttons in the same place.
void slide_entry_strip_in()
{
    ui_bitmap panel = {0, 0, -1, 0};
    compose_entry_strip(&panel);
    slide_strip(panel, 1);
    ui_bitmap_free(&panel);
}

void draw_entry_strip()
{
    // The erased area spans the strip and both arrows, as either arrow may change with the page.
    blit_background_region(strip_top, strip_left - logistix_left_arrow.width, kind_strip.height + 2,
        strip_width() + logistix_left_arrow.width + right_arrow.width + 2);
    ui_hotspots_reset(2, 0);
    const int count = bay_count(craft_list_kind);
    int x = strip_left;
    // Lays out up to four entries with the same 2 pixel gap as compose_entry_strip, so nothing
    // jumps when the slide ends.
    for (int n = craft_list_first; n < count && n < craft_list_first + 4; ++n) {
        ui_bitmap& bitmap = entry_picture(n);
        ui_button(&bitmap, strip_top, x, 2, n, show_craft_detail);
        x += bitmap.width + 2;
    }
    const int arrow_x = strip_left + strip_width();
    if (craft_list_first + 4 < count)
        ui_button(&right_arrow, strip_top, arrow_x, 2, 4, scroll_strip);
    else
        ui_blit(right_arrow_dim, strip_top, arrow_x, 1);
    // Always a working button, even at the first entry, where scroll_strip takes the same -4 as a
    // wish to return to the kind buttons.
    ui_button(&logistix_left_arrow, strip_top, strip_left - logistix_left_arrow.width, 2, -4, scroll_strip);
}

void reveal_picture()
{
    blit_background_region(picture_top, picture_left, picture_height, picture_width);
    wipe_transition(picture, picture_top, picture_left, 1, -8, true);
}

void show_strip_of_kind(int kind)
{
    // Set before the slide, since the strip's count and pictures are looked up through these
    // values.
    craft_list_first = 0;
    craft_list_kind = kind;
    selected_craft_kind = kind;
    slide_entry_strip_in();
    draw_entry_strip();
    // The picture takes the place of the engineers' list.
    ui_hotspots_reset(3, 1);
    blit_background_region(96, 528, 608 - 96, 496);
    // Entry 0 serves as a preview: only its picture is shown, with no title or systems until an
    // entry is pressed.
    load_picture(kind, craft_list_first);
    reveal_picture();
    draw_title("");
    clear_right_panel();
}

int show_kind_strip(const ui_hotspot* spot)
{
    if (!in_own_craft()) {
        ui_blit(kind_strip, strip_top, strip_left, 1);
        keep_lit(spot->top, spot->left, spot->bottom, spot->right);
    }
    if (!craft_button_held(spot))
        return 0;
    // Stopped before the page changes, or the next tick would draw the engineers' list over the
    // picture.
    ui_tick_hook = nullptr;
    show_strip_of_kind(spot->command);
    return 0;
}

int scroll_strip(const ui_hotspot* spot)
{
    // Going back from the first four entries leaves the kind. Otherwise the strip moves by four,
    // so from 4 it returns to 0.
    if (spot->command < 0 && craft_list_first == 0) {
        slide_strip(kind_strip, -1);
        show_kind_buttons();
        return 0;
    }
    craft_list_first += spot->command;
    draw_entry_strip();
    return 0;
}

void show_kind_buttons()
{
    craft_list_kind = no_strip_kind;
    ui_hotspots_reset(2, 1);
    blit_background_region(strip_top, strip_left - logistix_left_arrow.width, kind_strip.height + 2,
        strip_width() + logistix_left_arrow.width + right_arrow.width + 2);
    // Only aboard the capital ship does this view show the engineers, and the tick hook then keeps
    // their list current.
    if (!in_own_craft()) {
        redraw_engineers();
        ui_tick_hook = redraw_engineers;
    }
    ui_blit(kind_strip, strip_top, strip_left, 1);
    const int width = kind_strip.width;
    // The strip is one bitmap cut into four equal parts: at a width of 400, kind 1 answers from
    // 100 to 199. A kind with no bays gets no hot spot, so its part stays visible but dead.
    for (int kind = 0; kind < 4; ++kind) {
        if (bay_count(kind) > 0)
            ui_hotspot_add(strip_top, strip_left + kind * width / 4, strip_top + kind_strip.height,
                strip_left + (kind + 1) * width / 4 - 1, 2, kind, show_kind_strip);
    }
}

// --- the chosen entry ---

void draw_craft_readiness();

// The states are tested one by one, so a title can carry more than one suffix.
std::string entry_title()
{
    std::string title = craft_entry_name(selected_craft_kind, selected_craft_index);
    if (craft_deployed(selected_craft_kind, selected_craft_index))
        title += "  - DEPLOYED";
    if (craft_destroyed(selected_craft_kind, selected_craft_index))
        title += "  - DESTROYED";
    if (deck_radiated(selected_craft_kind, selected_craft_index))
        title += "  - HIGH RADIATION";
    return title;
}

int service_craft(const ui_hotspot* spot);

void draw_detail()
{
    ui_hotspots_reset(3, 1);
    // Has to run before the readiness, title and system list, which all read the selected craft.
    follow_player_craft();
    blit_background_region(picture_top, picture_left, picture_height, picture_width);
    ui_blit(picture, picture_top, picture_left, 1);
    if (in_own_craft() && docked()) {
        ui_button(&service_button, 600, 715, 3, 0, service_craft);
        draw_craft_readiness();
    }
    draw_title(entry_title().c_str());
    draw_system_list();
}

void refresh_detail();

int show_craft_detail(const ui_hotspot* spot)
{
    if (spot != nullptr && !in_own_craft()) {
        // Drawing the strip again puts out the button lit before, then the one under the mouse is
        // lit.
        draw_entry_strip();
        keep_lit(spot->top, spot->left, spot->bottom, spot->right);
    }
    if (!craft_button_held(spot))
        return 0;
    ui_tick_hook = refresh_detail;
    // The old system, row and page belong to the entry shown before, which may have fewer systems,
    // so all three go back to their start before the list is drawn.
    selected_system = -1;
    selected_system_row = -1;
    systems_page = 0;
    // Without a spot the call comes from the page opening in the player's own craft, and the index
    // set by follow_player_craft is kept.
    if (spot != nullptr)
        selected_craft_index = spot->command;
    load_picture(selected_craft_kind, selected_craft_index);
    draw_detail();
    return 0;
}

const char* system_label(int kind, const ship_system& system, char (&label)[80])
{
    const SystemDef* const definition = system_def_of(system.kind);
    const char* const name = definition != nullptr ? definition->name : "";
    // The place in this array is also the upgrade list's number: kind 63 is third, so it reads
    // list 2 and upgradeLevel[2].
    static constexpr int upgraded_kinds[] = {51, 52, 63, 64};
    for (int list = 0; list < 4; ++list) {
        if (kind == upgraded_kinds[list]) {
            const AssetClass* const ship = gamer->getAssetClass();
            const int item = ship != nullptr ? ship->upgradeItem(list, gamer->upgradeLevel[list]) : no_item;
            // An item outside the table leaves the brackets empty rather than reading past the
            // table.
            const char* const upgrade = item >= 0 && item < item_def_count && item_defs != nullptr ? item_defs[item].name : "";
            std::snprintf(label, sizeof label, "%s [%s]", name, upgrade);
            return label;
        }
    }
    std::snprintf(label, sizeof label, "%s", name);
    return label;
}

int select_system(const ui_hotspot* spot);

void draw_system_row(int row, bool highlighted)
{
    // The row must be below shown_rows.count. If the entry no longer has the system, nothing is
    // drawn.
    const int k = shown_rows.offsets[row];
    const ship_system* const system = entry_system(selected_craft_kind, selected_craft_index, k);
    if (system == nullptr)
        return;
    const int y = list_first_y + list_row_step * row;
    const uint32_t colour = system_colour(system->status, system->health);
    blit_background_region(y - 2, 615, 23, 356);
    if (highlighted)
        fill_rect_clip(622, y - 2, 962, y + 20, colour, false);
    set_row_text(colour, highlighted);
    char label[80];
    ui_text_left(y + 1, 624, system_label(entry_system_kind(selected_craft_kind, selected_craft_index, k), *system, label));
    char health[16];
    std::snprintf(health, sizeof health, "%d%%", system->health);
    ui_text_right(y + 1, 960, health);
    // Puts the text state back to plain after a highlighted row, for whatever is drawn next.
    set_row_text(colour, false);
}

int page_systems(const ui_hotspot* spot)
{
    // The command is -1 or 1. A row number means another system on the new page, so the selection
    // and its repair panel are cleared before drawing.
    systems_page += spot->command;
    selected_system = -1;
    selected_system_row = -1;
    ui_hotspots_reset(3, 0);
    clear_right_panel();
    draw_system_list();
    return 0;
}

bool neutraliser_at_hand()
{
    if (gamer->itemCount(radiation_neutraliser) > 0)
        return true;
    return base_supplies_free() && gamer->marketStock(radiation_neutraliser) > 0;
}

int clear_radiation(const ui_hotspot* spot)
{
    // The button passes the selected craft index, which for a radiated entry is the deck number.
    const int deck = spot->command;
    if (base_supplies_free())
        gamer->marketAddStock(radiation_neutraliser, -1);
    else
        gamer->addItems(radiation_neutraliser, -1);
    gamer->deckDecontamination[deck] = 0;
    gamer->decontaminateDeck(deck);
    const PERSON_CLASS* const chief = gamer->crew[radiation_chief_engineer].get();
    // The report comes from the person at crew position 1 and only while on station. Marking it as
    // given keeps it from being queued a second time, whichever deck is cleared later.
    if (chief != nullptr && chief->getAssignment() == ASSIGN_ON_STATION &&
        !gamer->reportGiven(radiation_cleared_report, 0, 0)) {
        gamer->queueReport(radiation_chief_engineer, radiation_cleared_report);
        gamer->markReportGiven(radiation_cleared_report, 0, 0);
    }
    // Drawn again because the title's radiation suffix and the clearing button depend on the
    // deck's state, which has just changed.
    draw_detail();
    draw_condition_line(700, 790);
    return 0;
}

void draw_not_aboard()
{
    clear_right_panel();
    std::string line = craft_entry_name(selected_craft_kind, selected_craft_index);
    line += " ";
    // Called for entries that are not aboard; one that is not deployed is reported as destroyed.
    line += text_lookup(craft_deployed(selected_craft_kind, selected_craft_index) ? "LOGISTIX_CRAFTDEPLOYED"
                                                                                   : "LOGISTIX_CRAFTDESTROYED");
    set_text_color(page_red);
    ui_text_centre(505, 754, line.c_str());
}

void draw_system_list()
{
    blit_background_region(80, 620, 515, 390);
    if (!craft_aboard(selected_craft_kind, selected_craft_index)) {
        draw_not_aboard();
        return;
    }
    shown_rows = system_list_page(selected_craft_kind, selected_craft_index, systems_page);
    for (int row = 0; row < shown_rows.count; ++row) {
        draw_system_row(row, row == selected_system_row);
        const int y = list_first_y + list_row_step * row;
        // The hot spot carries the system's offset, not its row, and select_system finds the row
        // again through row_of_offset.
        ui_hotspot_add(y, 615, y + 16, 970, 3, shown_rows.offsets[row], select_system);
    }
    if (systems_page > 0)
        ui_button(&arrow_bitmaps[0][1], 225, 964, 3, -1, page_systems);
    if (shown_rows.more)
        ui_button(&arrow_bitmaps[1][1], 249, 964, 3, 1, page_systems);
    // The clearing line sits straight below the last system: after ten rows it is at 175 + 200 =
    // 375. It is offered only when the deck is radiated and a neutraliser can be had.
    const int y = list_first_y + list_row_step * shown_rows.count;
    if (deck_radiated(selected_craft_kind, selected_craft_index) && neutraliser_at_hand()) {
        set_text_color(page_red);
        ui_text_button_left(y, 560, text_lookup("LOGISTIX_CLEARRADIATION"), 3, selected_craft_index, clear_radiation);
        ui_button(&arrow_bitmaps[3][1], y, 528, 3, selected_craft_index, clear_radiation);
    }
}

int row_of_offset(int k)
{
    for (int row = 0; row < shown_rows.count; ++row) {
        if (shown_rows.offsets[row] == k)
            return row;
    }
    return -1;
}

int select_system(const ui_hotspot* spot)
{
    ui_tick_hook = refresh_detail;
    const int row = row_of_offset(spot->command);
    // Ignores a system that is not on the shown page and a repeat click on the chosen one, whose
    // panel is kept current by refresh_detail.
    if (row < 0 || row == selected_system_row)
        return 0;
    // The old row is drawn plain while its number is still known; after the next lines it would
    // stay highlighted.
    if (selected_system_row >= 0)
        draw_system_row(selected_system_row, false);
    selected_system = spot->command;
    selected_system_row = row;
    draw_system_row(row, true);
    logistix_repair_options(selected_system_id(), 0);
    return 0;
}

// Runs as the tick hook while an entry is shown, so health figures and repair status follow the
// game. The craft can leave while the page is open, so being aboard is tested each time.
void refresh_detail()
{
    logistix_blank_menu_buttons();
    if (!craft_aboard(selected_craft_kind, selected_craft_index)) {
        draw_not_aboard();
        return;
    }
    const int system = selected_system;
    const int row = selected_system_row;
    draw_system_list();
    selected_system = system;
    selected_system_row = row;
    if (row >= 0) {
        draw_system_row(row, true);
        logistix_repair_status(selected_system_id(), true);
    }
}

// --- the player's own craft at a base ---

struct CraftReadiness {
    // In percent: it is drawn as it stands, and servicing sets it to 100.
    int charge;
    int loaded_mounts;  // -1: a shuttle, which has none
};

CraftReadiness craft_readiness()
{
    const int n = gamer->craftIndex;
    // An index outside the records reads as no charge and no mounts, so the weapons row is left
    // out.
    if (n < 0 || n >= craft_records_per_kind)
        return {0, -1};
    const int16_t* mounts = nullptr;
    int charge = 0;
    // The kind comes from the selection but the index from the player, so the selection must
    // already follow the player's craft, as draw_detail makes sure.
    switch (selected_craft_kind) {
    case 1:
        charge = gamer->fighters[n].charge;
        mounts = gamer->fighters[n].loadout;
        break;
    case 2: charge = gamer->shuttles[n].charge; break;
    default:
        charge = gamer->vehicles[n].charge;
        mounts = gamer->vehicles[n].loadout;
        break;
    }
    // Stays -1 for a craft without mounts and becomes 0 once there are mounts to count, so an
    // empty fighter still shows 0 percent.
    int loaded = -1;
    if (mounts != nullptr) {
        loaded = 0;
        for (int i = 0; i < craft_loadout_size; ++i)
            loaded += mounts[i] != no_item ? 1 : 0;
    }
    return {charge, loaded};
}

// The charge and the loaded mounts go below the picture, left of the repair panel.
constexpr int readiness_top = 500;
constexpr int readiness_value_right = 330;
constexpr int readiness_bar_left = 340;

void draw_readiness_row(int y, const char* key, int percent)
{
    // Erases from the label through the end of the bar, so a shorter figure leaves nothing of a
    // longer one behind.
    blit_background_region(y, picture_left, 25, readiness_bar_left + readiness_frame.width - picture_left);
    set_text_color(page_grey);
    ui_text_left(y, picture_left, text_lookup(key));
    char value[16];
    std::snprintf(value, sizeof value, "%d%%", percent);
    set_text_color(logistix_level_colour(percent, 100));
    ui_text_right(y, readiness_value_right, value);
    logistix_draw_bar(readiness_frame, readiness_fill, y, readiness_bar_left, percent);
}

void draw_craft_readiness()
{
    const CraftReadiness readiness = craft_readiness();
    draw_readiness_row(readiness_top, "LOGISTIX_POWERCHG", readiness.charge);
    // There are ten mounts, so each is worth 10 percent: 7 loaded shows 70.
    if (readiness.loaded_mounts >= 0)
        draw_readiness_row(readiness_top + 27, "LOGISTIX_WEAPONSLOAD", readiness.loaded_mounts * 10);
}

void set_craft_charge(int charge)
{
    const int n = gamer->craftIndex;
    if (n < 0 || n >= craft_records_per_kind)
        return;
    switch (selected_craft_kind) {
    case 1: gamer->fighters[n].charge = static_cast<int16_t>(charge); break;
    case 2: gamer->shuttles[n].charge = static_cast<int16_t>(charge); break;
    default: gamer->vehicles[n].charge = static_cast<int16_t>(charge); break;
    }
}

int service_craft(const ui_hotspot*)
{
    ui_bitmap panel = {0, 0, -1, 0};
    // The repair area is saved first, because the repair calls in the loop may draw there, and it
    // is put back below once the list is redrawn.
    ui_subscreen_grab(&panel, 475, 555, 180, 418);
    const SystemRange range = entry_system_range(selected_craft_kind, selected_craft_index);
    // Goes through every system id of the craft, with the last one included.
    for (int id = range.first; id <= range.last; ++id) {
        logistix_repair_now(id, 2);
        logistix_repair_quote(id);
    }
    ui_hotspots_reset(3, 1);
    clear_right_panel();
    selected_system = -1;
    selected_system_row = -1;
    draw_system_list();
    ui_blit(panel, 475, 555, 0);
    ui_bitmap_free(&panel);
    // Set before draw_detail, so the readiness rows already show the full charge.
    set_craft_charge(100);
    draw_detail();
    return 0;
}

}  // namespace

// Turns the offset into a ship-wide system id: with a range starting at 40, offset 3 is 43. It
// gives -1 when no system is chosen, which callers must allow for.
int selected_system_id()
{
    if (selected_system < 0)
        return -1;
    return entry_system_range(selected_craft_kind, selected_craft_index).first + selected_system;
}

void logistix_redraw_system_row(bool highlighted)
{
    // Does nothing while no row is chosen, so it can be called at any time.
    if (selected_system_row >= 0)
        draw_system_row(selected_system_row, highlighted);
}

// Down to just above the condition line, which stays.
void logistix_clear_repair_panel()
{
    blit_background_region(475, 555, 210, ui_screen_width - 555);
}

int logistix_craft_page()
{
    load_craft_art();
    ui_hotspots_reset(2, 1);
    set_screen_background("lx-cra.bmp");
    logistix_blank_menu_buttons();
    ui_bitmap_load("slider05.bmp", &readiness_frame);
    ui_bitmap_load("slider06.bmp", &readiness_fill);
    // Must come before the test below, whose branch reads the selected kind and index.
    follow_player_craft();
    if (in_own_craft()) {
        craft_list_kind = selected_craft_kind;
        // Integer division rounds down to the group of four holding the craft: index 6 opens the
        // strip at entry 4.
        craft_list_first = selected_craft_index / 4 * 4;
        draw_entry_strip();
        // Passing no spot skips the lighting and the button test, so the detail opens without a
        // click.
        show_craft_detail(nullptr);
    } else {
        slide_strip(kind_strip, 1);
        show_kind_buttons();
        clear_right_panel();
        draw_engineer_assignments(0);
    }
    const int command = ui_wait_command();
    // Stopped before the art is freed, so no tick draws this page after it has ended.
    ui_tick_hook = nullptr;
    free_craft_art();
    ui_hotspots_reset(2, 1);
    return command;
}
