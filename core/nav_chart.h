// The navigation chart of navchart.ini (star systems, their planets and the planets' bases) and
// the location texts of navdata.ini.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct NavSystem {
    char name[20] = {};
    char species[12] = {};
    char alliance[10] = {};
    char location[15] = {};
    uint8_t planets = 0;
    uint8_t starstations = 0;
    uint8_t starbases = 0;
    char image_file[9] = {};
    int16_t x = 0;
    int16_t y = 0;
};

// A station or starbase of a planet; its market is the market of the same index.
struct NavBase {
    uint8_t supply_level = 0;   // scales the market's initial stock
    char type_code[3] = {};     // the item type the market favours
    uint8_t price_bias = 0;     // sets the market's price level
    uint8_t special_goods = 0;  // 0: the market offers no items 416-434
    uint8_t is_station = 0;     // 1 station, 0 starbase
    std::string name;

    int supplyLevel() const { return supply_level; }
    const char* typeCode() const { return type_code; }
    int priceBias() const { return price_bias; }
    bool specialGoods() const { return special_goods != 0; }
};

struct NavPlanet {
    char name[10] = {};
    char system_name[32] = {};
    char kind = 0;
    uint8_t values[4] = {};        // values 1-4
    int16_t decimal_value = 0;     // a one-decimal value in tenths
    char letters[2] = {};
    uint8_t more_values[3] = {};   // values 5-7
    std::vector<int> stations;     // indices into nav_bases
    std::vector<int> starbases;    // indices into nav_bases
    char code[9] = {};
    int16_t number1 = 0;
    int16_t number2 = 0;

    int stationCount() const { return static_cast<int>(stations.size()); }
    int starbaseCount() const { return static_cast<int>(starbases.size()); }
    // i must lie below stationCount() / starbaseCount().
    NavBase& station(int i) const;
    NavBase& starbase(int i) const;
};

// The chart in file order; the counts are set when a load completes.
extern std::vector<NavSystem> nav_systems;
extern std::vector<NavPlanet> nav_planets;
extern std::vector<NavBase> nav_bases;
extern int nav_system_count;
extern int nav_planet_count;
extern int nav_base_count;

// Per-planet marks read by the front end; nothing sets them, so they stay 0.
extern std::vector<int> planet_station_marks;
extern std::vector<int> planet_starbase_marks;

// 0 at once when systems and planets are loaded; otherwise reads navchart.ini into emptied
// lists. 1 when the file is missing, refused, or has a planet before any system or a base
// before any planet (the lists are then left empty).
int load_navchart_ini();

// Empties the system, planet and base lists.
void nav_chart_free();

// The marks of planet i; the lists grow to the planet count on first use. 0 outside the chart.
int planet_station_mark(int planet);
int planet_starbase_mark(int planet);

// A node of the location-text tree: keys not below a node's key go right. Equal keys are all
// kept, and the first inserted is the one found.
class NavdataNode {
public:
    NavdataNode() = default;
    // Frees the subtrees without recursion: sorted input makes the tree a long chain.
    ~NavdataNode();
    NavdataNode(const NavdataNode&) = delete;
    NavdataNode& operator=(const NavdataNode&) = delete;

    void insert(std::string_view text, int16_t key);
    // The text of the key, "SPACE" when it was never inserted.
    const char* find(int16_t key) const;

    std::string text;
    int16_t key = 0;
    std::unique_ptr<NavdataNode> left;
    std::unique_ptr<NavdataNode> right;
};

extern std::unique_ptr<NavdataNode> navdata_root;

// 0 at once when the tree exists; otherwise creates the empty root and inserts one node per line
// of navdata.ini. 1 when the file is missing or refused; no tree is kept then, so a later call
// reads the file again.
int load_navdata_ini();

// Frees the tree.
void navdata_free();
