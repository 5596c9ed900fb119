/*
 * Pairs a menu's text with a table of codes, so that a handler can later turn a chosen ordinal
 * back into an action through code_of(). start() must come first, as it resets both, and each
 * entry appended to the text has to note exactly one code.
 */
#include "menus/craft_menu_entries.h"

void menu_entries::start(const char* title)
{
    text_.clear();
    text_ += title;
    count_ = 0;
}

void menu_entries::entry(const char* label, int32_t code, bool submenu)
{
    text_ += '|';
    text_ += label;
    if (submenu)
        text_ += '@';
    note(code);
}

void menu_entries::fragment(const char* fragment, int32_t code)
{
    text_ += fragment;
    note(code);
}

void menu_entries::note(int32_t code)
{
    if (count_ < capacity)
        codes_[count_] = code;
    // Counts entries beyond the table too: after 70 of them count() is 70 and code_of(65) gives 0.
    ++count_;
}

int32_t menu_entries::code_of(int ordinal) const
{
    if (ordinal < 1 || ordinal > count_ || ordinal > capacity)
        return 0;
    return codes_[ordinal - 1];
}

Menu* menu_entries::open(MenuHandler handler, int32_t* selection_memory) const
{
    Menu* const menu = menu_create(menu_style_standard);
    menu_build_from_text(selection_memory, menu, text_.c_str(), menu_anchor_x, menu_anchor_y, false);
    menu->handler = handler;
    return menu;
}

void menu_craft_name(std::string& text, const char* prefix, int number, const char* label)
{
    text += prefix;
    text += '-';
    text += std::to_string(number);
    text += " (";
    menu_append_name(text, label);
    text += ')';
}
