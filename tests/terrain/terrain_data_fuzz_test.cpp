// The demo's planet data with the lists the game once crashed or hung on, and cut short or with
// random bytes changed: every loader refuses what it cannot use with a logged line or loads it
// soundly, and the trees, the flocks and the scene placements then run on what it kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "render/gfx.h"
#include "support/game_process.h"
#include "support/temp_dir.h"
#include "support/texture_gfx.h"
#include "terrain/flocks.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/pte_vegetation_lists.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_view.h"
#include "terrain/trees.h"
#include "terrain/zone_placement.h"

namespace {

using namespace std::chrono_literals;

// A case that takes longer than this is caught in a loop: the run ends there, naming the case.
constexpr auto fuzz_case_limit = 20s;

class fuzz_watchdog {
public:
    explicit fuzz_watchdog(std::string what)
        : what_(std::move(what)), thread_([this] { watch(); })
    {
    }
    ~fuzz_watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        ended_.notify_one();
        thread_.join();
    }
    fuzz_watchdog(const fuzz_watchdog&) = delete;
    fuzz_watchdog& operator=(const fuzz_watchdog&) = delete;

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (ended_.wait_for(lock, fuzz_case_limit, [this] { return done_; }))
            return;
        std::fprintf(stderr, "%s: no end within %lld s\n", what_.c_str(),
            static_cast<long long>(std::chrono::seconds(fuzz_case_limit).count()));
        std::abort();
    }

    std::string what_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;
};

// A file the game cannot go on without ends it through the fatal shutdown; here the case ends.
struct fuzz_fatal_end {};

void fuzz_end_case()
{
    throw fuzz_fatal_end{};
}

// The definition files, read at engine start in this order.
const char* const fuzz_text_files[] = {"pteObjects.ini", "pteScene.ini", "ptetypes.ini", "ptedefs.ini"};

// The window, view and flock state the runs write into, put back after each run.
struct fuzz_window_copy {
    std::vector<TerrainCell> cells{&terrain_cells[0][0], &terrain_cells[0][0] + pte_window_cells * pte_window_cells};
    std::vector<uint32_t> colours{
        &terrain_colour_map[0][0], &terrain_colour_map[0][0] + pte_window_cells * pte_window_cells};
    std::vector<flock_member> members{std::begin(flock_members), std::end(flock_members)};
    float height = view_height;
    int cell_u = view_cell_u;
    int cell_v = view_cell_v;
    int flock_cell_u = flock_last_cell_u;
    int flock_cell_v = flock_last_cell_v;
    int half_range = flock_half_range;
    int range = flock_range;
    float turn_sign = flock_turn_sign;

    ~fuzz_window_copy()
    {
        std::copy(cells.begin(), cells.end(), &terrain_cells[0][0]);
        std::copy(colours.begin(), colours.end(), &terrain_colour_map[0][0]);
        std::copy(members.begin(), members.end(), std::begin(flock_members));
        view_height = height;
        view_cell_u = cell_u;
        view_cell_v = cell_v;
        flock_last_cell_u = flock_cell_u;
        flock_last_cell_v = flock_cell_v;
        flock_half_range = half_range;
        flock_range = range;
        flock_turn_sign = turn_sign;
        flock_ground_member_count = 0;
        current_tree_sets = nullptr;
        current_flock_set = nullptr;
    }
};

class TerrainDataFuzz : public testing::Test {
protected:
    TerrainDataFuzz() : cwd_(dir_.path())
    {
        for (const auto& file : std::filesystem::directory_iterator(test_support::demo_data_dir() / "data" / "terrain"))
            std::filesystem::copy_file(file.path(), dir_.path() / file.path().filename());
        open_debug_log();  // where refused data goes
    }

    void SetUp() override
    {
        ASSERT_TRUE(fsmgr_init());
        renderer = &gfx_;
        fatal_shutdown = fuzz_end_case;
    }

    void TearDown() override
    {
        forget_definitions();
        fatal_shutdown = nullptr;
        renderer = nullptr;
        fsmgr_shutdown();
        close_debug_log();
    }

    std::string demo(const char* name) const { return test_support::read_file(dir_.path() / name); }
    void put(const char* name, const std::string& bytes) const { dir_.write(name, bytes); }

    // A fresh debug log, and the one of the last run.
    static void restart_log()
    {
        close_debug_log();
        open_debug_log();
    }
    std::string log() const { return dir_.read(debug_log_name); }

    // What the engine start reads of the definition files, and Terra loaded without its window.
    static void load()
    {
        forget_definitions();
        pte2LoadObjects();
        pte2LoadScenes();
        pte2LoadTypes();
        pte2LoadPlanet(terrain, "Terra", 0);
    }

    // The lists a second engine start would read afresh; the engine's shutdown frees them.
    static void forget_definitions()
    {
        pte2ReleasePlanet(terrain);
        pte2ShutdownFlocks();
        pte2FreeTreeList();
        pte2FreeTypes();
        pte2FreePlanets();
        pte2FreeScenes();
        pte2FreeObjects();
    }

    // Every climate band of every type with its trees grown on each ground its sets name and its
    // flocks moved on land and under water; every planet's scenes listed and stamped.
    static void run()
    {
        const fuzz_window_copy window;
        for (const pte_planet_type& type : planet_type_table) {
            for (int b = 0; b < std::clamp(type.climate_count, 0, pte_max_climates); ++b)
                run_band(type.climates[b]);
        }
        for (int p = 0; p < static_cast<int>(planet_table.size()); ++p) {
            pte2PlaceZoneObjects(p, 0.0, 0.0, -1.0, pte_placement_list);
            pte2PlaceZoneObjects(p, 0.0, 0.0, -1.0, pte_placement_stamp);
        }
    }

    static void run_band(const pte_climate_band& band)
    {
        current_tree_sets = band.tree_sets;
        current_flock_set = band.flock_sets;
        for (const pte_tree_set* set = band.tree_sets; set != nullptr; set = set->next) {
            for (int k = 0; k < set->texture_count; ++k)
                grow_tree(set->textures[k]);
        }
        for (const float height : {10.0f, -10.0f}) {
            view_height = height;
            pte2UpdateFlocks(false);
        }
    }

    // A tree on a cell of the ground, high enough for any ground to carry it.
    static void grow_tree(int ground)
    {
        view_cell_u = view_cell_v = 0;
        terrain_cells[0][0].material = static_cast<uint8_t>(ground);
        terrain_cells[0][0].height = terrain_cells[0][1].height = terrain_cells[1][0].height =
            terrain_cells[1][1].height = 100.0f;
        tree_instance tree{};
        tree.u = tree.v = 400.0f;
        tree.material = -1;
        pte2PlaceTree(tree);
    }

    test_support::TempDir dir_;
    test_support::ScopedWorkingDir cwd_;
    test_support::TextureGfx gfx_;
};

struct fuzz_edit {
    const char* what;
    const char* file;
    const char* from;  // replaced once in the demo file
    const char* to;
    const char* logged;
};

TEST_F(TerrainDataFuzz, ListsThatWouldCrashOrHangAreRefusedWithALoggedLine)
{
    const fuzz_edit edits[] = {
        {"a tree list of three lines", "ptetypes.ini", "pine4 treeall01 3 16.0 1.0\n", "",
            "ptetypes.ini: a \"trees\" line names kinds of an empty [treelist]: they are refused"},
        {"an empty flock list", "ptetypes.ini", "gulls BIRD 1 800 1600 2.0 0 12 0 1600 60\n", "",
            "ptetypes.ini: a \"flocks\" line names kinds of an empty [flocklist]: they are refused"},
        {"a flock half range of 0", "ptetypes.ini", "0 12 0 1600 60", "0 12 0 0 60",
            "a flock kind's half range of 0 outside 1..102400: the line is refused"},
        {"a negative flock half range", "ptetypes.ini", "0 12 0 1600 60", "0 12 0 -1600 60",
            "a flock kind's half range of -1600 outside 1..102400"},
        {"a flock half range past the terrain window", "ptetypes.ini", "0 12 0 1600 60", "0 12 0 102401 60",
            "a flock kind's half range of 102401 outside 1..102400"},
        {"a negative member count", "ptetypes.ini", "0 12 0 1600 60", "0 -12 0 1600 60",
            "a flock kind's member count of -12 outside"},
        {"a flock speed of 1e20", "ptetypes.ini", "gulls BIRD 1 800 1600", "gulls BIRD 1 1e20 1e20",
            "a flock kind's lowest speed of 1e+20 outside -100000..100000: the line is refused"},
        {"a flock speed of 1e38", "ptetypes.ini", "gulls BIRD 1 800 1600", "gulls BIRD 1 800 1e38",
            "a flock kind's highest speed of 1e+38 outside"},
        {"a flock speed of -1e38", "ptetypes.ini", "gulls BIRD 1 800 1600", "gulls BIRD 1 -1e38 1600",
            "a flock kind's lowest speed of -1e+38 outside"},
        {"an endless flock speed", "ptetypes.ini", "gulls BIRD 1 800 1600", "gulls BIRD 1 inf inf",
            "a flock kind's lowest speed of inf outside"},
        {"a flock turn scale of 1e30", "ptetypes.ini", "1600 2.0 0", "1600 1e30 0",
            "a flock kind's turn scale of 1e+30 outside -10000..10000"},
        {"the highest flock altitude", "ptetypes.ini", "0 12 0 1600 60", "0 12 0 1600 2147483647",
            "a flock kind's altitude of 2147483647 outside -100000..100000"},
        {"a tree atlas tile past the atlas", "ptetypes.ini", "pine4 treeall01 3", "pine4 treeall01 21",
            "a tree kind's atlas tile of 21 outside 0..20: the line is refused"},
    };
    for (const fuzz_edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const std::string good = demo(edit.file);
        std::string bad = good;
        ASSERT_NE(bad.find(edit.from), std::string::npos);
        bad.replace(bad.find(edit.from), std::string(edit.from).size(), edit.to);
        put(edit.file, bad);
        restart_log();
        {
            const fuzz_watchdog watchdog(edit.what);
            load();
            run();
        }
        EXPECT_NE(log().find(edit.logged), std::string::npos) << log();
        put(edit.file, good);
    }
}

// Seeded cuts and byte changes of each definition file; what the loaders keep must run.
TEST_F(TerrainDataFuzz, CutAndChangedDefinitionFilesLoadSoundlyOrAreRefused)
{
    std::mt19937 random(67);
    for (const char* file : fuzz_text_files) {
        const std::string good = demo(file);
        for (int round = 0; round < 16; ++round) {
            std::string bad = good;
            std::uniform_int_distribution<std::size_t> place(0, good.size() - 1);
            if (round % 3 == 0) {
                bad.resize(place(random));
            } else {
                const int changes = round % 3 == 1 ? 1 : 16;
                for (int k = 0; k < changes; ++k)
                    bad[place(random)] = static_cast<char>(random());
            }
            const std::string what = std::string(file) + " round " + std::to_string(round);
            SCOPED_TRACE(what);
            put(file, bad);
            const fuzz_watchdog watchdog(what);
            try {
                load();
            } catch (const fuzz_fatal_end&) {
                // A map or table file the changed names point at is missing: the game would end.
            }
            run();
        }
        put(file, good);
    }
}

}  // namespace
