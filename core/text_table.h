// The display-text table: every text the game shows is named in the code by a key ("HUD_SHIELD")
// and looked up when it is drawn. A key the table lacks is shown as itself, so a missing text
// never stops the game.
#pragma once

#include <cstdio>

// One key and its text. While a file is read the entries form a list sorted by key through
// `next_or_right`; afterwards the two links are the children of a search tree: `next_or_right`
// holds the greater keys, `prev_or_left` the smaller.
struct TextEntry {
    TextEntry* next_or_right;
    TextEntry* prev_or_left;
    char* key;
    char* text;
};

// The root of the search tree; null when the table is empty.
extern TextEntry* text_tree_root;

// A logical line keeps at most this many characters; the rest of it is dropped.
inline constexpr int text_line_max = 1024;

// Loads "data/LANGUAGE.LNG" below the working directory; a file that cannot be opened is fatal.
void load_language();

// Merges the entries of a text file into the table: a key already present (in any letter case)
// keeps its first spelling and takes the new text. 0 when loaded, 1 when the file cannot be
// opened (the table is left as it was).
int text_table_load_file(const char* path);

// The text of the key, or the very pointer passed in when the table has no such key.
// Keys are compared byte for byte.
const char* text_lookup(const char* key);

// Forgets the tree without freeing it; for a table that is about to be loaded afresh.
void text_tree_reset();

// Frees every entry and empties the table.
void text_table_free();

// Reads one logical line: a backslash before a line break joins the next physical line, "{"
// starts a dropped run up to "}" or the line break, and CR LF counts as one line break. The
// destination (text_line_max + 1 characters, or null to drop the line) is always terminated.
// 1 for a line; 0 at the end of the file, which also loses a last line without a line break.
int text_read_entry_line(std::FILE* file, char* destination);

// Flattens a tree into its entries as a list in ascending key order and returns the first.
TextEntry* text_tree_to_list(TextEntry* root);

// Builds a search tree from `count` list entries starting at `first` and returns its root.
TextEntry* text_tree_balance(TextEntry* first, int count);

// Frees a tree with its keys and texts.
void text_tree_free_nodes(TextEntry* root);
