// The TACTICAL medical bay: the patients, the treatment panel of the one selected and the stock of
// medical supplies.
#include <cstdio>
#include <vector>

#include "computers/page_frame.h"
#include "computers/tactical.h"
#include "computers/tactical_crew_rules.h"
#include "computers/tactical_medical_rules.h"
#include "core/text_table.h"
#include "frontend/popup_lists.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "render/gfx.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

constexpr int patients_per_page = 20;
constexpr int patient_row_top = 160;
constexpr int patient_row_height = 22;
constexpr int panel_x = 800;
constexpr int panel_y = 240;
constexpr int treatment_count = 4;

// Second index 0 is the plain picture of a refused treatment, 1 the button of an allowed one.
ui_bitmap treatment_bitmaps[treatment_count][2] = {};
// Crew slots, gathered when the bay is drawn. A treatment does not rebuild the list, so the row
// indices held by the hot spots stay valid.
std::vector<int> patients;
int patient_page = 0;
// An index into patients, not a crew slot; -1 for none. Scrolling clears it, so it lies on the
// page being shown.
int patient_selected = -1;

void load_treatment_art()
{
    char name[16];
    for (int t = 0; t < treatment_count; ++t) {
        for (int lit = 0; lit < 2; ++lit) {
            std::snprintf(name, sizeof name, "tmb%d%d.bmp", t, lit);
            ui_bitmap_load(name, &treatment_bitmaps[t][lit]);
        }
    }
}

void free_treatment_art()
{
    for (auto& pair : treatment_bitmaps) {
        ui_bitmap_free(&pair[0]);
        ui_bitmap_free(&pair[1]);
    }
}

// Measured from the first treatment picture, so the art must be loaded before the panel is laid
// out.
int panel_step()
{
    return treatment_bitmaps[0][0].height + 16;
}

void medical_head_line(int y)
{
    if (renderer != nullptr)
        renderer->drawScreenLine(80, static_cast<float>(y), 736, static_cast<float>(y), ui_value_colour);
}

// The x positions 80, 304, 400, 496 and 736 are those of the columns in patient_row; move both
// together.
void patient_heads()
{
    ui_set_font(&tactical_font);
    set_text_color(ui_value_colour);
    ui_text_left(116, 80, text_lookup("TACTICAL_CREWSTAT1"));
    ui_text_centre(94, 304, text_lookup("TACTICAL_CREWSTAT3"));
    ui_text_centre(116, 304, text_lookup("TACTICAL_CREWSTAT2"));
    ui_text_centre(94, 400, text_lookup("TACTICAL_CREWSTAT4"));
    ui_text_centre(116, 400, text_lookup("TACTICAL_CREWSTAT5"));
    ui_text_centre(116, 496, text_lookup("TACTICAL_CREWSTAT6"));
    ui_text_right(116, 736, text_lookup("TACTICAL_CREWSTAT7"));
    medical_head_line(138);
    medical_head_line(140);
}

int select_patient(const ui_hotspot* spot);

// Officers by their posts; the player, pilots, guests and the rest by the record's names.
const char* patient_name(int slot, const PERSON_CLASS& person)
{
    if (person.flags == PERSON_EMPTY)
        return "VACANT";
    if (slot >= 1 && slot <= 8)
        return officer_title(slot);
    return gamer->crewName(slot);
}

// Draws one row, index counting through the whole list. With refresh 0 the row is new and gets its
// hot spot; otherwise the old text is wiped first and the existing hot spot is kept, so that
// repeated redraws do not add more.
void patient_row(int index, int refresh)
{
    const int slot = patients[static_cast<size_t>(index)];
    const PERSON_CLASS* const person = gamer->crewMember(slot);
    if (person == nullptr)
        return;
    // The remainder gives the row within the page: index 23 is row 3, at y 160 + 66 = 226.
    const int y = patient_row_top + patient_row_height * (index % patients_per_page);
    ui_set_font(&tactical_font);
    if (refresh != 0)
        blit_background_region(y - 4, 80, 24, 657);
    else
        ui_hotspot_add(y - 2, 80, y + 20, 736, 3, index, select_patient);
    const uint32_t colour = person->overallColour();
    const bool selected = index == patient_selected;
    if (selected && renderer != nullptr)
        renderer->fillRect(80, y - 3, 736, y + 18, colour);
    set_row_text(colour, selected);
    ui_text_left(y, 80, patient_name(slot, *person));
    char value[16];
    const bool active = person->isActive();
    std::snprintf(value, sizeof value, "%d", person->health);
    ui_text_centre(y, 304, active ? value : "N/A");
    std::snprintf(value, sizeof value, "%d", person->getAilment());
    ui_text_centre(y, 400, active ? value : "N/A");
    ui_text_centre(y, 496, person->statusWord());
    // A treated patient stays in the list until the bay is drawn again, so someone who has left
    // the medical bay alive is shown as released.
    const bool kept = person->assignment == ASSIGN_MEDIBAY || (person->flags & PERSON_DEAD) != 0;
    ui_text_right(y, 736, kept ? gamer->personStatusText(slot) : "RELEASED");
    // Puts the text style back to unselected so that the highlight does not carry over to what is
    // drawn next.
    set_row_text(colour, false);
}

int scroll_patients(const ui_hotspot* spot);
int treat(const ui_hotspot* spot);

// Rebuilds the arrows and rows of the current page with their hot spots. It does not clear the
// background; scroll_patients does that beforehand.
void patient_list()
{
    ui_hotspots_reset(3, 1);
    const int arrow_x = 80 - arrow_bitmaps[0][1].width - 5;
    if (patient_page > 0)
        ui_button(&arrow_bitmaps[0][1], 160, arrow_x, 3, -1, scroll_patients);
    // More pages follow only if patients remain past this one: with 41, page 1 gives 40 < 41 and
    // shows the arrow, page 2 gives 60 < 41 and does not.
    if ((patient_page + 1) * patients_per_page < static_cast<int>(patients.size()))
        ui_button(&arrow_bitmaps[1][1], 180, arrow_x, 3, 1, scroll_patients);
    const int first = patient_page * patients_per_page;
    for (int i = first; i < first + patients_per_page && i < static_cast<int>(patients.size()); ++i)
        patient_row(i, 0);
}

// A negative index only blanks the panel and drops its buttons. Otherwise seven steps are filled:
// four treatments, then three stock counts. With a picture 40 high the step is 56, so the counts
// start at y 240 + 4 * 56 = 464.
void treatment_panel(int index)
{
    ui_hotspots_reset(4, 1);
    const int width = treatment_bitmaps[0][0].width;
    blit_background_region(panel_y, panel_x, 7 * panel_step(), width);
    if (index < 0)
        return;
    const int slot = patients[static_cast<size_t>(index)];
    for (int t = 0; t < treatment_count; ++t) {
        const int y = panel_y + t * panel_step();
        // The same test runs again inside apply_treatment, so a button left on screen after
        // conditions change cannot force a treatment through.
        if (treatment_allowed(t, slot))
            ui_button(&treatment_bitmaps[t][1], y, panel_x, 4, t, treat);
        else
            ui_blit(treatment_bitmaps[t][0], y, panel_x, 1);
    }
    ui_set_font(nullptr);
    set_text_color(ui_value_colour);
    const char* const labels[] = {"MEDIPAK:", "VACPAK:", "NUTRIPAK:"};
    const int items[] = {medipak_item, vacpak_item, nutripak_item};
    for (int i = 0; i < 3; ++i) {
        const int y = panel_y + (treatment_count + i) * panel_step();
        char count[16];
        std::snprintf(count, sizeof count, "%d", gamer->itemCount(items[i]));
        ui_text_left(y, panel_x + 5, labels[i]);
        ui_text_right(y, panel_x - 5 + width, count);
    }
}

int select_patient(const ui_hotspot* spot)
{
    if (ui_mouse_buttons == 0)
        return 0;
    const int previous = patient_selected;
    // Set before any redraw, since patient_row compares against it: the previous row then loses
    // its highlight and the new one gains it.
    patient_selected = spot->command;
    if (previous >= 0 && previous != patient_selected)
        patient_row(previous, 1);
    treatment_panel(patient_selected);
    patient_row(patient_selected, 1);
    return 0;
}

// Closes the panel whether or not the treatment was applied, so each further treatment needs the
// patient selected again.
int treat(const ui_hotspot* spot)
{
    if (ui_mouse_buttons == 0 || patient_selected < 0)
        return 0;
    apply_treatment(spot->command, patients[static_cast<size_t>(patient_selected)]);
    const int treated = patient_selected;
    // Cleared before the row is redrawn, or the treated patient would keep the highlight.
    patient_selected = -1;
    treatment_panel(-1);
    patient_row(treated, 1);
    return 0;
}

int scroll_patients(const ui_hotspot* spot)
{
    if (ui_mouse_buttons == 0)
        return 0;
    patient_page += spot->command;
    patient_selected = -1;
    treatment_panel(-1);
    // Starts left of the rows at x 80 to take in the scroll arrows as well, and is 20 * 22 + 20 =
    // 460 high.
    blit_background_region(150, 40, patients_per_page * patient_row_height + 20, 700);
    patient_list();
    return 0;
}

// Redraws the visible rows while the page waits, so health, ailment and status follow the game.
// The refresh form adds no hot spots.
void medical_tick()
{
    const int first = patient_page * patients_per_page;
    for (int i = first; i < first + patients_per_page && i < static_cast<int>(patients.size()); ++i)
        patient_row(i, 1);
}

}  // namespace

void tactical_draw_medical_bay()
{
    ui_set_font(nullptr);
    set_screen_background("tac-med.bmp");
    // With no gamer this comes back empty, and the row code, which uses gamer unchecked, is then
    // not reached.
    patients = collect_patients();
    set_text_color(ui_value_colour);
    ui_text_centre(672, 752, text_lookup(medical_officer_on_duty() ? "TACTICAL_MO1" : "TACTICAL_MO2"));
    patient_page = 0;
    patient_selected = -1;
    ui_hotspots_reset(2, 1);
    if (patients.empty()) {
        ui_text_centre(320, 512, text_lookup("TACTICAL_MEDIBAY"));
    } else {
        patient_heads();
        patient_list();
    }
}

// Runs the page until a command ends it and returns that command. The art is loaded before drawing
// and freed only after the wait, because the panel and its buttons use it throughout.
int tactical_medical_screen()
{
    load_treatment_art();
    tactical_draw_medical_bay();
    ui_tick_hook = medical_tick;
    const int command = ui_wait_command();
    // Taken out before leaving, or the rows would go on being painted over the next page.
    ui_tick_hook = nullptr;
    free_treatment_art();
    ui_hotspots_reset(2, 1);
    return command;
}
