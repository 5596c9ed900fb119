// The scenario page's state and its list: twenty entries a page, each entry a row of text buttons
// that light up under the cursor and show the description when clicked.
#pragma once

#include <string>
#include <vector>

#include "frontend/des_files.h"
#include "frontend/ui_toolkit.h"

inline constexpr int miscon_page_rows = 20;

struct MisconState {
    std::vector<ScenarioEntry> entries;
    int selected = 0;      // the entry whose description is shown
    int first_shown = 0;   // first entry of the page
    int highlighted = -1;  // entry under the cursor
    int chosen = -1;       // entry last clicked
    int game_mode = 0;     // game kind the chosen entry gives
    bool selection_mode = false;
    ui_bitmap back = {0, 0, -1, 0};
};

extern MisconState miscon;

// Fills the list for the player's career and game kind and selects the player's scenario.
void miscon_scan();
const ScenarioEntry* miscon_selected_entry();

void miscon_draw_list();
void miscon_draw_entry(int index, bool highlighted);
void miscon_draw_description();

// The entries of the page from first_shown: at most twenty.
int miscon_page_count();
// The page moves: back by twenty (to 0 below 21), forward while entries remain beyond the page.
void miscon_page_up();
void miscon_page_down();

// The list's columns: "ACM" for a campaign file, "ROAM" otherwise, "" for instant action files;
// the instant-action title split at its bracket.
const char* scenario_kind_text(const std::string& file);
void split_bracketed_title(const std::string& title, std::string& text, std::string& bracketed);
