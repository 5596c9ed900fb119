#include "core/text_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/diagnostics.h"

TextEntry* text_tree_root = nullptr;

namespace {

constexpr const char* language_file = "data/LANGUAGE.LNG";

// Allocation failures name this source and the line of the allocation site.
constexpr const char* text_alloc_source = ".\\Msgtree";
constexpr int alloc_line_key = 230;
constexpr int alloc_line_entry = 247;
constexpr int text_alloc_line = 303;

char* copy_text(const char* text, int line)
{
    const size_t length = std::strlen(text);
    char* const copy = new (std::nothrow) char[length + 1];
    if (copy == nullptr)
        alloc_failed(text_alloc_source, line);
    std::memcpy(copy, text, length + 1);
    return copy;
}

char fold_key_case(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A line break is a line feed, a carriage return, or a carriage return and line feed together.
bool is_line_break(int c)
{
    return c == '\n' || c == '\r';
}

void finish_line_break(std::FILE* file, int c)
{
    if (c != '\r')
        return;
    const int next = std::fgetc(file);
    if (next != '\n' && next != EOF)
        std::ungetc(next, file);
}

bool is_delimiter(char c, bool menu_key)
{
    switch (c) {
    case '"':
    case '\'':
    case '/':
    case '\\':
    case '`':
        return true;
    case '|':
        // Menu texts use the bar as their own item separator.
        return !menu_key;
    default:
        return false;
    }
}

// The text of a value: between delimiters when it starts with one, else up to the end of the
// line without trailing blanks. Cuts the line in place.
const char* parse_text(char* value, bool menu_key)
{
    while (*value == ' ' || *value == '\t')
        ++value;
    if (*value != '\0' && is_delimiter(*value, menu_key)) {
        const char delimiter = *value++;
        // Without a closing delimiter the text runs to the end of the line.
        if (char* const end = std::strchr(value, delimiter))
            *end = '\0';
        return value;
    }
    size_t length = std::strlen(value);
    while (length > 0 && (value[length - 1] == ' ' || value[length - 1] == '\t'))
        --length;
    value[length] = '\0';
    return value;
}

// The entries of one load: the table's own, then each new key of the file, found by its key in
// any case. They are sorted once at the end: a sorted insert per line walked the whole list, and
// a language file holds over a thousand keys.
class TextLoad {
public:
    explicit TextLoad(TextEntry* list)
    {
        for (TextEntry* entry = list; entry != nullptr; entry = entry->next_or_right)
            add_entry(entry);
    }

    // One logical line "KEY text": adds or updates its entry.
    void add_line(char* line)
    {
        const char first = line[0];
        if (first == '\0' || first == '\t' || first == ' ' || first == '#')
            return;
        char* const space = std::strchr(line, ' ');
        // A line without a space has a key but no text: nothing to add.
        if (space == nullptr)
            return;
        *space = '\0';
        const char* const key = line;
        const auto found = by_folded_key_.find(folded(key));
        TextEntry* entry = found != by_folded_key_.end() ? found->second : nullptr;
        if (entry == nullptr) {
            char* const key_copy = copy_text(key, alloc_line_key);
            entry = new (std::nothrow) TextEntry{};
            if (entry == nullptr)
                alloc_failed(text_alloc_source, alloc_line_entry);
            entry->key = key_copy;
            add_entry(entry);
        }
        const bool menu_key = std::strncmp(key, "MENU_", 5) == 0;
        char* const text = copy_text(parse_text(space + 1, menu_key), text_alloc_line);
        delete[] entry->text;
        entry->text = text;
    }

    // The entries linked in ascending order of their keys.
    TextEntry* sorted_list()
    {
        std::sort(entries_.begin(), entries_.end(),
            [](const TextEntry* a, const TextEntry* b) { return std::strcmp(a->key, b->key) < 0; });
        TextEntry* list = nullptr;
        for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
            (*entry)->next_or_right = list;
            list = *entry;
        }
        return list;
    }

    int count() const { return static_cast<int>(entries_.size()); }

private:
    static std::string folded(const char* key)
    {
        std::string text(key);
        for (char& c : text)
            c = fold_key_case(c);
        return text;
    }

    // The first of two keys alike in any case keeps the place, as the list's first match did.
    void add_entry(TextEntry* entry)
    {
        entries_.push_back(entry);
        by_folded_key_.emplace(folded(entry->key), entry);
    }

    std::vector<TextEntry*> entries_;
    std::unordered_map<std::string, TextEntry*> by_folded_key_;
};

// Visiting greater keys first and pushing each entry in front leaves the list ascending.
void push_subtree(TextEntry*& list, TextEntry* node)
{
    if (node == nullptr)
        return;
    TextEntry* const greater = node->next_or_right;
    TextEntry* const smaller = node->prev_or_left;
    push_subtree(list, greater);
    node->next_or_right = list;
    node->prev_or_left = nullptr;
    list = node;
    push_subtree(list, smaller);
}

}  // namespace

int text_read_entry_line(std::FILE* file, char* destination)
{
    int length = 0;
    int skipped_runs = 0;  // open "{" runs; nothing is stored inside them
    bool backslash = false;
    const auto store = [&](char c) {
        if (skipped_runs == 0 && destination != nullptr && length < text_line_max)
            destination[length++] = c;
    };
    const auto finish = [&](int result) {
        if (destination != nullptr)
            destination[length] = '\0';
        return result;
    };
    for (;;) {
        const int c = std::fgetc(file);
        if (c == EOF)
            return finish(0);
        if (backslash) {
            backslash = false;
            if (is_line_break(c)) {
                finish_line_break(file, c);
                continue;
            }
            store('\\');
        }
        if (c == '\\') {
            backslash = true;
        } else if (is_line_break(c)) {
            finish_line_break(file, c);
            // A line break ends the innermost dropped run, and the logical line goes on.
            if (skipped_runs == 0)
                return finish(1);
            --skipped_runs;
        } else if (c == '{') {
            ++skipped_runs;
        } else if (c == '}' && skipped_runs > 0) {
            --skipped_runs;
        } else {
            store(static_cast<char>(c));
        }
    }
}

TextEntry* text_tree_to_list(TextEntry* root)
{
    TextEntry* list = nullptr;
    push_subtree(list, root);
    return list;
}

TextEntry* text_tree_balance(TextEntry* first, int count)
{
    if (count <= 0)
        return nullptr;
    int root_at = 0;
    if (count == 3)
        root_at = 1;
    else if (count >= 4)
        root_at = (count - 2) / 2;
    TextEntry* root = first;
    for (int i = 0; i < root_at; ++i)
        root = root->next_or_right;
    TextEntry* const after = root->next_or_right;
    root->prev_or_left = text_tree_balance(first, root_at);
    root->next_or_right = text_tree_balance(after, count - root_at - 1);
    return root;
}

void text_tree_free_nodes(TextEntry* root)
{
    if (root == nullptr)
        return;
    text_tree_free_nodes(root->next_or_right);
    text_tree_free_nodes(root->prev_or_left);
    delete[] root->key;
    delete[] root->text;
    delete root;
}

int text_table_load_file(const char* path)
{
    // Opened before the tree is touched, so a missing file leaves the table as it was.
    std::FILE* const file = std::fopen(path, "rb");
    if (file == nullptr) {
        debug_log_file_not_found(path);
        return 1;
    }
    TextLoad load(text_tree_to_list(text_tree_root));
    text_tree_root = nullptr;
    char line[text_line_max + 1];
    while (text_read_entry_line(file, line) != 0)
        load.add_line(line);
    std::fclose(file);
    text_tree_root = text_tree_balance(load.sorted_list(), load.count());
    return 0;
}

void load_language()
{
    if (text_table_load_file(language_file) == 0)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "Cannot load %s", language_file);
    report_fatal_error(text);
    std::exit(-1);
}

const char* text_lookup(const char* key)
{
    if (key == nullptr)
        return key;
    const TextEntry* node = text_tree_root;
    while (node != nullptr) {
        const int order = std::strcmp(key, node->key);
        if (order == 0)
            return node->text;
        node = order < 0 ? node->prev_or_left : node->next_or_right;
    }
    return key;
}

void text_tree_reset()
{
    text_tree_root = nullptr;
}

void text_table_free()
{
    text_tree_free_nodes(text_tree_root);
    text_tree_root = nullptr;
}
