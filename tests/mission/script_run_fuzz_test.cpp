// Random and mutated bytecode through the interpreter: every run ends inside its script and
// nothing reads or writes past it (the sanitizer build catches it when it does).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "mission/script_run.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "script_world.h"
#include "support/object_kit.h"
#include "world/event_queue.h"

namespace {

constexpr int fuzz_runs = 3000;
constexpr int fuzz_longest = 160;

// The world the runs may change is put back after each: lists the actions fill and queues.
void fuzz_tidy(dynamic& object)
{
    object.waypoints_free();
    delete[] object.known_regions;
    object.known_regions = nullptr;
    object.n_known_regions = 0;
    delete[] object.cargo;
    object.cargo = nullptr;
    object.n_cargo = 0;
    events_free(&minute_events);
    events_free(&ms_events);
    comm_messages_init();
}

int actions_run(const std::string& text)
{
    int count = 0;
    for (size_t at = text.find("Script action for"); at != std::string::npos; at = text.find("Script action for", at + 1))
        ++count;
    return count;
}

TEST(ScriptRunFuzz, RandomBytecodeEndsInsideItsScript)
{
    test_support::ScriptWorld world;
    dynamic& self = world.add(0, 2100);
    dynamic& other = world.add(1, 2101);
    self.slot = other.slot = -1;
    self.crew_index = other.crew_index = -1;
    const test_support::CapturedDebugLog log(1);
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(1, fuzz_longest);
    // Opcodes the actions know, so that most runs get past their first instruction.
    const std::vector<uint8_t> actions = {12, 14, 15, 16, 17, 18, 47, 48, 49, 50, 51, 52, 54, 55, 56, 57, 61, 62, 64,
                                          65, 66, 67, 68, 70, 71, 73, 74, 75, 81, 84, 85, 87, 90, 98, 102, 103, 104,
                                          105, 106, 107, 112, 113, 115, 120, 122, 124, 125, 126, 127, 128, 130, 137,
                                          138, 143, 144, 146, 157, 158, 162, 163};
    std::uniform_int_distribution<size_t> pick(0, actions.size() - 1);
    for (int run = 0; run < fuzz_runs; ++run) {
        std::vector<uint8_t> script(static_cast<size_t>(length(random)));
        script[0] = SCRIPT_ON_SIGNAL;
        for (size_t i = 1; i < script.size(); ++i)
            script[i] = static_cast<uint8_t>(random() % 3 == 0 ? actions[pick(random)] : byte(random));
        // The script's own buffer, exactly as long as the bytecode and its end byte.
        std::vector<uint8_t> owned(script);
        owned.push_back(SCRIPT_END);
        self.script = owned.data();
        self.script_size = static_cast<int16_t>(script.size());
        script_run(&self, owned.data());
        fuzz_tidy(self);
        fuzz_tidy(other);
    }
    self.script = nullptr;
    // Most runs carried out at least one action before they ended.
    EXPECT_GT(actions_run(log.text()), fuzz_runs / 2);
}

}  // namespace
