// The TACTICAL loadout page: the navigation bar from the craft kinds down to one craft and one of
// its sub-pages, and the report on a lost craft with its replacement.
#include "computers/tactical_loadout.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "computers/craft_bays.h"
#include "computers/craft_buttons.h"
#include "computers/craft_systems.h"
#include "computers/page_frame.h"
#include "computers/tactical.h"
#include "computers/tactical_loadout_rules.h"
#include "computers/tactical_mounts.h"
#include "computers/tactical_subpages.h"
#include "core/asset_manager.h"
#include "core/text_table.h"
#include "frontend/panel_transition.h"
#include "frontend/popup_lists.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "render/gfx.h"
#include "ship/gamer.h"

// Holds pictures only while tactical_loadout_screen runs. The bar takes its own height and width
// from the top bar's picture, so nothing of the bar can be laid out before loading.
LoadoutArt loadout_art;

namespace {

constexpr int bar_top = 36;
constexpr int bar_left = 109;
// How many craft buttons the strip shows at once, and also how far one paging click moves it.
constexpr int shown_craft = 4;
// The arrows that page the craft strip back and on.
constexpr int page_back_command = 10;
// Paging shares a callback with the choice of a kind, so both commands must stay clear of the
// kinds 0 to 4.
constexpr int page_on_command = 11;
constexpr int top_sections = 5;
constexpr int no_subpage = -1;
constexpr uint32_t report_colour = 0xFFAA0000;

// Picture slots: 0 weapons .. 5 drones, 6 the top bar.
constexpr int weapons_picture = subpage_weapons;
constexpr int probes_picture = 1;
constexpr int mines_picture = 2;
constexpr int crew_picture = subpage_crew;
constexpr int cargo_picture = subpage_cargo;
constexpr int drones_picture = subpage_drones;
constexpr int top_bar_picture = loadout_top_bar;

// On the capital ship, which group the mounts page shows: 0 weapons, 1 probes, 2 mines.
int loadout_subkind = 0;
// Index of the leftmost craft on the strip. It moves in steps of shown_craft and returns to 0 when
// a kind is chosen.
int loadout_craft_first = 0;
// One craft's list is on the bar.
bool craft_shown = false;
// The lost craft or drone whose replace button the report offered.
int replaced_kind = 0;
int replaced_index = 0;

void load_loadout_art()
{
    char name[16];
    for (int i = 0; i < loadout_pictures; ++i) {
        // The number in the file name is the picture slot, so the files must keep the order of the
        // slot constants.
        std::snprintf(name, sizeof name, "tlob%d.bmp", i);
        ui_bitmap_load(name, &loadout_art.pictures[i]);
    }
    ui_bitmap_load("ar41.bmp", &loadout_art.back);
    ui_bitmap_load("ar51.bmp", &loadout_art.more);
    load_craft_buttons();
    load_subpage_art();
}

void free_loadout_art()
{
    for (ui_bitmap& picture : loadout_art.pictures)
        ui_bitmap_free(&picture);
    ui_bitmap_free(&loadout_art.back);
    ui_bitmap_free(&loadout_art.more);
    free_craft_buttons();
    free_subpage_art();
}

// One entry of the bar: a picture (or one section of it) and the hot spot it registers.
struct BarEntry {
    // Points at a picture owned elsewhere, in loadout_art or among the craft buttons; the bar
    // never frees it.
    const ui_bitmap* picture;
    int command;
    ui_callback callback;
};

int bar_height()
{
    return loadout_art.pictures[top_bar_picture].height;
}

// Wipes the strip and drops its hot spots. Anything that still needs the old strip's look, such as
// slide_bar, has to run before this.
void clear_bar()
{
    blit_background_region(bar_top, bar_left, bar_height(), loadout_art.pictures[top_bar_picture].width);
    ui_hotspots_reset(2, 1);
}

// The strip's place as it shows now slides away before the panel: forward into a deeper level,
// backward towards the top.
void slide_bar(const ui_bitmap& panel, int direction)
{
    ui_bitmap shown = {0, 0, -1, 0};
    // Grabs exactly the panel's size, so that the old and the new picture cover the same area
    // during the slide. The grabbed copy is freed here; the panel remains the caller's.
    ui_subscreen_grab(&shown, bar_top, bar_left, panel.height, panel.width);
    ui_slide_transition(shown, panel, bar_top, bar_left, direction);
    ui_bitmap_free(&shown);
}

int bar_width()
{
    return loadout_art.pictures[top_bar_picture].width;
}

// Finds the offset that centres the entries within the bar: 500 pixels of pictures in a bar of 800
// start at 150. Entries wider than the bar give a negative offset, which compose_bar has to cope
// with.
int entries_left(const BarEntry* entries, int count)
{
    int width = 0;
    for (int i = 0; i < count; ++i)
        width += entries[i].picture->width;
    return (bar_width() - width) / 2;
}

// Once one craft is chosen, its kind's section of the top bar and its lit button stand at the
// bar's left; section -1 shows none.
struct BarLead {
    int section;
    const ui_bitmap* button;
};
constexpr BarLead no_lead = {-1, nullptr};

int section_width()
{
    return bar_width() / top_sections;
}

// Limits the button to the bar's height, so that it does not reach out of the panel or below the
// strip.
int lead_button_height(const BarLead& lead)
{
    return std::min(lead.button->height, bar_height());
}

// Paints the lead into the sliding panel from x 0, where draw_lead paints the same on the screen
// from bar_left. The two must place things alike, or the bar would jump when the slide ends.
void compose_lead(const BarLead& lead, ui_bitmap* panel)
{
    if (lead.section < 0)
        return;
    const int width = section_width();
    ui_blit_into(panel, loadout_art.pictures[top_bar_picture], 0, lead.section * width, bar_height(), width, 0, 0, 0);
    ui_blit_into(panel, *lead.button, 0, 0, lead_button_height(lead), lead.button->width, 0, width, 0);
}

void draw_lead(const BarLead& lead)
{
    if (lead.section < 0)
        return;
    const int width = section_width();
    ui_blit_part(loadout_art.pictures[top_bar_picture], 0, lead.section * width, bar_height(), width, bar_top,
        bar_left, 0);
    ui_blit_part(*lead.button, 0, 0, lead_button_height(lead), lead.button->width, bar_top, bar_left + width, 0);
}

// The entries' pictures side by side, centred on black in a picture the size of the top bar.
void compose_bar(const BarEntry* entries, int count, const BarLead& lead, ui_bitmap* panel)
{
    // Leaves the panel to the caller, who frees it; show_bar does so straight after the slide.
    ui_subscreen_create(panel, nullptr, bar_height(), bar_width());
    if (renderer != nullptr)
        renderer->fillTexture(panel->texture, 0xFF000000);
    compose_lead(lead, panel);
    int x = entries_left(entries, count);
    for (int i = 0; i < count; ++i) {
        const ui_bitmap& picture = *entries[i].picture;
        // A picture that does not fit wholly inside the panel is left out, yet x still advances so
        // that the others keep their places.
        if (x >= 0 && x + picture.width <= bar_width())
            ui_blit_into(panel, picture, 0, 0, std::min(picture.height, bar_height()), picture.width, 0, x, 0);
        x += picture.width;
    }
}

// Slides in a composed picture of the new bar, then draws the bar again with live buttons. The
// slide comes before clear_bar because it copies the old strip from the screen; the buttons come
// after, because clear_bar drops the spots.
void show_bar(const BarEntry* entries, int count, int direction, const BarLead& lead = no_lead)
{
    ui_bitmap panel = {0, 0, -1, 0};
    compose_bar(entries, count, lead, &panel);
    slide_bar(panel, direction);
    ui_bitmap_free(&panel);
    clear_bar();
    draw_lead(lead);
    // The same offset as in compose_bar, moved by the bar's place on the screen, so the buttons
    // land on the pictures that slid in.
    int x = bar_left + entries_left(entries, count);
    for (int i = 0; i < count; ++i) {
        // ui_button takes a pointer to a changeable picture, while the entries hold constant ones.
        ui_bitmap* const picture = const_cast<ui_bitmap*>(entries[i].picture);
        ui_button(picture, bar_top, x, 2, entries[i].command, entries[i].callback)->flags = UI_HOTSPOT_HOVER;
        x += picture->width;
    }
}

int show_top(const ui_hotspot* spot);
int open_subpage(const ui_hotspot* spot);

bool loadout_clicked()
{
    return ui_mouse_buttons != 0;
}

void draw_top_bar()
{
    clear_bar();
    const ui_bitmap& bar = loadout_art.pictures[top_bar_picture];
    ui_blit(bar, bar_top, bar_left, 1);
    const int section = section_width();
    // Section 0 the transporter, 1-4 the capital ship, fighters, shuttles, vehicles.
    for (int s = 0; s < top_sections; ++s) {
        // Sections and kinds are numbered differently: section 0 is kind 4, and sections 1 to 4
        // are kinds 0 to 3.
        const int kind = s == 0 ? 4 : s - 1;
        // A kind without craft keeps its picture but gets no hot spot, so it cannot be chosen. The
        // transporter is not tested.
        if (kind != 4 && bay_count(kind) <= 0)
            continue;
        // The right edge is one pixel short of the next section's left edge, so neighbouring spots
        // do not overlap.
        ui_hotspot_add(bar_top, bar_left + s * section, bar_top + bar.height - 1, bar_left + (s + 1) * section - 1, 2,
            kind, tactical_show_craft_kind)->flags = UI_HOTSPOT_HOVER;
    }
}

// Returns the bar to its top level. A null spot means the page is just opening: no click is asked
// for and nothing slides, since no earlier bar is on the screen.
int show_top(const ui_hotspot* spot)
{
    if (spot != nullptr && !loadout_clicked())
        return 0;
    blit_background_region(76, 0, 611, 1024);
    ui_hotspots_reset(3, 1);
    // Has to come before draw_top_bar, which wipes the strip that slides away.
    if (spot != nullptr)
        slide_bar(loadout_art.pictures[top_bar_picture], -1);
    craft_shown = false;
    draw_top_bar();
    return 0;
}

// The ship's type decides the entries: an unarmed transport has probes only, an armed transport
// mines and probes, other types weapons too. With the back arrow that is four at most, the size of
// the array.
void show_ship_list()
{
    const AssetClass* const asset = gamer->getAssetClass();
    const char* const type = asset != nullptr ? asset->type_text : "";
    BarEntry entries[4] = {{&loadout_art.back, 0, show_top}};
    int count = 1;
    if (std::string_view(type) != "unarmed transport" && std::string_view(type) != "armed transport")
        entries[count++] = {&loadout_art.pictures[weapons_picture], weapons_picture, open_subpage};
    if (std::string_view(type) != "unarmed transport")
        entries[count++] = {&loadout_art.pictures[mines_picture], mines_picture, open_subpage};
    entries[count++] = {&loadout_art.pictures[probes_picture], probes_picture, open_subpage};
    show_bar(entries, count, 1);
}

// Shows up to four craft from loadout_craft_first on. Of 10 craft, first 4 shows indices 4 to 7
// with an arrow at both ends, while first 8 shows 8 and 9 without the one that pages on. The left
// arrow leads to the top bar only on the first page.
void show_craft_strip(int kind, int direction)
{
    BarEntry entries[shown_craft + 2] = {};
    int count = 0;
    entries[count++] = loadout_craft_first > 0
                           ? BarEntry{&loadout_art.more, page_back_command, tactical_show_craft_kind}
                           : BarEntry{&loadout_art.back, 0, show_top};
    const int total = bay_count(kind);
    for (int n = loadout_craft_first; n < total && n < loadout_craft_first + shown_craft; ++n)
        entries[count++] = {&craft_button_bitmaps[n][0], n, tactical_show_craft};
    if (loadout_craft_first + shown_craft < total)
        entries[count++] = {&loadout_art.more, page_on_command, tactical_show_craft_kind};
    show_bar(entries, count, direction);
}

// Offers the sub-pages of the chosen craft: weapons for kind 1; cargo, crew and drones for kind 2;
// weapons, cargo and crew for kind 3. The back arrow carries the kind as its command and so brings
// back that kind's strip.
void show_one_craft()
{
    BarEntry entries[4] = {{&loadout_art.back, selected_craft_kind, tactical_show_craft_kind}};
    int count = 1;
    if (selected_craft_kind != 2)
        entries[count++] = {&loadout_art.pictures[weapons_picture], weapons_picture, open_subpage};
    if (selected_craft_kind != 1)
        entries[count++] = {&loadout_art.pictures[cargo_picture], cargo_picture, open_subpage};
    if (selected_craft_kind != 1)
        entries[count++] = {&loadout_art.pictures[crew_picture], crew_picture, open_subpage};
    if (selected_craft_kind == 2)
        entries[count++] = {&loadout_art.pictures[drones_picture], drones_picture, open_subpage};
    // The top bar's sections: 0 the transporter, then the capital ship and the craft kinds.
    const BarLead lead = {selected_craft_kind + 1, &craft_button_bitmaps[selected_craft_index % craft_button_count][1]};
    show_bar(entries, count, 1, lead);
    // Remembered so that the next tactical_show_craft_kind slides backward instead of deeper.
    craft_shown = true;
}

// The drone of a shuttle's drone page: the one it carries, else the first.
int shuttle_drone(int shuttle)
{
    const uint8_t team = gamer->shuttles[shuttle].team;
    // A shuttle without a valid drone number gets drone 0, which keeps the page's index in range.
    return team < gamer_team_count ? team : 0;
}

// Declared ahead because it and open_subpage lead to each other: opening may offer the replace
// button, and a successful replacement opens the sub-page again.
int replace_clicked(const ui_hotspot* spot);

void open_mounts_subpage(int picture)
{
    // For the capital ship the index does not name a craft but the group of mounts, so it is set
    // from the picture clicked. For the other kinds the selected craft's index stays as it is.
    if (selected_craft_kind == 0) {
        loadout_subkind = picture == mines_picture ? 2 : picture == probes_picture ? 1 : 0;
        selected_craft_index = loadout_subkind;
    }
    tactical_mounts_page(selected_craft_kind, selected_craft_index);
}

int open_subpage(const ui_hotspot* spot)
{
    // Spots built in code, as in tactical_show_craft, have active 0 and pass without a mouse
    // button; a spot with active set needs a click.
    if (spot == nullptr || (spot->active != 0 && !loadout_clicked()))
        return 0;
    blit_background_region(76, 0, 611, 1024);
    ui_hotspots_reset(3, 1);
    ui_play_sound("fe02.wav");
    const int picture = spot->command;
    // Only 1, a lost craft, stops here, with its report left on the page. With 2 the notice of a
    // craft that is not operational is written and the sub-page still opens.
    if (handle_unit_destroyed(selected_craft_kind, selected_craft_index, picture) == 1)
        return 0;
    switch (picture) {
    case subpage_crew: tactical_open_craft_crew(); break;
    case subpage_cargo: tactical_cargo_page(0, true); break;
    case subpage_drones: tactical_drone_page(shuttle_drone(selected_craft_index)); break;
    default: open_mounts_subpage(picture); break;
    }
    return 0;
}

// A replaced craft opens its sub-page again; a replaced drone its drone page.
int replace_clicked(const ui_hotspot* spot)
{
    if (!loadout_clicked())
        return 0;
    // Drones are handled apart because they are not the selected craft: their page is opened by
    // the drone's index, not through open_subpage.
    if (replaced_kind == drone_kind) {
        if (replace_lost_unit(drone_kind, replaced_index))
            tactical_drone_page(replaced_index);
        return 0;
    }
    // When the replacement fails, nothing is redrawn and the report stays. On success the button's
    // command, which is the sub-page asked for, opens that page through a spot that needs no
    // click.
    if (replace_lost_unit(replaced_kind, replaced_index)) {
        const ui_hotspot again = {.command = spot->command};
        open_subpage(&again);
    }
    return 0;
}

}  // namespace

// Handles three kinds of click: paging the strip, choosing a section of the top bar, and going
// back from one craft. Paging returns early, so the chosen kind and craft_shown stay as they are.
int tactical_show_craft_kind(const ui_hotspot* spot)
{
    if (!loadout_clicked())
        return 0;
    if (spot->command == page_back_command || spot->command == page_on_command) {
        const bool on = spot->command == page_on_command;
        // Neither end is checked here, because show_craft_strip offers each arrow only when there
        // are craft on that side.
        loadout_craft_first += on ? shown_craft : -shown_craft;
        show_craft_strip(selected_craft_kind, on ? 1 : -1);
        return 0;
    }
    // Back from one craft the bar slides towards the top, from the top bar deeper.
    const int direction = craft_shown ? -1 : 1;
    craft_shown = false;
    selected_craft_kind = spot->command;
    loadout_craft_first = 0;
    ui_play_sound("fe02.wav");
    switch (selected_craft_kind) {
    case 4: {
        const BarEntry entries[] = {{&loadout_art.back, 0, show_top},
            {&loadout_art.pictures[crew_picture], crew_picture, open_subpage},
            {&loadout_art.pictures[cargo_picture], cargo_picture, open_subpage}};
        show_bar(entries, 3, direction);
        break;
    }
    case 0: show_ship_list(); break;
    default: show_craft_strip(selected_craft_kind, direction); break;
    }
    return 0;
}

// Puts the craft's own bar up first and then, for a fighter, opens the weapons at once, as that is
// its only sub-page.
int tactical_show_craft(const ui_hotspot* spot)
{
    if (!loadout_clicked())
        return 0;
    selected_craft_index = spot->command;
    show_one_craft();
    if (selected_craft_kind == 1) {
        const ui_hotspot weapons = {.command = weapons_picture};
        open_subpage(&weapons);
    }
    return 0;
}

// Tells whether a craft's sub-page may be shown: 0 when nothing stands in the way, 1 when it is
// lost and the report is written, 2 when it is not operational and a notice is written. Kinds 0
// and 4 give 0 without a test.
int handle_unit_destroyed(int kind, int index, int subpage)
{
    if (kind == 0 || kind == 4)
        return 0;
    ui_hotspots_reset(3, 1);
    // Stored before the button exists, because replace_clicked gets only the sub-page through its
    // spot and reads the craft from these two.
    replaced_kind = kind;
    replaced_index = index;
    const UnitReport report = unit_destroyed_report(kind, index);
    ui_set_font(nullptr);
    set_text_color(report_colour);
    char line[96];
    // A report without a first text means the craft is not lost; only then is its condition
    // tested.
    if (report.first != nullptr) {
        std::snprintf(line, sizeof line, "%s %s", craft_entry_name(kind, index), text_lookup(report.first));
        ui_text_left(150, 50, line);
        if (report.second != nullptr)
            ui_text_left(170, 50, text_lookup(report.second));
        if (report.replace)
            ui_button(&arrow_bitmaps[3][1], 170, 30, 3, subpage, replace_clicked);
        return 1;
    }
    if (craft_operational(kind, index))
        return 0;
    std::snprintf(line, sizeof line, "%s %s", craft_entry_name(kind, index), text_lookup("LOGISTIX_REPAIRSTAT19"));
    ui_text_centre(400, 470, line);
    return 2;
}

// The art must be loaded before show_top, which measures the bar by its picture, and stay until
// the wait ends, as the callbacks draw with it. Clearing craft_shown first forgets a craft that
// was open when the page was last left.
int tactical_loadout_screen()
{
    set_screen_background("tac-loa.bmp");
    load_loadout_art();
    craft_shown = false;
    show_top(nullptr);
    const int command = ui_wait_command();
    free_loadout_art();
    ui_hotspots_reset(2, 1);
    ui_set_font(nullptr);
    return command;
}
