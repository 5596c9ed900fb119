// The roster's crew tables: one layout per crew category and the texts of a table row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GAMER_CLASS;

inline constexpr int roster_categories = 8;
inline constexpr int roster_column_kinds = 14;
inline constexpr int roster_max_columns = 12;

inline constexpr int column_title = 0;
inline constexpr int column_name = 1;
inline constexpr int column_status = 10;
inline constexpr int column_number = 11;

extern const char* const ROSTER_COLUMN_HEADERS[roster_column_kinds][2];
extern const int ROSTER_COLUMN_ALIGN[roster_column_kinds];

struct RosterLayout {
    int top;         // 640x480 value
    int row_height;  // pixels
    int kinds[roster_max_columns];  // ended by -1
    int widths[roster_max_columns];  // 640x480 values
    int half_x[2];
    int header_blocks;
    int rows_per_half;  // 0: one column of rows
    int rows;
};

extern const RosterLayout ROSTER_LAYOUTS[roster_categories];

// The first crew slot of a category.
int roster_first_slot(int category);
// The rows one page shows: rows per half times the blocks when halves are set, else all rows.
int roster_rows_per_page(const RosterLayout& layout);

struct RosterCell {
    std::string text;
    uint32_t colour;  // 0 keeps the colour of the column before
};

// The cells of the row for the category's slot index (from 0), as shown: "N/A" for a value not
// shown and "%" after percentages. Empty when the slot holds nobody.
std::vector<RosterCell> roster_row(const GAMER_CLASS& record, int category, int index);
