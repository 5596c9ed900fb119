// The debug overlay of the viewed object on a fake renderer, on a 640 x 480 screen where a layout
// unit is one pixel: its lines for an object with a leader and a target, the nesting limit, a
// person in the air, the tracking lines, a region index out of range, and the name tables.
#include "scene/debug_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/item_manager.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "draw/fake_gfx.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "objects/weapon_records.h"
#include "world/command_state.h"
#include "world/object_groups.h"

namespace {

// Positions in defs, which SetUp installs as object_types. live() stores the fighter's position in
// objdef_index, and the person test changes it to the other.
constexpr int overlay_type_fighter = 0;
constexpr int overlay_type_person = 1;

// Each test links objects made by live(), calls object_debug_overlay and reads back what gfx
// recorded. lines() removes the shadows first, and find() and countOf() search its result.
class DebugOverlayTest : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        screen_width = 640;
        screen_height = 480;
        defs[overlay_type_fighter].type = OBJTYPE_FIGHTER;
        defs[overlay_type_fighter].energy = 250;
        defs[overlay_type_fighter].flags = 0x1A;
        defs[overlay_type_person].type = 5;
        // These globals point into members of the fixture, so TearDown has to clear them before
        // the fixture goes away.
        object_types = defs;
        object_type_files = files;
        object_type_count = 2;
        space.surface_kind = 0;
        map_region = &space;
        // Sized once, before any object exists: live() is handed addresses of elements, and
        // growing the vector later could move them and leave model_group dangling.
        groups.resize(3);
        groups[0].file_name = ship_file;
        groups[1].file_name = leader_file;
        groups[2].file_name = target_file;
        ship = live(&groups[0]);
    }

    void TearDown() override
    {
        map_region = nullptr;
        object_types = nullptr;
        object_type_files = nullptr;
        object_type_count = 0;
        DrawTest::TearDown();
    }

    dynamic* live(object_group* group)
    {
        // Objects are held through unique_ptr so that their addresses stay put when the vector
        // grows; tests keep ship and a target while calling live() again.
        objects.push_back(std::make_unique<dynamic>());
        dynamic* const o = objects.back().get();
        o->flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
        o->status = STATUS_ACTIVE;
        o->model_group = group;
        o->objdef_index = overlay_type_fighter;
        // -1 stands for no navigation region, so the overlay draws no "Navigating to" line unless
        // a test sets one.
        o->nav_region = -1;
        o->region = &space;
        return o;
    }

    // The texts drawn, without the shadows drawn under them.
    std::vector<draw_test::TextCall> lines() const
    {
        std::vector<draw_test::TextCall> out;
        for (size_t i = 0; i < gfx.texts.size(); ++i) {
            // A shadow is recorded just before its text, with the same words one pixel further
            // right: of two equal texts at x 11 and then x 10, the first is dropped. The last
            // entry has no successor and is always kept.
            const bool shadow = i + 1 < gfx.texts.size() && gfx.texts[i + 1].text == gfx.texts[i].text &&
                                gfx.texts[i].x == gfx.texts[i + 1].x + 1;
            if (!shadow)
                out.push_back(gfx.texts[i]);
        }
        return out;
    }

    // The first line drawn that starts with the prefix.
    std::optional<draw_test::TextCall> find(const std::string& prefix) const
    {
        for (const draw_test::TextCall& t : lines()) {
            // rfind with start position 0 can match only at the beginning, which makes this a
            // prefix test.
            if (t.text.rfind(prefix, 0) == 0)
                return t;
        }
        return std::nullopt;
    }

    int countOf(const std::string& prefix) const
    {
        // Kept in a local because lines() builds a new vector on each call, and begin and end must
        // come from the same one.
        const std::vector<draw_test::TextCall> drawn = lines();
        return static_cast<int>(std::count_if(
            drawn.begin(), drawn.end(), [&](const draw_test::TextCall& t) { return t.text.rfind(prefix, 0) == 0; }));
    }

    char ship_file[16] = "SHIP.3D";
    char leader_file[16] = "LEADER.3D";
    char target_file[16] = "TARGET.3D";
    objdef defs[2];
    object_type_file files[2];
    region space;
    std::vector<object_group> groups;
    std::vector<std::unique_ptr<dynamic>> objects;
    // Not owned here; it points at the first entry of objects.
    dynamic* ship = nullptr;
};

TEST_F(DebugOverlayTest, AnObjectWithItsLeaderAndTargetAndTheTypeAtTheRight)
{
    ship->leader = live(&groups[1]);
    dynamic* const target = live(&groups[2]);
    ship->set_target(target);
    ship->order = ORDER_STRIKE;
    ship->ai_state = AI_STATE_PURSUE;
    ship->move_mode = MOVE_FOLLOW;
    ship->goal_range = 2500.0f;
    ship->jink_count = 3;
    ship->jump_recharge = 40;
    ship->waypoint = 7;
    object_debug_overlay(ship, 12, "SHIP");

    const std::optional<draw_test::TextCall> title = find("SHIP");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->y, 28);
    const std::optional<draw_test::TextCall> first = find(std::string(object_display_name(ship)) + "(SHIP.3D)");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->y, 44);
    // The range is printed in kilometres, 2500 as 2.500000, and FOLLOW carries trailing spaces up
    // to 15 characters that belong to the expected text.
    EXPECT_NE(first->text.find("id:0,way:7,state:STRIKE,PURSUE,FOLLOW         ,RANGE: 2.500000 Km"), std::string::npos)
        << first->text;
    const std::optional<draw_test::TextCall> speed = find("speed: 0.000000 mps,JUMP 40,JINK 3");
    ASSERT_TRUE(speed);
    EXPECT_EQ(speed->y, 56);
    // The leader's block starts 62 units lower, the target's 112.
    ASSERT_TRUE(find("LEADER"));
    EXPECT_EQ(find("LEADER")->y, 2 * (12 + 62 + 2));
    ASSERT_TRUE(find("TARGET"));
    EXPECT_EQ(find("TARGET")->y, 2 * (12 + 112 + 2));
    // The type's values once, for the first object only, from row 479 - 18 * 12 at x 500.
    const std::optional<draw_test::TextCall> energy = find("ENERGY 250");
    ASSERT_TRUE(energy);
    EXPECT_EQ(energy->x, 500);
    EXPECT_EQ(energy->y, 263);
    // The leader and target are of the same type as the ship, so a type block drawn for them too
    // would raise this count.
    EXPECT_EQ(countOf("ENERGY"), 1);
    ASSERT_TRUE(find("FLAGS 001A"));
    EXPECT_EQ(find("MAX R 0.000000")->y, 263 + 16 * 12);
}

TEST_F(DebugOverlayTest, NestedOverlaysAndOwnGoalsDrawNoFurtherBlocks)
{
    ship->leader = live(&groups[1]);
    // A start row of 21 still gets the type values and linked blocks, 22 does not. Blocks of a
    // leader or target start at least 62 units lower, beyond that limit, so a chain of links ends
    // after one level.
    const struct {
        const char* what;
        int y;
        bool own_goal;
        int types;
        int leaders;
        int targets;
    } cases[] = {
        {"started at 21", 21, false, 1, 1, 1},
        {"started at 22", 22, false, 0, 0, 0},
        {"its own goal", 12, true, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Recorded texts pile up over calls; without this the counts would include the previous
        // case.
        gfx.texts.clear();
        ship->set_target(c.own_goal ? ship : live(&groups[2]));
        object_debug_overlay(ship, c.y, "SHIP");
        EXPECT_EQ(countOf("ENERGY"), c.types);
        EXPECT_EQ(countOf("LEADER"), c.leaders);
        EXPECT_EQ(countOf("TARGET"), c.targets);
    }
}

TEST_F(DebugOverlayTest, APersonShowsItsStanceAndMotionAndIsRedInTheAir)
{
    // ship belongs to the fixture and outlives these locals, so its pointers to them are reset at
    // the end of the test.
    dvItemMgr items;
    items.setStance(STANCE_CROUCH);
    items.setGait(GAIT_WALK);
    char weapon[] = "PISTOL";
    ship->objdef_index = overlay_type_person;
    ship->items = &items;
    ship->fp_weapon_name = weapon;
    // Indexed by on_ground: entry 0 is the colour in the air, entry 1 on the ground.
    uint32_t colours[2] = {};
    for (const int on_ground : {1, 0}) {
        SCOPED_TRACE(on_ground);
        gfx.texts.clear();
        ship->on_ground = static_cast<uint8_t>(on_ground);
        // Start row 30 is past the nesting limit, so no type values or linked blocks are mixed
        // into the lines indexed below.
        object_debug_overlay(ship, 30, "SHIP");
        const std::optional<draw_test::TextCall> speed = find("speed:");
        ASSERT_TRUE(speed);
        EXPECT_NE(speed->text.find(",JINK 0 PISTOL Crouch Walk UNKNOWN ANIMATION"), std::string::npos) << speed->text;
        // The speed line follows the title and the name line.
        ASSERT_EQ(lines()[2].text, speed->text);
        colours[on_ground] = lines()[2].colour;
        if (on_ground != 0) {
            EXPECT_EQ(colours[1], lines()[1].colour) << "on the ground in the text colour";
        }
    }
    EXPECT_NE(colours[0], colours[1]) << "in the air in another colour";
    ship->items = nullptr;
    ship->fp_weapon_name = nullptr;
}

TEST_F(DebugOverlayTest, SevenContactsGiveTwoTrackingLines)
{
    std::vector<dynamic*> contacts;
    for (int i = 0; i < 7; ++i) {
        // Even positions get the leader's file name and odd ones the target's, so the order of the
        // contacts shows in the text.
        contacts.push_back(live(&groups[i % 2 == 0 ? 1 : 2]));
    }
    // An empty entry among the contacts: it counts in n_contacts, which becomes 8, but adds no
    // name to the lines.
    contacts.insert(contacts.begin() + 3, nullptr);
    // Taken only after the insert, which may move the vector's storage.
    ship->contacts = contacts.data();
    ship->n_contacts = static_cast<uint8_t>(contacts.size());
    object_debug_overlay(ship, 30, "SHIP");
    std::vector<std::string> tracking;
    for (const draw_test::TextCall& t : lines()) {
        if (t.text.rfind("Tracking: ", 0) == 0)
            tracking.push_back(t.text);
    }
    EXPECT_EQ(tracking, (std::vector<std::string>{
                            "Tracking: LEADER.3D TARGET.3D LEADER.3D TARGET.3D LEADER.3D TARGET.3D",
                            "Tracking:  TARGET.3D LEADER.3D",
                        }));
    ship->contacts = nullptr;
    ship->n_contacts = 0;
}

TEST_F(DebugOverlayTest, LinksAndTheNavigationRegionAreListedOnlyWhenValid)
{
    region table[2];
    table[0].name = "Sol";
    table[1].name = "Vega";
    regions = table;
    region_count = 2;
    ship->launcher = live(&groups[1]);
    // With two regions, 1 is the last valid index, 2 is the first past the end and -1 means none;
    // only 1 may give a line.
    for (const int nav : {1, 2, -1}) {
        SCOPED_TRACE(nav);
        gfx.texts.clear();
        ship->nav_region = static_cast<int16_t>(nav);
        object_debug_overlay(ship, 30, "SHIP");
        // The launcher link is listed whatever the navigation region is, while a link that was not
        // set gives no line.
        EXPECT_TRUE(find("LAUNCH PLATFORM: "));
        EXPECT_FALSE(find("SUPPORT PLATFORM: "));
        EXPECT_EQ(find("Navigating to").has_value(), nav == 1);
        if (nav == 1) {
            EXPECT_EQ(find("Navigating to")->text, "Navigating to Vega");
        }
    }
    regions = nullptr;
    region_count = 0;
}

TEST_F(DebugOverlayTest, AnObjectThatIsNotLiveGetsItsNameAndRadiusOnly)
{
    ship->flags = DYN_FLAG_PLACED;
    ship->radius = 12.5f;
    // Without a model group there is no file name to show, and the name line prints "?" in its
    // place.
    ship->model_group = nullptr;
    object_debug_overlay(ship, 30, "SHIP");
    // A null object draws nothing, not even its title, which the count of two lines below
    // confirms.
    object_debug_overlay(nullptr, 30, "NONE");
    const std::vector<draw_test::TextCall> drawn = lines();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].text, "SHIP");
    EXPECT_EQ(drawn[0].y, 64);
    EXPECT_EQ(drawn[1].text, std::string(object_display_name(ship)) + " (instance of ?), radius 12.500000");
    EXPECT_EQ(drawn[1].y, 80);
}

TEST(DebugOverlayNames, MotionStanceAndActivityTexts)
{
    // One code is looked up in both tables, which have gaps and ends at different places: 8 has a
    // stance but no motion. Codes without a name, negative ones included, give an empty string,
    // not null, which EXPECT_STREQ would tell apart.
    const struct {
        int code;
        const char* motion;
        const char* stance;
    } names[] = {
        {0, "Stop", "Stand"}, {3, "WalkRight", "Jump"}, {4, "", "Float"}, {7, "Die", "Fly"},
        {8, "", "ProneDive"}, {9, "", ""}, {-1, "", ""},
    };
    for (const auto& n : names) {
        EXPECT_STREQ(motion_name(n.code), n.motion) << n.code;
        EXPECT_STREQ(stance_name(n.code), n.stance) << n.code;
    }
    dynamic object;
    dynamic base;
    const struct {
        const char* what;
        uint8_t order;
        dynamic* dock;
        int16_t param;
        const char* text;
    } orders[] = {
        {"dock at the launcher", ORDER_DOCK, &base, 0, "RTB"},
        {"dock elsewhere with parameters", ORDER_DOCK, &object, 3, "SUPPLY"},
        {"dock elsewhere", ORDER_DOCK, &object, 0, "DOCK"},
        {"no order 18", 18, nullptr, 0, "UNKNOWN"},
        {"past the table", 30, nullptr, 0, "UNKNOWN"},
        {"bail out", ORDER_BAIL_OUT, nullptr, 0, "BAIL OUT"},
    };
    // This link makes the first case read RTB: docking at the object's own launcher. With another
    // dock target, a parameter of 3 gives SUPPLY and 0 gives DOCK.
    object.launcher = &base;
    for (const auto& o : orders) {
        object.order = o.order;
        object.dock_target = o.dock;
        object.order_param = o.param;
        EXPECT_STREQ(object.order_name(), o.text) << o.what;
    }
    // Each code goes into both ai_state and move_mode, so a constant of one set is also read as a
    // plain number in the other: MOVE_SUNK as a state is DEPLOYING. The trailing spaces of the
    // movement names are compared too.
    const struct {
        uint8_t code;
        const char* state;
        const char* movement;
    } modes[] = {
        {AI_STATE_LANDING_OPS, "LANDING OPS", "UNKNOWN        "},
        {MOVE_SUNK, "DEPLOYING", "SINKING        "},
        {MOVE_AVOID_FOLLOW, "LAND", "AVOID FOLLOW"},
        {26, "UNKNOWN", "UNKNOWN        "},
    };
    for (const auto& m : modes) {
        object.ai_state = m.code;
        object.move_mode = m.code;
        // The braces turn the uint8_t into an int, as it would otherwise be printed as a character
        // in the failure message.
        EXPECT_STREQ(object.ai_state_name(), m.state) << int{m.code};
        EXPECT_STREQ(object.movement_mode_name(), m.movement) << int{m.code};
    }
}

}  // namespace
