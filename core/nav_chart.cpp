/*
 * Loads the navigation chart from navchart.ini into flat lists of systems, planets and bases, and
 * the place texts of navdata.ini into a binary tree searched by number. Chart lines depend on
 * their order: a planet belongs to the system line above it and a base to the planet line above
 * it. Planets refer to their bases by index into nav_bases. Both loaders return at once when their
 * data is already there, so the matching free function must run before a reload.
 */
#include "core/nav_chart.h"

#include <array>
#include <limits>

#include "core/data_error_log.h"
#include "core/definition_reader.h"

std::vector<NavSystem> nav_systems;
std::vector<NavPlanet> nav_planets;
std::vector<NavBase> nav_bases;
// Copies of the list sizes, renewed by set_chart_counts after a load or a free. Code that changes
// a list elsewhere must keep them in step.
int nav_system_count = 0;
int nav_planet_count = 0;
int nav_base_count = 0;
// One mark per planet index, sized on first use by planet_mark. Freeing the chart does not reset
// them.
std::vector<int> planet_station_marks;
std::vector<int> planet_starbase_marks;
std::unique_ptr<NavdataNode> navdata_root;

namespace {

constexpr std::size_t nav_line_limit = 254;
// Answer of NavdataNode::find for a number without an entry.
constexpr const char* no_place_text = "SPACE";

// Limits a number to the range of the narrower type instead of letting it wrap: for uint8_t, 300
// gives 255 and -5 gives 0.
template <typename T>
T clamp_to(int value)
{
    if (value < std::numeric_limits<T>::min())
        return std::numeric_limits<T>::min();
    if (value > std::numeric_limits<T>::max())
        return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

// The first word of the text (leading blanks skipped, ended by a blank or control character),
// copied into the field.
template <std::size_t N>
void copy_word(std::string_view text, char (&field)[N])
{
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    std::size_t end = start;
    // Compared as unsigned, so that bytes above 127 count as part of the word and not as control
    // characters.
    while (end < text.size() && static_cast<unsigned char>(text[end]) > ' ')
        ++end;
    copy_field(text.substr(start, end - start), field);
}

char column_char(std::string_view line, std::size_t column)
{
    // Lines may be shorter than the layout; a column past the end reads as a zero character.
    return column < line.size() ? line[column] : '\0';
}

uint8_t column_u8(std::string_view line, std::size_t column, std::size_t width)
{
    return clamp_to<uint8_t>(column_decimal(line, column, width));
}

int16_t column_i16(std::string_view line, std::size_t column, std::size_t width)
{
    return clamp_to<int16_t>(column_decimal(line, column, width));
}

// ":" line: ten comma fields after the colon.
NavSystem parse_system(std::string_view line)
{
    std::array<std::string_view, 10> f;
    split_commas(line.substr(1), f);
    NavSystem s;
    copy_field(f[0], s.name);
    copy_field(f[1], s.species);
    copy_field(f[2], s.alliance);
    copy_field(f[3], s.location);
    s.planets = clamp_to<uint8_t>(parse_decimal(f[4]));
    s.starstations = clamp_to<uint8_t>(parse_decimal(f[5]));
    s.starbases = clamp_to<uint8_t>(parse_decimal(f[6]));
    copy_field(f[7], s.image_file);
    s.x = clamp_to<int16_t>(parse_decimal(f[8]));
    s.y = clamp_to<int16_t>(parse_decimal(f[9]));
    return s;
}

// "." line in fixed columns; each number is read within its own columns so that an empty field
// never takes its neighbour's value.
NavPlanet parse_planet(std::string_view line, const NavSystem& system)
{
    NavPlanet p;
    copy_word(line_column(line, 1, 9), p.name);
    // The planet keeps its own copy of the system name, so a later change to the system does not
    // reach it.
    copy_field(system.name, p.system_name);
    p.kind = column_char(line, 12);
    for (std::size_t i = 0; i < 4; ++i)
        p.values[i] = column_u8(line, 14 + 3 * i, 3);
    // Two fields joined as tenths: 12 in columns 26-27 and 7 in columns 28-30 give 127.
    p.decimal_value = clamp_to<int16_t>(column_decimal(line, 26, 2) * 10 + column_decimal(line, 28, 3));
    p.letters[0] = column_char(line, 31);
    p.letters[1] = column_char(line, 34);
    for (std::size_t i = 0; i < 3; ++i)
        p.more_values[i] = column_u8(line, 36 + 3 * i, 3);
    copy_word(line_column(line, 45, 8), p.code);
    p.number1 = column_i16(line, 55, 5);
    // The last field runs to the end of the line, while this one stops after five columns.
    p.number2 = column_i16(line, 60, std::string_view::npos);
    return p;
}

// "," line in fixed columns.
NavBase parse_base(std::string_view line)
{
    NavBase b;
    char name[15];
    copy_field(line_column(line, 1, 14), name);
    b.name = name;
    const char kind = column_char(line, 16);
    // Any other character, also a missing one, makes the base a starbase.
    b.is_station = kind == 's' || kind == 'S' ? 1 : 0;
    b.supply_level = column_u8(line, 19, 2);
    copy_word(line_column(line, 21, 2), b.type_code);
    b.price_bias = column_u8(line, 25, 3);
    b.special_goods = column_u8(line, 28, std::string_view::npos);
    return b;
}

// Reads the chart lines into the (emptied) lists; false, with a logged line, when a planet or a
// base has no owner.
bool read_chart(LineFile& file)
{
    std::string_view line;
    while (file.nextLine(line)) {
        line = line.substr(0, nav_line_limit);
        // A '$' line ends the chart; whatever follows it is not read.
        if (!line.empty() && line[0] == '$')
            break;
        // Empty lines are mapped to a zero character, so they are skipped like any unknown line
        // kind.
        switch (line.empty() ? '\0' : line[0]) {
        case ':':
            nav_systems.push_back(parse_system(line));
            break;
        case '.':
            if (nav_systems.empty()) {
                log_fatal_error(file.upperName() + ": planet line before any system line");
                return false;
            }
            nav_planets.push_back(parse_planet(line, nav_systems.back()));
            break;
        case ',': {
            if (nav_planets.empty()) {
                log_fatal_error(file.upperName() + ": base line before any planet line");
                return false;
            }
            nav_bases.push_back(parse_base(line));
            NavPlanet& planet = nav_planets.back();
            // Taken after the push, so it is the position of the new base. An index stays valid
            // when nav_bases grows and moves its elements, where a pointer would not.
            const int index = static_cast<int>(nav_bases.size()) - 1;
            (nav_bases.back().is_station ? planet.stations : planet.starbases).push_back(index);
            break;
        }
        default:
            break;
        }
    }
    return true;
}

void set_chart_counts()
{
    nav_system_count = static_cast<int>(nav_systems.size());
    nav_planet_count = static_cast<int>(nav_planets.size());
    nav_base_count = static_cast<int>(nav_bases.size());
}

int planet_mark(std::vector<int>& marks, int planet)
{
    // Only grows the list, with 0 for new planets, so marks already set survive.
    if (marks.size() < static_cast<std::size_t>(nav_planet_count))
        marks.resize(static_cast<std::size_t>(nav_planet_count), 0);
    if (planet < 0 || static_cast<std::size_t>(planet) >= marks.size())
        return 0;
    return marks[static_cast<std::size_t>(planet)];
}

}  // namespace

// The position i is not checked and must be below the size of stations. The method is const yet
// gives a writable base, because the base lives in nav_bases and not in the planet.
NavBase& NavPlanet::station(int i) const
{
    return nav_bases[static_cast<std::size_t>(stations[static_cast<std::size_t>(i)])];
}

NavBase& NavPlanet::starbase(int i) const
{
    return nav_bases[static_cast<std::size_t>(starbases[static_cast<std::size_t>(i)])];
}

int load_navchart_ini()
{
    // Both lists must hold something to count as loaded; a chart with systems but no planets is
    // read again.
    if (!nav_planets.empty() && !nav_systems.empty())
        return 0;
    nav_chart_free();
    LineFile file;
    if (file.open("navchart.ini") != 0)
        return 1;
    if (!read_chart(file)) {
        // Drops the lines read before the error, so that callers see an empty chart and not half
        // of one.
        nav_chart_free();
        return 1;
    }
    set_chart_counts();
    return 0;
}

void nav_chart_free()
{
    nav_systems.clear();
    nav_planets.clear();
    nav_bases.clear();
    set_chart_counts();
}

int planet_station_mark(int planet)
{
    return planet_mark(planet_station_marks, planet);
}

int planet_starbase_mark(int planet)
{
    return planet_mark(planet_starbase_marks, planet);
}

// Frees the tree with a list instead of recursion. Keys that arrive in sorted order make the tree
// one long chain, and nested destructor calls along it could exhaust the stack.
NavdataNode::~NavdataNode()
{
    std::vector<std::unique_ptr<NavdataNode>> pending;
    const auto take_children = [&pending](NavdataNode& node) {
        if (node.left)
            pending.push_back(std::move(node.left));
        if (node.right)
            pending.push_back(std::move(node.right));
    };
    take_children(*this);
    while (!pending.empty()) {
        std::unique_ptr<NavdataNode> node = std::move(pending.back());
        pending.pop_back();
        // The children move to the list before the node goes out of scope, so its own destructor
        // finds none and nests no deeper.
        take_children(*node);
    }
}

// Walks down to the first node without text and fills it. The tree is not balanced, so its shape
// follows the order of the inserts.
void NavdataNode::insert(std::string_view new_text, int16_t new_key)
{
    NavdataNode* node = this;
    while (!node->text.empty()) {
        // Equal keys go right, below the earlier node, so find returns the text inserted first.
        // The reference is to the parent's own pointer, which hooks a new node into the tree.
        std::unique_ptr<NavdataNode>& child = new_key >= node->key ? node->right : node->left;
        if (!child)
            child = std::make_unique<NavdataNode>();
        node = child.get();
    }
    node->text = new_text;
    node->key = new_key;
}

const char* NavdataNode::find(int16_t wanted) const
{
    // A node without text is a place holder (the empty root, or a line with an empty text): a
    // leaf, since the next insert that reaches it fills it.
    const NavdataNode* node = this;
    while (node != nullptr && !node->text.empty()) {
        // The pointer belongs to the node's text and ends with the tree, so it must not be kept
        // across navdata_free.
        if (wanted == node->key)
            return node->text.c_str();
        // Must mirror the choice made in insert, or stored keys would not be found.
        node = wanted > node->key ? node->right.get() : node->left.get();
    }
    return no_place_text;
}

int load_navdata_ini()
{
    if (navdata_root)
        return 0;
    navdata_root = std::make_unique<NavdataNode>();
    LineFile file;
    if (file.open("navdata.ini") != 0) {
        // Removes the empty root, since an existing root would make the next call report success
        // without reading.
        navdata_root.reset();
        return 1;
    }
    int malformed = 0;
    std::string_view line;
    while (file.nextLine(line)) {
        line = line.substr(0, nav_line_limit);
        if (!line.empty() && line[0] == '$')
            break;
        if (line.empty() || line[0] == ':')
            continue;
        std::array<std::string_view, 3> fields;
        // Three fields are needed; the first is not used, the second is the text and the third its
        // key.
        if (split_commas(line, fields) < fields.size()) {
            ++malformed;
            continue;
        }
        // Keys are limited to 16 bits, so numbers above 32767 all share the key 32767 and the
        // first of them wins.
        navdata_root->insert(fields[1], clamp_to<int16_t>(parse_decimal(fields[2])));
    }
    // Bad lines do not fail the load; they are counted and reported in one log entry.
    if (malformed > 0)
        log_fatal_error(file.upperName() + ": " + std::to_string(malformed) + " lines without a key skipped");
    return 0;
}

void navdata_free()
{
    // Also lets the next load_navdata_ini read the file again.
    navdata_root.reset();
}
