// Pop-up choice lists over a page: a list of texts spread over columns when it is too tall, and a
// scrolling list of entries that may hold nested lists. Both choose by hovering and clicking and
// close with -1 when the cursor leaves them.
#pragma once

#include <string>
#include <vector>

#include "frontend/ui_toolkit.h"

// The frame corners: top-left, top-right, bottom-left, bottom-right.
extern ui_bitmap menu_corner_bitmaps[4];
// Arrow images; the scrolling list's up arrow is [0][1], its down arrow [1][1].
extern ui_bitmap arrow_bitmaps[6][2];

// An entry of the scrolling list.
struct ui_list_entry {
    explicit ui_list_entry(const char* text);

    unsigned char has_children = 0;
    std::string text;
    std::vector<ui_list_entry> children;
    int chosen = -1;  // the child chosen in the nested list
};

// The index in texts of the one chosen, or -1. Null and empty texts are not listed. Width -1 fits
// the texts; anchor 1 opens the list to the left of x.
int ui_listbox(const char* const* texts, int count, int y, int x, int anchor, int width);
// The index of the entry chosen, or -1; at most `rows` entries show at once.
int ui_listbox_vector(std::vector<ui_list_entry>& entries, int rows, int y, int x, int anchor, int width);
