// The crew menus of the player's shuttle and ATV: who each list shows and when it can be ticked,
// moving ticked people between the shuttle, its ATV and the away team as seats allow, the deployed
// crew of the region and their group orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "draw/camera_view.h"
#include "menus/away_team.h"
#include "menus/crew_menus.h"
#include "menus/deployed_team_menus.h"
#include "menus/object_menus.h"
#include "objects/object_names.h"
#include "ship/crew_classes.h"
#include "tests/menus/craft_menu_fixture.h"
#include "world/menu_selection.h"

namespace {

using Texts = std::vector<std::string>;

constexpr int crew_test_first_marine = 77;

class CrewMenus : public test_support::CraftMenuTest {
protected:
    void SetUp() override
    {
        CraftMenuTest::SetUp();
        for (const int slot : {17, 18, 33, 35})
            std::fill(std::begin(craft_slots[slot].priority_targets), std::end(craft_slots[slot].priority_targets),
                      away_team_free);
        record_.shuttles[0].vehicle = carried_none;
        menu_vehicle_kind = 2;
        menu_craft_index = 0;
        craft_slots[17].region = sol_;
        player_craft = &craft_slots[17];
        view_mode = 0;
    }
    void TearDown() override
    {
        for (dynamic& person : persons_) {
            if (person.region != nullptr)
                person.region->remove_object(&person, false);
        }
        craft_slots[17].region = nullptr;
        player_craft = &craft_slots[0];
        menu_vehicle_kind = 0;
        menu_craft_index = 0;
        menu_craft = nullptr;
        view_mode = 0;
        selected_object = nullptr;
        crew_marks_clear();
        CraftMenuTest::TearDown();
    }

    // Marine i (crew position 77 + i) with the assignment, standing in the room.
    int marine(int i, int16_t assignment, int room)
    {
        const int pos = crew_test_first_marine + i;
        crew_.place<MARINE1_CLASS>(pos + 10, static_cast<int16_t>(pos), assignment, room);
        return pos;
    }
    int in_shuttle(int i, int n = 0) { return marine(i, static_cast<int16_t>(ASSIGN_SC + n), room_first_shuttle + n); }
    int in_atv(int i, int v) { return marine(i, static_cast<int16_t>(ASSIGN_OC + v), room_first_vehicle + v); }
    std::string name_of(int pos) { return record_.crewName(pos); }
    int room_of(int pos) { return record_.crewMember(pos)->getCurrentLocationId(); }

    // A crew member on foot in the region.
    dynamic& on_foot(int crew_index, region* where)
    {
        dynamic& person = persons_[person_count_++];
        person.flags |= DYN_FLAG_LIVE;
        person.slot = -1;
        person.crew_index = static_cast<int16_t>(crew_index);
        if (where != nullptr)
            where->insert_object(&person, nullptr);
        return person;
    }

    static bool checkboxes(const Menu* menu)
    {
        for (int i = 0; i < menu->count; ++i) {
            const MenuItem& item = menu->items[static_cast<size_t>(i)];
            if (item.selectable() && item.checkbox != 0)
                return true;
        }
        return false;
    }

    dynamic persons_[4];
    int person_count_ = 0;
};

TEST_F(CrewMenus, TheRosterHoldsEachPositionOnceAndRefusesWhenFull)
{
    craft_control& craft = craft_slots[17];
    EXPECT_FALSE(away_team_any(craft));
    EXPECT_TRUE(away_team_add(craft, 80));
    EXPECT_TRUE(away_team_add(craft, 80));
    EXPECT_TRUE(away_team_remove(craft, 80));
    EXPECT_FALSE(away_team_has(craft, 80)) << "added twice, it was held once";
    EXPECT_FALSE(away_team_remove(craft, 80));
    for (int pos = 1; pos <= away_team_size; ++pos)
        EXPECT_TRUE(away_team_add(craft, pos));
    EXPECT_FALSE(away_team_add(craft, 200));
    EXPECT_FALSE(away_team_has(craft, 200));
    EXPECT_TRUE(away_team_any(craft));
}

// Only people seated in the shuttle's room and not on its away team are listed; ticking is for
// the shuttle's own crew, not for the command craft or the tactical map.
TEST_F(CrewMenus, TheShuttleListShowsTheSeatedCrewOffTheRoster)
{
    const int seated = in_shuttle(0);
    const int rostered = in_shuttle(1);
    marine(2, static_cast<int16_t>(ASSIGN_SC), 5);  // assigned but standing elsewhere
    const int last = in_shuttle(3);
    away_team_add(craft_slots[17], rostered);
    struct list_case {
        const char* what;
        int player_slot;
        int view;
        bool editable;
    };
    const list_case cases[] = {
        {"flying the shuttle", 17, 0, true},
        {"from the command craft", 0, 0, false},
        {"on the tactical map", 17, view_mode_tactical_map, false},
    };
    for (const list_case& c : cases) {
        SCOPED_TRACE(c.what);
        player_craft = &craft_slots[c.player_slot];
        view_mode = c.view;
        Menu* const menu = menu_shuttle_crew_list(nullptr, 0);
        // A list that only shows keeps a blank where the check box would be.
        const std::string blank = c.editable ? "" : " ";
        Texts expected = {name_of(seated) + blank, name_of(last) + blank};
        if (c.editable)
            expected.insert(expected.begin(), "MENU_GEN_TRANSFERTO");
        EXPECT_EQ(title(menu), "SC-1 MENU_GEN_CREW");
        EXPECT_EQ(entries(menu), expected);
        EXPECT_EQ(checkboxes(menu), c.editable);
        EXPECT_EQ(order_objects[0], &craft_slots[17]);
        if (!c.editable) {
            EXPECT_EQ(menu_shuttle_crew_list(menu, 1), nullptr);
            EXPECT_EQ(open_menus, nullptr) << "any choice closes a list that only shows";
        }
        menu_close_all();
    }
}

// The transfer menu never offers the list's own place, nor an ATV the shuttle does not carry.
TEST_F(CrewMenus, TheDestinationsLeaveOutTheListsOwnPlace)
{
    struct destination_case {
        const char* what;
        int vehicle_kind;
        int carried;
        Texts crew_entries;
        const char* list;
        Texts destinations;
    };
    const destination_case cases[] = {
        {"a shuttle with its ATV, the shuttle list", 2, 2, {"MENU_GEN_SHUTTLE", "MENU_GEN_ATV"}, "MENU_GEN_SHUTTLE",
         {"MENU_GEN_ATV", "MENU_GEN_AWAYTEAM"}},
        {"a shuttle with its ATV, the ATV list", 2, 2, {"MENU_GEN_SHUTTLE", "MENU_GEN_ATV"}, "MENU_GEN_ATV",
         {"MENU_GEN_SHUTTLE", "MENU_GEN_AWAYTEAM"}},
        {"a shuttle without an ATV", 2, carried_none, {"MENU_GEN_SHUTTLE"}, "MENU_GEN_SHUTTLE", {"MENU_GEN_AWAYTEAM"}},
        {"an ATV", 3, carried_none, {"MENU_GEN_ATV"}, "MENU_GEN_ATV", {"MENU_GEN_AWAYTEAM"}},
    };
    for (const destination_case& c : cases) {
        SCOPED_TRACE(c.what);
        menu_vehicle_kind = c.vehicle_kind;
        record_.shuttles[0].vehicle = static_cast<uint8_t>(c.carried);
        player_craft = &craft_slots[c.vehicle_kind == 2 ? 17 : 33];
        Menu* const crew = c.vehicle_kind == 2 ? menu_shuttle_crew(nullptr, 0) : menu_atv_crew(nullptr, 0);
        EXPECT_EQ(entries(crew), c.crew_entries);
        Menu* const list = crew->handler(crew, ordinal_of(crew, c.list));
        ASSERT_NE(list, nullptr);
        Menu* const transfer = list->handler(list, ordinal_of(list, "MENU_GEN_TRANSFERTO"));
        ASSERT_NE(transfer, nullptr);
        EXPECT_EQ(entries(transfer), c.destinations);
        menu_close_all();
    }
}

// Ticked people go to the away team (never the player himself) or to the other craft while a seat
// is free there; whoever cannot move stays where he sits.
TEST_F(CrewMenus, TickedCrewMoveWhileSeatsAreFree)
{
    record_.shuttles[0].vehicle = 2;
    const int first = in_shuttle(0);
    const int second = in_shuttle(1);
    for (int i = 2; i < 5; ++i)
        in_atv(i, 2);
    ALTER_EGO_CLASS& player = crew_.place<ALTER_EGO_CLASS>(0, 0, static_cast<int16_t>(ASSIGN_SC), room_first_shuttle);
    (void)player;

    crew_marks[0] = 1;
    crew_marks[first] = 1;
    transfer_destinations = transfer_to_away_team;
    Menu* transfer = menu_crew_transfer(nullptr, 0);
    EXPECT_EQ(menu_crew_transfer(transfer, ordinal_of(transfer, "MENU_GEN_AWAYTEAM")), nullptr);
    EXPECT_TRUE(away_team_has(craft_slots[17], first));
    EXPECT_FALSE(away_team_has(craft_slots[17], 0)) << "the player never joins the away team";
    EXPECT_EQ(std::count(std::begin(crew_marks), std::end(crew_marks), 1), 0);

    // The ATV seats four: one of the two fits.
    crew_marks[first] = 1;
    crew_marks[second] = 1;
    transfer_destinations = transfer_to_atv;
    transfer = menu_crew_transfer(nullptr, 0);
    menu_crew_transfer(transfer, ordinal_of(transfer, "MENU_GEN_ATV"));
    EXPECT_FALSE(away_team_has(craft_slots[17], first)) << "sent to the ATV, he leaves the roster";
    EXPECT_EQ(room_of(first), room_first_vehicle + 2);
    EXPECT_EQ(room_of(second), room_first_shuttle) << "no seat was left in the ATV";

    // The shuttle seats twenty: with every seat taken no one comes back.
    for (int i = 5; i < 23; ++i)
        in_shuttle(i);
    crew_marks[first] = 1;
    transfer_destinations = transfer_to_shuttle;
    transfer = menu_crew_transfer(nullptr, 0);
    menu_crew_transfer(transfer, ordinal_of(transfer, "MENU_GEN_SHUTTLE"));
    EXPECT_EQ(room_of(first), room_first_vehicle + 2);
}

TEST_F(CrewMenus, TheAwayTeamListsItsMembersForTicking)
{
    const int member = in_shuttle(0);
    Menu* menu = menu_away_team(nullptr, 0);
    EXPECT_EQ(entries(menu), Texts{}) << "an empty roster offers neither deploy nor transfer";
    menu_close_all();

    away_team_add(craft_slots[17], member);
    menu = menu_away_team(nullptr, 0);
    EXPECT_EQ(entries(menu), (Texts{"MENU_GEN_DEPLOY", "MENU_GEN_TRANSFERTO", name_of(member)}));
    EXPECT_EQ(menu_away_team(menu, 3), menu);
    EXPECT_EQ(crew_marks[member], 1);
}

// The deploy menu starts on the craft's own team; a team sent from space leaves the roster as it is.
TEST_F(CrewMenus, TheDeployMenuStartsOnTheCraftsTeam)
{
    struct team_case {
        int vehicle_kind;
        int index;
        const char* highlighted;
    };
    const team_case cases[] = {{2, 1, "SC-2 TEAM"}, {3, 2, "OC-3 TEAM"}, {2, 5, "SC-1 TEAM"}};
    for (const team_case& c : cases) {
        SCOPED_TRACE(c.highlighted);
        menu_vehicle_kind = c.vehicle_kind;
        menu_craft_index = c.index;
        Menu* const menu = menu_deploy_team(nullptr, 0);
        EXPECT_EQ(entries(menu).size(), 9u);
        const std::string current = menu->current >= 0 ? menu->items[static_cast<size_t>(menu->current)].text : "";
        EXPECT_EQ(current, c.highlighted);
        menu_close_all();
    }
    menu_vehicle_kind = 2;
    menu_craft_index = 0;
    menu_craft = &craft_slots[17];
    const int member = in_shuttle(0);
    away_team_add(craft_slots[17], member);
    crew_marks[member] = 1;
    Menu* const menu = menu_deploy_team(nullptr, 0);
    EXPECT_EQ(menu_deploy_team(menu, 2), nullptr);
    EXPECT_TRUE(away_team_has(craft_slots[17], member));
    EXPECT_EQ(crew_marks[member], 0);
    EXPECT_STREQ(team_name('9'), "Transporter Team");
    EXPECT_STREQ(team_name('0'), "No Team");
}

// Only crew on foot in the craft's own region are listed; the orders go to the ticked ones, and
// with none ticked every menu closes.
TEST_F(CrewMenus, DeployedTeamsOrderTheTickedCrewOfTheRegion)
{
    region other;
    dynamic& here = on_foot(80, sol_);
    on_foot(81, &other);
    on_foot(200, sol_);  // an intruder is no one's team
    dynamic& second = on_foot(82, sol_);

    Menu* menu = menu_deployed_teams(nullptr, 0);
    const Texts expected = {"MENU_GEN_DEPLOYEDTEAMS", "MENU_GEN_ORDERS ", std::string(object_display_name(&second)) + " ",
                            std::string(object_display_name(&here)) + " "};
    EXPECT_EQ(entries(menu), expected);
    EXPECT_EQ(menu_deployed_teams(menu, 2), nullptr);
    EXPECT_EQ(open_menus, nullptr);

    // The second line of the list is the later of the two in the region's list.
    const dynamic* listed_second = &here;
    for (const dynamic* object = sol_->objects; object != nullptr; object = object->next) {
        if (object == &here || object == &second)
            listed_second = object;
    }
    menu = menu_deployed_teams(nullptr, 0);
    EXPECT_EQ(menu_deployed_teams(menu, 4), menu);
    Menu* const orders = menu_deployed_teams(menu, 2);
    ASSERT_NE(orders, nullptr);
    ASSERT_EQ(order_object_count, 1);
    EXPECT_EQ(order_objects[0], listed_second);
    EXPECT_EQ(title(orders), std::string(object_display_name(listed_second)) + " MENU_GEN_ORDERS");
    other.remove_object(&persons_[1], false);
    persons_[1].region = nullptr;
}

// Evacuate toggles every member's recall request and stays open; the area orders go to each.
TEST_F(CrewMenus, GroupOrdersReachEveryMember)
{
    dynamic& a = on_foot(80, sol_);
    dynamic& b = on_foot(81, sol_);
    order_objects[0] = &a;
    order_objects[1] = &b;
    order_object_count = 2;
    Menu* const menu = menu_group_orders(nullptr, 0);
    EXPECT_EQ(title(menu), "GROUP MENU_GEN_ORDERS");
    const int evacuate = ordinal_of(menu, "EVACUATE ");
    ASSERT_NE(evacuate, 0);
    EXPECT_EQ(menu_group_orders(menu, evacuate), menu);
    EXPECT_NE(a.flags & DYN_FLAG_RECALL, 0u);
    EXPECT_NE(b.flags & DYN_FLAG_RECALL, 0u);
    EXPECT_EQ(menu_group_orders(menu, ordinal_of(menu, "MENU_GEN_SAD")), nullptr);
    EXPECT_EQ(a.order, ORDER_SAD);
    EXPECT_EQ(b.order, ORDER_SAD);
}

// A crew member picked on the map gets the group orders for himself.
TEST_F(CrewMenus, ACrewMemberPickedOnTheMapGetsHisOrders)
{
    dynamic& person = on_foot(80, sol_);
    selected_object = &person;
    Menu* const menu = menu_object_orders(nullptr, 0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(title(menu), std::string(object_display_name(&person)) + " MENU_GEN_ORDERS");
    EXPECT_EQ(order_objects[0], &person);
    EXPECT_NE(ordinal_of(menu, "GO TO"), 0);
}

}  // namespace
