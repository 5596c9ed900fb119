// Saving and loading a full profile: a carrier with every crew group at its limit, queued and
// given reports, a long captain's log and a world save beside it. Reports the time per save and
// per load and the bytes of the file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "core/working_dir.h"
#include "ship/gamer.h"
#include "ship/reports.h"
#include "support/temp_dir.h"

namespace {

// Counts that fix the size of the saved game. With 100 characters of text each, the 60 queued
// reports carry 6,000 characters.
constexpr int profile_bench_reports = 60;
constexpr int profile_bench_given = 400;
constexpr size_t profile_bench_log_records = 2000;
// 1 << 20 is 1,048,576 bytes.
constexpr size_t profile_bench_world_bytes = 1 << 20;

// The carrier comes first and its CRAFTS entries name models (DART.3D, FERRY.3D, ROVER.3D) whose
// own CLASS blocks come only later in the text, so they can be resolved only once the whole text
// is parsed. The seven numbers under Marine add up to the group's 40: 10 + 10 + 5 + 5 + 5 + 3 + 2.
const char* const profile_bench_assets =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    CARGOBAY { 2, 1000 }\n    WEAPONBAY { 2, 400 }\n"
    "    POWER\n    {\n        main life support, 10, 5;\n    }\n"
    "    POWER\n    {\n        auxiliary life support, 6, 0;\n    }\n"
    "    CRAFTS { fighter, alliance, DART.3D, 0, 16 }\n"
    "    CRAFTS { shuttle, alliance, FERRY.3D, 0, 16 }\n"
    "    CRAFTS { gv, alliance, ROVER.3D, 0, 16 }\n"
    "    CREW\n    {\n        Officer, 8, 8,\n        CE, FO, CO, NO, TO, CMO, RE, TAC;\n    }\n"
    "    CREW\n    {\n        Pilot, 8, 8,\n        Scorpion, Nightwing, Hellraiser, Roamer, Lace, Rogue, Shadow, Starfire;\n"
    "    }\n"
    "    CREW { Syseng, 20, 20 }\n    CREW { Flteng, 20, 20 }\n    CREW { Medic, 20, 20 }\n"
    "    CREW\n    {\n        Marine, 40, 40,\n        10, 10, 5, 5, 5, 3, 2;\n    }\n"
    "    CREW { Guest, 40, 40 }\n    CREW { Prisoner, 40, 40 }\n}\n"
    "CLASS\n{\n    ASSET { fighter, alliance, DART, DART.3D, 0 }\n}\n"
    "CLASS\n{\n    ASSET { shuttle, alliance, FERRY, FERRY.3D, 0 }\n}\n"
    "CLASS\n{\n    ASSET { gv, alliance, ROVER, ROVER.3D, 0 }\n}\n";

class ProfileBenchGame {
public:
    ProfileBenchGame()
    {
        // item_defs points straight into this vector's storage, so items_ must not be resized
        // while the fixture lives.
        items_.assign(item_def_count, ItemDef{});
        item_defs = items_.data();
        asset_manager.parse(profile_bench_assets);
        // A second pass, after parse has seen every class; get() hands out const classes, hence
        // the cast.
        for (int i = 0; i < asset_manager.count(); ++i)
            const_cast<AssetClass*>(asset_manager.get(i))->resolveCrafts(asset_manager);
        working_dir = dir_.path().string();
        record_ = std::make_unique<GAMER_CLASS>();
        gamer = record_.get();
        // This must stay the model name of the carrier's ASSET line above, and it is set before
        // newGame runs.
        std::snprintf(record_->assetModel, sizeof record_->assetModel, "SHIP.3D");
        record_->newGame(7);
        // The reports are added after newGame, on top of whatever the new game itself leaves in
        // the two lists.
        for (int i = 0; i < profile_bench_reports; ++i)
            record_->commList.append(new COMLST_ENTRY{static_cast<int16_t>(i), 3, std::string(100, 'R'), "DVV1", "DVV2"});
        for (int i = 0; i < profile_bench_given; ++i)
            record_->checkList.append(new CHKLST_ENTRY{static_cast<int16_t>(i), 1, 2});
        std::string log;
        // Each record ends in a NUL byte. It is added as a one-character std::string because a
        // "\0" literal would count as empty and the records would run together.
        for (size_t i = 0; i < profile_bench_log_records; ++i)
            log += "03/04/3035 21:00 System: the captain's log of a long game, one of many entries" + std::string(1, '\0');
        dir_.write("save/player.log", log);
        dir_.write("save/player.sav", std::string(profile_bench_world_bytes, 'W'));
    }

    // The globals are cleared here because the members they point into die with the fixture: gamer
    // before the record is freed, item_defs before items_ is destroyed after this body.
    ~ProfileBenchGame()
    {
        gamer = nullptr;
        record_.reset();
        working_dir.clear();
        asset_manager.parse("");
        item_defs = nullptr;
    }

    // gamer and item_defs point into one fixture's members, so there must be no second copy
    // claiming them.
    ProfileBenchGame(const ProfileBenchGame&) = delete;
    ProfileBenchGame& operator=(const ProfileBenchGame&) = delete;

    GAMER_CLASS& record() { return *record_; }
    // Reads the whole file just to take its length, so call it outside a timed loop and only after
    // slot 0 has been saved.
    double file_bytes() const { return static_cast<double>(dir_.read("save/player0.sgd").size()); }

private:
    test_support::TempDir dir_;
    std::vector<ItemDef> items_;
    std::unique_ptr<GAMER_CLASS> record_;
};

void BM_profile_save(benchmark::State& state)
{
    ProfileBenchGame game;
    // The fixture is built before the loop and so is not timed; each pass writes slot 0 again.
    for (auto _ : state) {
        if (game.record().saveProfile(0) != 0)
            state.SkipWithError("the profile was not written");
    }
    state.counters["file_bytes"] = game.file_bytes();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_profile_save)->Unit(benchmark::kMillisecond);

void BM_profile_load(benchmark::State& state)
{
    ProfileBenchGame game;
    // One untimed save makes the file that every timed pass then loads, into the same record that
    // wrote it.
    if (game.record().saveProfile(0) != 0)
        state.SkipWithError("the profile was not written");
    for (auto _ : state) {
        if (game.record().loadProfile(0) != 0)
            state.SkipWithError("the profile was not loaded");
    }
    state.counters["file_bytes"] = game.file_bytes();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_profile_load)->Unit(benchmark::kMillisecond);

}  // namespace
