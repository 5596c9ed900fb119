// The target-class menu built over a full list of 1024 contacts and the hyperspace chain built over
// 500 regions, timed per entry; the tactical map's view stack and zoom steps, which may not
// allocate once warm.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/region_table.h"
#include "core/string_pool.h"
#include "menus/hyperspace_menus.h"
#include "menus/menu_orders.h"
#include "menus/popup_menu.h"
#include "menus/target_classes.h"
#include "menus/target_menus.h"
#include "objects/dynamic.h"
#include "support/allocation_watch.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/menu_objects.h"
#include "world/tacops_state.h"
#include "world/tacops_view.h"

namespace {

constexpr int bench_regions = 500;
constexpr uint16_t bench_enemy_colour = 79;

void BM_TargetClassMenu(benchmark::State& state)
{
    // Sized once and never grown: each contact record keeps the address of an element here, so
    // resizing this vector afterwards would leave those records dangling.
    std::vector<dynamic> objects(menu_object_list_size);
    std::vector<contact_record> contacts;
    for (dynamic& object : objects) {
        object.slot = -1;
        object.crew_index = -1;
        object.flags = DYN_FLAG_LIVE;
        contacts.push_back({&object, bench_enemy_colour});
    }
    target_class_filter = target_class_enemy;
    for (auto _ : state) {
        // The menu is built from nothing and closed again in each iteration, so the time per entry
        // includes the closing.
        benchmark::DoNotOptimize(target_class_menu(contacts));
        menu_close_all();
    }
    pause_count = 0;
    // The rate and invert flags together turn the count into elapsed time divided by it: 10
    // iterations over 1024 contacts give the time for one of 10240 entries.
    state.counters["per_entry"] = benchmark::Counter(static_cast<double>(state.iterations() * contacts.size()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TargetClassMenu)->Unit(benchmark::kMillisecond);

// 500 space regions in 10 quadrants of 5 systems each; the chain opens one locale menu of 10.
void BM_HyperspaceChain(benchmark::State& state)
{
    region* const saved_regions = regions;
    const uint16_t saved_count = region_count;
    pool_node* const saved_pool = string_pool;
    // Starting from an empty pool lets the end of the run free this benchmark's strings as a whole
    // and leave the saved pool untouched.
    string_pool = nullptr;
    std::vector<region> table(bench_regions);
    for (int i = 0; i < bench_regions; ++i) {
        table[i].index = static_cast<int16_t>(i);
        table[i].name = intern_string(nullptr, ("Locale " + std::to_string(i)).c_str());
        // Integer division groups the regions: region 437 becomes Locale 437 of System 43 in
        // Quadrant 8, which holds systems 40 to 44.
        table[i].prefix_name = intern_string(nullptr, ("System " + std::to_string(i / 10)).c_str());
        table[i].quadrant_name = intern_string(nullptr, ("Quadrant " + std::to_string(i / 50)).c_str());
    }
    regions = table.data();
    region_count = bench_regions;
    for (auto _ : state) {
        Menu* const quadrants = menu_hsd_quadrant(nullptr, 0);
        // A call with a null menu opens the first level, and a call with the open menu and an
        // entry opens the next one. This call has to come before the system step, which reads its
        // result from the child pointer.
        menu_hsd_quadrant(quadrants, 8);
        menu_hsd_system(quadrants->child, 5);
        menu_close_all();
    }
    pause_count = 0;
    // The globals go back before the function returns, because table is local and dies with it.
    regions = saved_regions;
    region_count = saved_count;
    string_pool_free(string_pool);
    string_pool = saved_pool;
    // Each iteration counts as 1500 regions, the 500 charged once for each of the three menus
    // opened.
    state.counters["per_region"] = benchmark::Counter(static_cast<double>(state.iterations() * 3 * bench_regions),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HyperspaceChain)->Unit(benchmark::kMicrosecond);

// Zooming in and back out through the stack, with a followed object and a planet-level zoom.
void bench_view_steps(dynamic& followed)
{
    tacops_zoom_in();
    tacops_object = &followed;
    tacops_push_view();
    tacops_push_view();
    tacops_object = nullptr;
    tacops_set_zoom(1600.0f);
    tacops_zoom_out();
    tacops_zoom_out();
    tacops_pop_view();
}

void BM_TacopsViewSteps(benchmark::State& state)
{
    tacops_init();
    tacops_reset(1);
    tacops_zoom = 100000.0f;
    dynamic followed;
    // One round outside the loop lets first-use storage be acquired before the counting starts.
    bench_view_steps(followed);
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    for (auto _ : state) {
        const long before = test_support::allocations_on_this_thread();
        bench_view_steps(followed);
        allocations += test_support::allocations_on_this_thread() - before;
    }
    // The followed object is local to this function, so neither the saved views nor the global may
    // go on pointing at it after the return.
    tacops_clear_view_stack();
    tacops_object = nullptr;
    // The counter is left out where allocations are not watched, since a zero there would look
    // like a measurement. A count above zero is only reported and does not fail the run.
    if (counted)
        state.counters["allocations"] = static_cast<double>(allocations);
    state.SetLabel(counted ? "" : "allocations not counted in this build");
}
BENCHMARK(BM_TacopsViewSteps);

}  // namespace
