/*
 * Builds the button tables of the in-flight hotbar, the tactical map and the on-foot view, and
 * hands out pointers to their rows. Builder functions fill a hotbar_table row by row with ids,
 * screen rectangles, condition bits and text keys, then close it with an end row that marks where
 * a walk must stop. The finished tables live as file-level objects, so the returned pointers stay
 * valid and refer to shared, writable rows. Texts start as lookup keys, and hotbar_init_texts must
 * run once before the rows hold looked-up texts. For a craft, hotbar_select_table picks the table
 * from the player's craft flags.
 */
#include "menus/hotbar.h"

#include "core/text_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"


namespace {

// Must cover the longest table including its end row. main_table comes closest with 104 rows,
// followed by command_craft_table with 103, so count again before adding rows to either.
constexpr int hotbar_table_capacity = 110;

// Condition bits that are ORed together into a row's mask; a mask of 0 adds no condition.
constexpr uint32_t mask_bottom_panel = 0x4;
constexpr uint32_t mask_navigation_display = 0x8;
constexpr uint32_t mask_target_display = 0x10;
constexpr uint32_t mask_video_display = 0x20;
constexpr uint32_t mask_cheats = 0x40;
constexpr uint32_t mask_shields = 0x200;
constexpr uint32_t mask_cloak = 0x800;
constexpr uint32_t mask_primary_weapon = 0x1000;
constexpr uint32_t mask_gun = 0x2000;
constexpr uint32_t mask_turrets = 0x4000;
constexpr uint32_t mask_missiles = 0x8000;
constexpr uint32_t mask_lists_fighters = 0x200000;
constexpr uint32_t mask_lists_shuttles = 0x400000;
constexpr uint32_t mask_carrier_launched = 0x2000000;
constexpr uint32_t mask_launch_bay = 0x4000000;
constexpr uint32_t mask_cargo_bay = 0x8000000;

constexpr uint32_t left = hotbar_mask_left_panel;
constexpr uint32_t right = hotbar_mask_right_panel;

// A row of the left or right column: text rows are 12 high.
struct hotbar_column_row {
    int id;
    // left_column ORs in the left panel bit itself, while right_column stores this value as it is,
    // so rows for the right column must name right themselves.
    uint32_t mask;
    const char* text;
};

// The selectors and panels of the three bottom displays.
struct hotbar_selector {
    int kind;
    int id;
    int y;
    const char* text;
};

// Fixed-size row list that is filled in call order and closed with end(). The rows are held by
// value, so a builder can return the whole table and the copy owns its own rows.
class hotbar_table {
public:
    void add(int kind, int id, int x1, int y1, int x2, int height, uint32_t mask, const char* text)
    {
        // The values are assigned by position, so their order must match the members of
        // hotbar_button. Vertical size is given as a height, while horizontal size is given by
        // both edges, x1 and x2.
        rows_[count_++] = {kind, id, x1, y1, x2, height, mask, text};
    }

    // The left column from y top down, 18 apart.
    template <int N>
    void left_column(int top, const hotbar_column_row (&column)[N])
    {
        // The callers choose top so that the last row lands on y 310, level with the first row of
        // the right column: 12 rows start at 112, 6 at 220, 5 at 238 and 4 at 256. Adding a row
        // therefore means lowering top by 18.
        for (int k = 0; k < N; ++k)
            add(hotbar_kind_plain, column[k].id, 1, top + 18 * k, 55, 12, left | column[k].mask, column[k].text);
    }

    // The right column from y 310 upward, 18 apart.
    template <int N>
    void right_column(const hotbar_column_row (&column)[N])
    {
        // The first entry is the lowest one, so appending an entry grows the column upward and
        // leaves the others in place.
        for (int k = 0; k < N; ++k)
            add(hotbar_kind_plain, column[k].id, 584, 310 - 18 * k, 639, 12, column[k].mask, column[k].text);
    }

    // A row of lamps without texts, the first at x0, each next one step further.
    void lamps(int kind, int first_id, int count, int x0, int step, int y, int width, int height, uint32_t mask)
    {
        // Ids run upward from first_id while a negative step moves the lamps leftward: 16 lamps
        // from x 572 with step -10 end at x 422. The ids must not run into the next group; 52 with
        // 16 lamps ends at 67, just before the group that starts at 68.
        for (int k = 0; k < count; ++k)
            add(kind, first_id + k, x0 + step * k, y, x0 + step * k + width, height, mask, nullptr);
    }

    template <int N>
    void selectors(int x1, const hotbar_selector (&list)[N], uint32_t mask)
    {
        // Width and height are fixed, but y comes from the list because the selectors are not
        // evenly spaced. The callers' x1 values put the strips at the gaps between the panels, for
        // example 423 to 441 between panel edges 419 and 442.
        for (const hotbar_selector& s : list)
            add(s.kind, s.id, x1, s.y, x1 + 18, 13, mask, s.text);
    }

    // The weapon buttons 47, 48 and 50 under the view; the lamp row places them over its lamps.
    void weapon_button(int id, int x1, int x2, uint32_t mask, const char* text)
    {
        add(hotbar_kind_plain, id, x1, 326, x2, 11, mask_bottom_panel | mask, text);
    }

    void panels()
    {
        add(10, 100, 0, 344, 197, 135, 0, "TT_NID");
        add(11, 101, 220, 344, 419, 135, 0, "TT_TRS");
        add(12, 102, 442, 344, 639, 135, 0, "TT_VDD");
    }

    // Adds conditions to the row of an id already added.
    void require(int id, uint32_t mask)
    {
        // Goes through the rows added so far and ORs the bits into those with this id. It has to
        // follow the call that adds the row; with no match it changes nothing.
        for (int k = 0; k < count_; ++k) {
            if (rows_[k].id == id)
                rows_[k].mask |= mask;
        }
    }

    void commlink() { add(hotbar_kind_plain, 150, 0, 0, 639, 12, 0, " Commlink "); }

    // The end row is what stops the loop in hotbar_init_texts, so it has to be the last row added
    // to a table.
    void end() { add(hotbar_kind_end, 0, 0, 0, 0, 0, 0, nullptr); }

    hotbar_button* rows() { return rows_; }

private:
    hotbar_button rows_[hotbar_table_capacity] = {};
    int count_ = 0;
};

constexpr hotbar_selector target_selectors[] = {
    {14, 158, 352, "TT_SPACE_TGT"}, {15, 159, 364, "TT_AIR_TGT"}, {16, 160, 378, "TT_GND_TGT"}, {17, 161, 392, "TT_SUL"}};
constexpr hotbar_selector ground_target_selectors[] = {
    {15, 159, 364, "TT_AIR_TGT"}, {16, 160, 378, "TT_GND_TGT"}, {17, 161, 392, "TT_SUL"}};
// Ids do not follow the order of the kinds here: kind 20 goes with id 165 and kind 21 with id 164.
constexpr hotbar_selector navigation_selectors[] = {
    {18, 162, 419, "TT_MAP"}, {19, 163, 433, "TT_WTS"}, {20, 165, 447, "TT_NIR"}, {21, 164, 461, "TT_PLS"}};
constexpr hotbar_selector vehicle_navigation_selectors[] = {
    {18, 162, 419, "TT_MAP"}, {19, 163, 433, "TT_WTS"}, {20, 165, 447, "TT_NIR"}};
constexpr hotbar_selector video_selectors[] = {{22, 166, 354, "TT_SSR"}, {23, 167, 367, "TT_VID"},
    {24, 168, 381, "TT_SMD"}, {25, 169, 396, "TT_PSS"}, {26, 170, 410, "TT_CSD"}, {27, 171, 423, "TT_SSS"},
    {28, 172, 436, "TT_ACM"}, {29, 173, 451, "TT_RTM"}};
constexpr hotbar_selector vehicle_video_selectors[] = {{22, 166, 366, "TT_SSR"}, {23, 167, 380, "TT_VID"},
    {24, 168, 394, "TT_SMD"}, {28, 172, 408, "TT_ACM"}, {29, 173, 422, "TT_RTM"}};

hotbar_table command_craft_table()
{
    hotbar_table t;
    t.left_column(112, {{39, 0, "TT_NREACTOR"}, {40, 0, "TT_SREACTOR"}, {41, 0, "TT_SHIELD"}, {42, 0, "TT_ARMOR"},
        {43, 0, "TT_HULL"}, {103, mask_cloak, "TT_CLOAK"}, {44, 0, "TT_HDRIVE"}, {45, mask_gun, "TT_GUNS"},
        {46, mask_turrets, "TT_PTA"}, {155, mask_launch_bay, "TT_MINE"}, {154, mask_missiles, "TT_MISSILE"},
        {157, 0, "TT_HSD"}});
    // Swallows the pointer beside the left column so that it reaches no view behind it.
    t.add(hotbar_kind_plain, 34, 1, 170, 30, 141, 0, nullptr);
    t.right_column({{51, right, "TT_CC_CNTRL"}, {35, right | mask_lists_fighters, "TT_FC_CNTRL"},
        {36, right | mask_lists_shuttles, "TT_SC_CNTRL"}, {174, right | mask_cheats, "TT_CHEATS"}});
    t.weapon_button(47, 348, 370, mask_primary_weapon, "TT_EMD");
    t.weapon_button(48, 376, 399, 0, "TT_TBEAM");
    t.weapon_button(50, 403, 426, 0, "TT_AP");
    t.lamps(hotbar_kind_mount, 110, 10, 62, 12, 290, 7, 9, mask_bottom_panel);
    t.lamps(hotbar_kind_mount, 120, 10, 62, 12, 299, 7, 9, mask_bottom_panel);
    t.lamps(hotbar_kind_mine_mount, 130, 10, 62, 12, 277, 7, 9, mask_bottom_panel);
    // The lamps sit beside the right column's buttons 35 and 36, which right_column puts at y 292
    // and 274. Reordering that column means moving these rows too.
    t.lamps(hotbar_kind_fighter_lamp, 52, 16, 572, -10, 295, 8, 8, right | mask_lists_fighters);
    t.lamps(hotbar_kind_shuttle_lamp, 68, 16, 572, -10, 276, 8, 8, right | mask_lists_shuttles);
    t.commlink();
    t.selectors(201, target_selectors, mask_target_display);
    t.selectors(197, navigation_selectors, mask_navigation_display);
    t.selectors(423, video_selectors, mask_video_display);
    t.panels();
    t.end();
    return t;
}

hotbar_table fighter_table()
{
    hotbar_table t;
    t.left_column(220, {{41, mask_shields, "TT_SHIELD"}, {42, 0, "TT_ARMOR"}, {44, 0, "TT_HDRIVE"},
        {45, mask_gun, "TT_GUNS"}, {154, mask_missiles, "TT_WEP_CNTRL"}, {157, 0, "TT_HSD"}});
    t.right_column({{109, right, "TT_CMD"}, {174, right | mask_cheats, "TT_CHEATS"}});
    t.commlink();
    t.selectors(201, target_selectors, mask_target_display);
    t.selectors(197, vehicle_navigation_selectors, mask_navigation_display);
    t.selectors(423, vehicle_video_selectors, mask_video_display);
    t.weapon_button(47, 348, 370, mask_primary_weapon, "TT_EMD");
    t.weapon_button(50, 403, 426, 0, "TT_AP");
    t.panels();
    t.lamps(hotbar_kind_mount, 110, 10, 62, 12, 290, 7, 9, mask_bottom_panel);
    t.end();
    return t;
}

hotbar_table shuttle_table()
{
    hotbar_table t;
    t.left_column(256, {{41, mask_shields, "TT_SHIELD"}, {42, 0, "TT_ARMOR"}, {44, 0, "TT_HDRIVE"}, {157, 0, "TT_HSD"}});
    t.right_column({{109, right, "TT_CMD"}, {105, right, "TT_OC"}, {107, right, "TT_DRONE_CNTL"},
        {106, right, "TT_CREW_CNTL"}, {108, right | mask_cargo_bay, "TT_CARGO_CNTL"},
        {174, right | mask_cheats, "TT_CHEATS"}});
    t.selectors(201, target_selectors, mask_target_display);
    t.selectors(197, vehicle_navigation_selectors, mask_navigation_display);
    t.selectors(423, vehicle_video_selectors, mask_video_display);
    t.weapon_button(47, 348, 370, mask_primary_weapon, "TT_EMD");
    t.weapon_button(50, 403, 426, 0, "TT_AP");
    t.weapon_button(48, 376, 399, 0, "TT_TBEAM");
    t.panels();
    t.commlink();
    t.end();
    return t;
}

hotbar_table ground_vehicle_table()
{
    hotbar_table t;
    t.left_column(238, {{41, mask_shields, "TT_SHIELD"}, {42, 0, "TT_ARMOR"}, {45, mask_gun, "TT_GUNS"},
        {154, mask_missiles, "TT_WEP_CNTRL"}, {157, mask_carrier_launched, "TT_HSD"}});
    t.right_column({{109, right | mask_carrier_launched, "TT_CMD"}, {106, right | mask_carrier_launched, "TT_CREW_CNTL"},
        {108, right | mask_carrier_launched, "TT_CARGO_CNTL"}, {174, right | mask_cheats, "TT_CHEATS"}});
    t.commlink();
    t.selectors(201, ground_target_selectors, mask_target_display);
    t.selectors(197, vehicle_navigation_selectors, mask_navigation_display);
    // The navigation list is shared with the fighter and shuttle tables, so the extra condition on
    // button 163 is added here, after the selectors call, instead of in the list.
    t.require(163, mask_carrier_launched);
    t.selectors(423, vehicle_video_selectors, mask_video_display);
    t.panels();
    t.weapon_button(47, 348, 370, mask_primary_weapon, "TT_EMD");
    t.weapon_button(50, 403, 426, mask_carrier_launched, "TT_AP");
    t.lamps(hotbar_kind_mount, 110, 10, 62, 12, 290, 7, 9, mask_bottom_panel);
    t.end();
    return t;
}

// Two bits, 0x400 and 0x80, unlike the single-bit masks around it.
constexpr uint32_t mask_commander_command_craft = 0x480;
constexpr uint32_t mask_lists_vehicles = 0x800000;
constexpr uint32_t mask_panel_open = 0x10000;

// A button of the map's bottom line, shown with its page of the command panel.
struct hotbar_page_button {
    int id;
    int x1;
    int x2;
    const char* text;
};

template <int N>
void map_page(hotbar_table& t, uint32_t page_mask, const hotbar_page_button (&buttons)[N])
{
    // Buttons of different pages share the same stretch of the bottom line, so the page bit is
    // what tells them apart; ids 14, 15 and 16 all start at x 64.
    for (const hotbar_page_button& b : buttons)
        t.add(hotbar_kind_plain, b.id, b.x1, 466, b.x2, 12, mask_panel_open | page_mask, b.text);
}

// The tactical map's button panel: the left column of computers, the command panel's pages on
// the bottom line, the right column of lists and craft groups with their lamps.
hotbar_table main_table()
{
    hotbar_table t;
    t.add(hotbar_kind_plain, 1, 1, 466, 61, 12, 0, "TT_MENU");
    constexpr const char* column[] = {"TT_TRACK_VIDEO", "TT_GRID", "TT_DISPLAY", " Access Perscan  Computer ",
        " Access Commlink Computer ", " Access Navitron Computer ", " Access Logistix Computer ",
        " Access Tactical Computer ", "TT_EXIT"};
    // Builds upward from y 452 to 340 with ids 2 to 10 in the order of the texts. The count must
    // match the array, and id 11 is already taken by the first page button.
    for (int k = 0; k < 9; ++k)
        t.add(hotbar_kind_plain, 2 + k, 1, 452 - 14 * k, 61, 12, mask_panel_open, column[k]);
    map_page(t, 0x20000, {{11, 64, 123, "TT_WAYPOINTS"}, {12, 125, 201, "TT_TRANSPORTER"}, {13, 203, 257, "TT_OTS"}});
    map_page(t, 0x40000, {{14, 64, 123, "TT_CLOSE"}});
    map_page(t, 0x80000, {{15, 64, 140, "TT_CLOSE"}});
    map_page(t, 0x100000, {{16, 64, 118, "TT_CLOSE"}});
    map_page(t, 0x40000, {{17, 125, 161, "TT_CRAFT"}, {18, 207, 265, "TT_PROFILE"}, {19, 163, 205, "TT_CREW"},
        {20, 267, 295, "TT_WAY_NUM"}, {21, 297, 335, "TT_WAY_ADD"}, {22, 337, 377, "TT_WAY_DEL"},
        {23, 379, 419, "TT_WAY_POS"}, {24, 421, 461, "TT_WAY_TARGET"}, {25, 463, 637, "TT_WAY_ACTION"}});
    map_page(t, 0x100000, {{26, 119, 179, "TT_OTS_TYPE"}, {27, 181, 241, "TT_OTS_POINT"}, {28, 243, 303, "TT_OTS_LNCH"}});
    map_page(t, 0x80000, {{29, 141, 201, "TT_TRANS_POS"}, {30, 203, 233, "TT_TRANS_CREW"}, {31, 235, 295, "TT_TRANS_CARGO"},
        {32, 297, 357, "TT_TRANS_DEPLOY"}, {33, 359, 419, "TT_TRANS_EVAC"}});
    t.commlink();
    t.add(hotbar_kind_plain, 174, 584, 242, 639, 18, right | mask_cheats, "TT_CHEATS");
    const hotbar_column_row lists[] = {{156, right, "TT_OPTIONS"}, {153, right, "TT_ZOOMTO"},
        {152, right, "TT_PRIORITYLIST"}, {151, right | mask_commander_command_craft, "TT_FLEET"},
        {51, right | mask_commander_command_craft, "TT_CC"}, {35, right | mask_lists_fighters, "TT_FC"},
        {36, right | mask_lists_shuttles, "TT_SC"}, {37, right | mask_lists_vehicles, "TT_OC"}, {38, right, "TT_PRB"}};
    // Runs downward from y 256 to 368. The lamp rows below use fixed y values 2 under the top of
    // their button, such as 328 for button 35 at 326, so inserting an entry before them shifts the
    // buttons away from their lamps.
    for (int k = 0; k < 9; ++k)
        t.add(hotbar_kind_plain, lists[k].id, 584, 256 + 14 * k, 639, 12, lists[k].mask, lists[k].text);
    t.lamps(hotbar_kind_fighter_lamp, 52, 16, 572, -10, 328, 9, 9, right | mask_lists_fighters);
    t.lamps(hotbar_kind_shuttle_lamp, 68, 16, 572, -10, 342, 9, 9, right | mask_lists_shuttles);
    t.lamps(hotbar_kind_vehicle_lamp, 84, 16, 572, -10, 356, 9, 9, right | mask_lists_vehicles);
    t.lamps(hotbar_kind_probe_lamp, 140, 10, 572, -10, 370, 9, 9, right);
    t.add(hotbar_kind_plain, 157, 500, 439, 639, 11, 0, " Hyperion Subspace Device");
    t.end();
    return t;
}

hotbar_table on_foot_table()
{
    hotbar_table t;
    // Takes the same place as the first entry of right_column.
    t.add(hotbar_kind_plain, 174, 584, 310, 639, 12, right | mask_cheats, "TT_CHEATS");
    t.end();
    return t;
}

// The builders use just constants and string literals, so the tables do not depend on objects set
// up in other source files. Text lookup is left to hotbar_init_texts.
hotbar_table hotbar_main = main_table();
hotbar_table hotbar_command_craft = command_craft_table();
hotbar_table hotbar_fighter = fighter_table();
hotbar_table hotbar_shuttle = shuttle_table();
hotbar_table hotbar_ground_vehicle = ground_vehicle_table();
hotbar_table hotbar_on_foot = on_foot_table();

// The tables whose texts get looked up; a new table has to be listed here or its rows keep their
// keys.
hotbar_table* const hotbar_tables[] = {&hotbar_main,
    &hotbar_command_craft, &hotbar_fighter, &hotbar_shuttle, &hotbar_ground_vehicle, &hotbar_on_foot};

bool hotbar_texts_looked_up = false;

}  // namespace

// Reads the player's craft anew on each call, so the result follows a change of craft. The flags
// are tested in a fixed order, and the first one set decides. Returns null when there is no craft
// control or none of the four flags is set, so callers must check. The map and on-foot tables have
// their own functions.
hotbar_button* hotbar_select_table()
{
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return nullptr;
    if (control->is_command_craft != 0)
        return hotbar_command_craft.rows();
    if (control->is_fighter != 0)
        return hotbar_fighter.rows();
    if (control->is_shuttle != 0)
        return hotbar_shuttle.rows();
    return control->is_atv != 0 ? hotbar_ground_vehicle.rows() : nullptr;
}

hotbar_button* hotbar_main_table()
{
    return hotbar_main.rows();
}

hotbar_button* hotbar_on_foot_table()
{
    return hotbar_on_foot.rows();
}

void hotbar_init_texts()
{
    // The lookup overwrites the keys in place, so a second pass would hand already looked-up texts
    // to text_lookup as if they were keys.
    if (hotbar_texts_looked_up)
        return;
    hotbar_texts_looked_up = true;
    for (hotbar_table* table : hotbar_tables) {
        for (hotbar_button* row = table->rows(); row->kind != hotbar_kind_end; ++row) {
            // Lamps and the blocking row 34 have no text and are skipped. Plain wording such as "
            // Commlink " goes through text_lookup just like the TT_ keys.
            if (row->text != nullptr)
                row->text = text_lookup(row->text);
        }
    }
}
