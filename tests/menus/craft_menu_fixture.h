// The craft menus' world: the launch tests' carrier out in Sol with its darts and shuttle, the
// menus driven frame by frame on a 640 x 480 screen, and the texts of a menu read back.
#pragma once

#include <string>
#include <vector>

#include "menus/craft_menus.h"
#include "menus/hotbar.h"
#include "menus/menu_orders.h"
#include "menus/popup_menu.h"
#include "core/text_table.h"
#include "support/menu_frames.h"
#include "support/temp_dir.h"
#include "tests/world/launch_fixture.h"
#include "world/command_state.h"
#include "world/launch_readiness.h"

namespace test_support {

class CraftMenuTest : public LaunchTest {
protected:
    void SetUp() override
    {
        LaunchTest::SetUp();
        texts_.write("LANGUAGE.LNG", craft_menu_texts);
        ASSERT_EQ(text_table_load_file((texts_.path() / "LANGUAGE.LNG").c_str()), 0);
        menu_zoom_back = 0;
        menu_region = nullptr;
        pending_order = 0;
        preset_target = nullptr;
        order_menu_caps = 0;
        order_menu_system_item = 0;
    }
    void TearDown() override
    {
        menu_close_all();
        pause_count = 0;
        order_object_count = 0;
        order_objects[0] = nullptr;
        menu_region = nullptr;
        menu_zoom_back = 0;
        text_table_free();
        LaunchTest::TearDown();
    }

    // The selectable entries' texts of the menu, in order.
    static std::vector<std::string> entries(const Menu* menu)
    {
        std::vector<std::string> texts;
        for (int i = 0; menu != nullptr && i < menu->count; ++i) {
            const MenuItem& item = menu->items[static_cast<size_t>(i)];
            if (item.selectable())
                texts.push_back(item.text);
        }
        return texts;
    }

    static std::string title(const Menu* menu)
    {
        for (int i = 0; menu != nullptr && i < menu->count; ++i) {
            if (menu->items[static_cast<size_t>(i)].kind == menu_item_title)
                return menu->items[static_cast<size_t>(i)].text;
        }
        return "";
    }

    // The 1-based ordinal of the entry with the text; 0 when the menu has none.
    static int ordinal_of(const Menu* menu, const std::string& text)
    {
        const std::vector<std::string> texts = entries(menu);
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i] == text)
                return static_cast<int>(i) + 1;
        }
        return 0;
    }

    // Clicks the middle of the deepest open menu's entry with the text.
    void choose(const std::string& text)
    {
        const Menu* deepest = open_menus;
        while (deepest != nullptr && deepest->child != nullptr)
            deepest = deepest->child;
        for (int i = 0; deepest != nullptr && i < deepest->count; ++i) {
            const MenuItem& item = deepest->items[static_cast<size_t>(i)];
            if (item.selectable() && item.text == text) {
                // The choice may close the menu and free its items, so the point is taken first.
                const int x = (item.x1 + item.x2) / 2;
                const int y = (item.y1 + item.y2) / 2;
                frames.click(x, y);
                frames.frame(x, y, false);
                return;
            }
        }
        FAIL() << "no entry " << text;
    }

    // Order objects: the slots, in order.
    static void order_slots(std::initializer_list<int> slots)
    {
        order_object_count = 0;
        for (const int slot : slots)
            order_objects[order_object_count++] = &craft_slots[slot];
    }

    // The texts that carry menu syntax of their own; every other key stands for itself.
    static constexpr const char* craft_menu_texts =
        "MENU_PRIORITY_ADD |MENU_PRIORITY_ADD\n"
        "MENU_ORDERS_SYSTEM |MENU_ORDERS_SYSTEM@\n"
        "MENU_CC_TOP MENU_CC_TOP|-\n"
        "MENU_CC_FLEET |MENU_CC_FLEET@\n"
        "MENU_CC_SHUTTLES |MENU_CC_SHUTTLES@\n"
        "MENU_CC_FIGHTERS |MENU_CC_FIGHTERS@\n"
        "MENU_CC_ORDERS |MENU_CC_ORDERS@\n"
        "MENU_CC_TARGET |MENU_CC_TARGET@\n"
        "MENU_CC_SYSTEMS |MENU_CC_SYSTEMS@\n"
        "MENU_SELECT_FIGHTERS MENU_SELECT_FIGHTERS|-\n"
        "MENU_SELECT_SHUTTLES MENU_SELECT_SHUTTLES|-\n"
        "MENU_SELECT_CRAFT_ALL |MENU_SELECT_CRAFT_ALL\n"
        "MENU_SELECT_CRAFT_NONE |MENU_SELECT_CRAFT_NONE\n"
        "MENU_SELECT_CRAFT_ORDERS |MENU_SELECT_CRAFT_ORDERS@\n"
        "MENU_CVD_PERSON_CLASS Crew|Officers@|Pilots@\n"
        "MENU_OFFICER Officer|1|2|3|4|5|6|7|8|9\n"
        "MENU_PILOT Pilot|1|2|3|4|5|6|7|8\n";

    TempDir texts_;
    MenuFrames frames{640, 480};
};

}  // namespace test_support
