/*
 * Keeps the chain of open popup menus and turns "|"-separated text into their items. A new menu
 * hangs below the deepest open one, is filled field by field, sorted if asked and then laid out.
 * The first menu of a chain raises the pause count, and destroying that root lowers it again.
 * Destroying a menu takes its children with it but leaves freeing the menu itself to the caller;
 * closing the whole chain does both.
 */
#include "menus/popup_menu.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string_view>

#include "core/diagnostics.h"
#include "render/host_services.h"
#include "world/command_state.h"

Menu* open_menus = nullptr;
// The menu created last; as menus are destroyed it moves up to the parent.
Menu* front_menu = nullptr;
uint8_t menu_cascade_right = 0;
uint8_t menu_armed = 0;
int32_t menu_anchor_x = 0;
int32_t menu_anchor_y = 0;
Menu* one_frame_menu = nullptr;

namespace {

constexpr char popup_field_separator = '|';
constexpr char popup_field_fallback = static_cast<char>(0xDD);
constexpr char popup_escape = 0x1B;
// Slots are added ten at a time, so the item vector is usually longer than the menu's count, and
// walks over the entries stop at the count.
constexpr int popup_slot_growth = 10;

void popup_pause_release()
{
    // Another pause source may have cleared the count meanwhile; never wrap it round.
    if (pause_count > 0)
        --pause_count;
}

void popup_upper(std::string& text)
{
    // The cast matters: toupper is undefined for the negative values a plain char can hold.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Cuts the text at its first "@", "*" and "~" in that order, setting the item's marks when asked.
void popup_cut_marks(std::string& text, MenuItem* marks)
{
    // The order decides which marks survive. "Halt~*" is cut at "*" and then at "~", so it is
    // checked and a check box; "Halt*~" loses the "~" with the first cut and is only checked.
    const char symbols[] = {'@', '*', '~'};
    for (const char symbol : symbols) {
        const size_t at = text.find(symbol);
        if (at == std::string::npos)
            continue;
        text.resize(at);
        if (marks != nullptr) {
            uint8_t& mark = symbol == '@' ? marks->submenu : symbol == '*' ? marks->checked : marks->checkbox;
            mark = 1;
        }
    }
}

void popup_split_columns(MenuItem& item, std::string_view whole, size_t tabs, bool raw)
{
    item.columns.clear();
    // The last column takes all that is left, further tabs included. The tabs were counted after
    // the marks were cut, so in "A<tab>B@<tab>C" there is one: the second column starts as
    // "B@<tab>C" and is cut to "B".
    for (size_t c = 0; c <= tabs; ++c) {
        const size_t tab = c < tabs ? whole.find('\t') : std::string_view::npos;
        std::string column(whole.substr(0, tab));
        if (!raw)
            popup_cut_marks(column, nullptr);
        item.columns.push_back(std::move(column));
        whole = tab == std::string_view::npos ? std::string_view() : whole.substr(tab + 1);
    }
}

void popup_item_set(Menu* menu, MenuItem& item, int32_t kind, const char* text, bool raw)
{
    item.colour = menu_item_default_colour;
    item.owner = menu;
    item.kind = kind;
    item.submenu = item.checked = item.checkbox = 0;
    item.columns.clear();
    std::string_view source = text != nullptr ? std::string_view(text) : std::string_view();
    // Escape, "c" and a colour byte set the item's colour, but only when more text follows; a text
    // of just those three characters is kept as it is.
    if (source.size() > 3 && source[0] == popup_escape && source[1] == 'c') {
        item.colour = static_cast<uint8_t>(source[2]);
        source.remove_prefix(3);
    }
    item.text.assign(source);
    if ((item.style & menu_style_keeps_case) == 0)
        popup_upper(item.text);
    if (!raw)
        popup_cut_marks(item.text, &item);
    const size_t tabs = static_cast<size_t>(std::count(item.text.begin(), item.text.end(), '\t'));
    if (tabs > 0)
        popup_split_columns(item, source, tabs, raw);
    // The first selectable item becomes the current one. Its index is worked out from its address,
    // so the item must be an element of this menu's vector.
    if (menu->current < 0 && item.selectable())
        menu->current = static_cast<int32_t>(&item - menu->items.data());
}

// The next field of a menu text: up to the next "|", or, once no "|" is left, up to the next 0xDD.
std::string_view popup_next_field(std::string_view& rest)
{
    size_t end = rest.find(popup_field_separator);
    if (end == std::string_view::npos)
        end = rest.find(popup_field_fallback);
    const std::string_view field = rest.substr(0, end);
    // An empty rest ends the caller's loop, so "A|" yields the one field "A" and no empty one
    // after it.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return field;
}

int popup_kind_rank(int32_t kind)
{
    switch (kind) {
    case menu_item_title:
        return 0;
    case menu_item_separator:
        return 1;
    default:
        return 2;
    }
}

// The number an entry's text holds after its prefix (-1 for none), and the prefix's length.
int32_t popup_text_number(const std::string& text, size_t& prefix)
{
    prefix = text.find_first_of("0123456789");
    if (prefix == std::string::npos) {
        prefix = text.size();
        return -1;
    }
    int32_t value = 0;
    // The cap keeps long digit runs within 32 bits: 99999999 * 10 + 9 is 999999999.
    for (size_t i = prefix; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 99999999);
    return value;
}

bool popup_item_before(const MenuItem& a, const MenuItem& b)
{
    const int rank_a = popup_kind_rank(a.kind);
    const int rank_b = popup_kind_rank(b.kind);
    // Two titles or two separators compare equal, so the stable sort leaves them in their order.
    if (rank_a != rank_b || a.kind != menu_item_text)
        return rank_a < rank_b;
    size_t prefix_a = 0;
    size_t prefix_b = 0;
    const int32_t number_a = popup_text_number(a.text, prefix_a);
    const int32_t number_b = popup_text_number(b.text, prefix_b);
    // Numbers count only behind the same prefix: "BAY 2" comes before "BAY 10", which plain text
    // order would reverse.
    if (number_a != number_b && a.text.compare(0, prefix_a, b.text, 0, prefix_b) == 0)
        return number_a < number_b;
    return strcasecmp(a.text.c_str(), b.text.c_str()) < 0;
}

}  // namespace

Menu* menu_create(uint32_t style)
{
    Menu* const menu = new (std::nothrow) Menu;
    if (menu == nullptr)
        alloc_failed("Menu", __LINE__);
    menu->style = style;
    if (open_menus == nullptr) {
        open_menus = menu;
        ++pause_count;
    } else {
        Menu* deepest = open_menus;
        while (deepest->child != nullptr)
            deepest = deepest->child;
        deepest->child = menu;
        menu->parent = deepest;
    }
    front_menu = menu;
    menu_armed = 0;
    return menu;
}

void menu_destroy(Menu* menu)
{
    if (menu == nullptr)
        return;
    if (menu->child != nullptr) {
        // Held in a local because destroying the child clears this menu's child pointer before the
        // delete.
        Menu* const child = menu->child;
        menu_destroy(child);
        delete child;
    }
    if (front_menu == menu)
        front_menu = menu->parent;
    menu->items.clear();
    menu->items.shrink_to_fit();
    menu->column_offsets.clear();
    menu->count = 0;
    menu->current = -1;
    if (menu->parent != nullptr) {
        menu->parent->child = nullptr;
        menu->parent = nullptr;
    } else if (open_menus == menu) {
        // Only the menu still registered as the root releases the pause, so destroying it a second
        // time does not lower the count again.
        open_menus = nullptr;
        popup_pause_release();
    }
}

void menu_close_all()
{
    // Remembered first, since menu_destroy clears open_menus while the root still has to be
    // deleted.
    Menu* const root = open_menus;
    if (root == nullptr)
        return;
    menu_destroy(root);
    delete root;
    open_menus = nullptr;
}

// The returned pointer holds only until a later call has to enlarge the vector, which may move the
// items.
MenuItem* menu_add_item(Menu* menu, int32_t kind, const char* text, int32_t number, bool raw)
{
    const auto free_slot = std::find_if(menu->items.begin(), menu->items.end(),
        [](const MenuItem& item) { return item.kind == menu_item_free; });
    size_t slot = static_cast<size_t>(free_slot - menu->items.begin());
    if (free_slot == menu->items.end()) {
        slot = menu->items.size();
        MenuItem fresh;
        // Style is set here because popup_item_set reads it for the letter case but does not write
        // it.
        fresh.style = menu->style;
        menu->items.resize(slot + popup_slot_growth, fresh);
    }
    MenuItem& item = menu->items[slot];
    popup_item_set(menu, item, kind, text, raw);
    item.number = number;
    menu->count = std::max(menu->count, static_cast<int32_t>(slot) + 1);
    if (menu->count > menu->max_rows)
        menu->scrolling = 1;
    return &item;
}

// The first field other than "-" is the title, and later text fields are numbered from 1:
// "Craft|-|Open@|Halt" makes Open 1, with the submenu mark, and Halt 2. Null text still gives one
// empty title.
Menu* menu_build_from_text(int32_t* selection_memory, Menu* menu, const char* text, int x, int y, bool sort)
{
    menu->selection_memory = selection_memory;
    std::string_view rest = text != nullptr ? std::string_view(text) : std::string_view();
    bool titled = false;
    int32_t number = 0;
    do {
        const std::string field(popup_next_field(rest));
        if (field == "-") {
            menu_add_item(menu, menu_item_separator, nullptr);
        } else if (!titled) {
            menu_add_item(menu, menu_item_title, field.c_str());
            titled = true;
        } else {
            menu_add_item(menu, menu_item_text, field.c_str(), ++number);
        }
    } while (!rest.empty());
    // Sorting must come before the layout, which places the items.
    if (sort)
        menu_sort_items(menu);
    menu_layout_vertical(menu, x, y, screen_height - 1);
    return menu;
}

// Numbers travel with their items, so a handler receives the same number as before sorting; only
// the current index has to be found again.
void menu_sort_items(Menu* menu)
{
    menu->sorted = 1;
    std::stable_sort(menu->items.begin(), menu->items.begin() + menu->count, popup_item_before);
    const auto first = std::find_if(menu->items.begin(), menu->items.begin() + menu->count,
        [](const MenuItem& item) { return item.selectable(); });
    menu->current = first != menu->items.begin() + menu->count ? static_cast<int32_t>(first - menu->items.begin()) : -1;
}

// Returns the place among the selectable items, from 1, not the index: after a title and a
// separator, entry 2 has index 3 and returns 2. When the number is missing the current item stays.
int menu_find_number(Menu* menu, int32_t number)
{
    int ordinal = 0;
    for (int32_t i = 0; i < menu->count; ++i) {
        const MenuItem& item = menu->items[static_cast<size_t>(i)];
        if (!item.selectable())
            continue;
        ++ordinal;
        if (item.number == number) {
            menu->current = i;
            return ordinal;
        }
    }
    return -1;
}

void menu_center(Menu* menu, bool keep_x, bool keep_y)
{
    menu->side_marker = 0;
    // On a screen 640 wide, a menu from 100 to 300 moves by (640 - 200) / 2 - 100 = 120 and leaves
    // 220 on both sides.
    const int dx = keep_x ? 0 : (screen_width - (menu->x2 - menu->x1)) / 2 - menu->x1;
    const int dy = keep_y ? 0 : (screen_height - (menu->y2 - menu->y1)) / 2 - menu->y1;
    menu_move(menu, dx, dy);
}

// Items hold screen positions of their own, so they must move along with the frame.
void menu_move(Menu* menu, int dx, int dy)
{
    menu->x1 += dx;
    menu->x2 += dx;
    menu->y1 += dy;
    menu->y2 += dy;
    for (MenuItem& item : menu->items) {
        item.x1 += dx;
        item.x2 += dx;
        item.y1 += dy;
        item.y2 += dy;
    }
}

// Characters with a meaning in menu text become blanks, so a name "A|B" is added as "A B" and
// cannot start a new field or set a mark. A null name adds nothing.
void menu_append_name(std::string& text, const char* name)
{
    if (name == nullptr)
        return;
    for (const char* c = name; *c != '\0'; ++c) {
        const bool syntax = *c == popup_field_separator || *c == popup_field_fallback || *c == popup_escape ||
                            *c == '@' || *c == '*' || *c == '~' || *c == '\t';
        text.push_back(syntax ? ' ' : *c);
    }
}

bool menu_key(Menu*, int)
{
    return false;
}
