// The command craft's menus with sixteen craft of each kind, every fighter and shuttle out and so
// checked: the top menu, a selection and the wing's orders opened and closed, timed per open; and
// the frames of an open chain, which may not allocate.
#include <benchmark/benchmark.h>

#include <string>

#include "core/asset_manager.h"
#include "core/text_table.h"
#include "hud/hud_canvas.h"
#include "menus/command_craft_menus.h"
#include "menus/craft_menus.h"
#include "menus/popup_menu.h"
#include "objects/craft_slots.h"
#include "support/allocation_watch.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "support/menu_frames.h"
#include "support/null_hud_canvas.h"
#include "support/temp_dir.h"
#include "world/command_state.h"
#include "world/transit_craft.h"

namespace {

constexpr const char* craft_bench_assets =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    CRAFTS { fighter, alliance, DART.3D, 0, 16 }\n"
    "    CRAFTS { shuttle, alliance, FERRY.3D, 0, 16 }\n"
    "    CRAFTS { gv, alliance, ROVER.3D, 0, 16 }\n}\n"
    "CLASS\n{\n    ASSET { fighter, alliance, DART, DART.3D, 0 }\n}\n"
    "CLASS\n{\n    ASSET { shuttle, alliance, FERRY, FERRY.3D, 0 }\n}\n"
    "CLASS\n{\n    ASSET { gv, alliance, ROVER, ROVER.3D, 0 }\n}\n";

constexpr const char* craft_bench_texts =
    "MENU_CC_TOP Command craft|-\n"
    "MENU_CC_SHUTTLES |Shuttles@\n"
    "MENU_CC_FIGHTERS |Fighters@\n"
    "MENU_CC_ORDERS |Orders@\n"
    "MENU_CC_SYSTEMS |Systems@\n"
    "MENU_SELECT_FIGHTERS Select fighters|-\n"
    "MENU_SELECT_SHUTTLES Select shuttles|-\n"
    "MENU_SELECT_CRAFT_ALL |All\n"
    "MENU_SELECT_CRAFT_NONE |None\n"
    "MENU_SELECT_CRAFT_ORDERS |Orders@\n";

// The top menu's shuttles and fighters entries, and a selection's orders entry after its 16 lines.
constexpr int craft_bench_shuttles = 1;
constexpr int craft_bench_fighters = 2;
constexpr int craft_bench_orders = 16 + 3;
constexpr int craft_bench_frames = 100;

// A commander's carrier out in the world with its sixteen fighters and shuttles out.
class CraftBenchWorld {
public:
    CraftBenchWorld()
    {
        texts_.write("LANGUAGE.LNG", craft_bench_texts);
        text_table_load_file((texts_.path() / "LANGUAGE.LNG").c_str());
        craft_slots_construct();
        craft_slots_init_controls();
        test_support::command_first_asset_class(*crew_.record, craft_bench_assets);
        player_craft = &craft_slots[0];
        for (int slot = craft_first_fighter_slot; slot < craft_first_atv_slot; ++slot)
            craft_slots[slot].deploy_state = DEPLOY_OUT;
    }
    ~CraftBenchWorld()
    {
        menu_close_all();
        pause_count = 0;
        player_craft = nullptr;
        craft_slots_free_controls();
        asset_manager.parse("");
        text_table_free();
    }
    CraftBenchWorld(const CraftBenchWorld&) = delete;
    CraftBenchWorld& operator=(const CraftBenchWorld&) = delete;

private:
    test_support::TempDir texts_;
    test_support::CrewRecordKit crew_;
};

// The top menu, the kind's selection and the checked wing's orders: three opens.
void craft_bench_chain(int kind)
{
    Menu* const top = menu_command_craft(nullptr, 0);
    Menu* const selection = menu_command_craft(top, kind);
    selection->handler(selection, craft_bench_orders);
}

void BM_CommandCraftMenus(benchmark::State& state)
{
    const CraftBenchWorld world;
    for (auto _ : state) {
        craft_bench_chain(craft_bench_fighters);
        menu_close_all();
        craft_bench_chain(craft_bench_shuttles);
        menu_close_all();
    }
    state.counters["per_open"] = benchmark::Counter(static_cast<double>(state.iterations() * 6),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CommandCraftMenus)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Frames with the fighters' wing orders open and the pointer on the deepest menu.
void BM_OpenChainFrames(benchmark::State& state)
{
    const CraftBenchWorld world;
    test_support::MenuFrames frames(640, 480);
    test_support::NullHudCanvas canvas;
    hud_set_canvas(&canvas);
    craft_bench_chain(craft_bench_fighters);
    const Menu* deepest = open_menus;
    while (deepest->child != nullptr)
        deepest = deepest->child;
    const int x = (deepest->x1 + deepest->x2) / 2;
    const int y = (deepest->y1 + deepest->y2) / 2;
    frames.frame(x, y, false);
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    for (auto _ : state) {
        const long before = test_support::allocations_on_this_thread();
        for (int i = 0; i < craft_bench_frames; ++i)
            frames.frame(x, y, false);
        allocations += test_support::allocations_on_this_thread() - before;
    }
    menu_close_all();
    hud_set_canvas(&frames.canvas);
    if (counted)
        state.counters["allocations"] = static_cast<double>(allocations);
    state.SetLabel(counted ? "" : "allocations not counted in this build");
}
BENCHMARK(BM_OpenChainFrames);

}  // namespace
