// A command menu's text built entry by entry, with the table that turns the ordinal of a chosen
// entry back into the action code the entry was added with.
#pragma once

#include <cstdint>
#include <string>

#include "menus/popup_menu.h"

class menu_entries {
public:
    static constexpr int capacity = 64;

    // Starts a new text; the title is appended as it is.
    void start(const char* title);
    // The text being built, for titles and other fragments that hold no entry.
    std::string& text() { return text_; }
    // "|label", with "@" for a sub-menu.
    void entry(const char* label, int32_t code, bool submenu = false);
    // A fragment that holds exactly one entry with its own leading "|" and marks, appended as it is.
    void fragment(const char* fragment, int32_t code);
    // Notes the code of an entry a caller has appended itself.
    void note(int32_t code);
    void separator() { text_ += "|-"; }
    // The code of the 1-based ordinal; 0 for an ordinal without an entry.
    int32_t code_of(int ordinal) const;
    int count() const { return count_; }
    // Builds the menu from the text at the anchor, answered by the handler.
    Menu* open(MenuHandler handler, int32_t* selection_memory) const;

private:
    std::string text_;
    int32_t codes_[capacity] = {};
    int count_ = 0;
};

// "FC-3 (DART)": the prefix, the number and the class label, which enters as a name.
void menu_craft_name(std::string& text, const char* prefix, int number, const char* label);
