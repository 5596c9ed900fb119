// Watches objects through mission scripts: a watched object gets a script whose blocks wait for
// chosen events, so a test sees an event dispatched by the blocks it ran. Each block counts its
// runs in two script flags of a group word of the probe's own (none, one, more), so the watched
// object keeps its own script identity (scripted objects behave differently in places).
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

struct dynamic;
struct region;

namespace test_support {

// A handler block's trigger byte and the operand bytes after its length.
struct probe_block {
    uint8_t trigger = 0;
    std::vector<uint8_t> operands;
};

// Blocks that name an object by script id: the watched object itself unless another id is
// given (4097 any, 4122 any disabled); "any" for a killer or an arriving craft.
probe_block probe_first_update();
probe_block probe_activated(int16_t id = 4096);
probe_block probe_under_attack(int16_t id = 4096);
probe_block probe_damage_level(int threshold, int16_t id = 4096);
probe_block probe_destroyed(int16_t killer_id = 4097, int16_t id = 4096);
probe_block probe_removed(int16_t id = 4096);
probe_block probe_disabled(int16_t id = 4096);
probe_block probe_target_reached(int16_t arriving_id = 4097, int16_t id = 4096);
probe_block probe_reach(int key, int16_t id);

enum class probe_runs { none, once, more };

// A debug log without the lines the probe's blocks write while they run.
std::string without_script_lines(const std::string& log);

class ScriptProbe {
public:
    // Clears the group flag words; they are cleared again when the probe goes.
    ScriptProbe();
    ~ScriptProbe();
    ScriptProbe(const ScriptProbe&) = delete;
    ScriptProbe& operator=(const ScriptProbe&) = delete;

    // Gives the object the next group id, so that the events' flag bits of its group are kept.
    void identify(dynamic& object);
    // Gives the object a script of up to four blocks; with a program, the
    // script begins with a movement program already placed: its move-begin is current, then
    // comes a waiting instruction (`waiting()`, where a step moves it), then the end.
    void watch(dynamic& object, std::initializer_list<probe_block> blocks, bool with_program = false);
    // Makes the region a loaded one, so that dispatches over every object see its objects; undone
    // when the probe goes.
    void load(region& where);
    // Links the object at the end of its region's list and loads that region; undone likewise.
    void list(dynamic& object);
    // How often the object's block of that place in watch() ran.
    probe_runs runs(const dynamic& object, int block = 0) const;
    // Whether the event's bit is set in the object's group word.
    bool flag(const dynamic& object, int32_t bit) const;

    const uint8_t* waiting(const dynamic& object) const;

private:
    struct listed_region {
        region* where;
        dynamic* objects;  // the list before list(), put back when the probe goes
        region* next;
        bool relist;
    };

    std::deque<std::vector<uint8_t>> scripts_;
    struct counter {
        const dynamic* object;
        int16_t group;
    };

    int16_t counter_of(const dynamic& object) const;

    std::vector<listed_region> listed_;
    std::vector<counter> counters_;
    int16_t next_counter_ = 4095;
    region* const loaded_before_;
    int16_t next_group_ = 2048;
};

}  // namespace test_support
