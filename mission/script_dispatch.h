// Handler blocks chosen by an event and run: the walk over one object's own blocks and the walk
// over every object of the loaded regions, both safe against blocks that remove objects.
#pragma once

#include <cstdint>
#include <vector>

#include "mission/script_bytecode.h"
#include "mission/script_run.h"
#include "objects/object_lifetime.h"

struct dynamic;

// Whether an object seen when dynamic_release_count was `releases` is still in the world.
bool script_object_present(const dynamic* object, uint32_t releases);

// Every object of every loaded region, in list order, as it was when the snapshot was made. A block
// may create or give back objects while a dispatch walks it; `present` tells which are left.
// Nested dispatches each take a buffer of their own depth, kept for the next, so that a warm
// dispatch allocates nothing.
class script_snapshot {
public:
    script_snapshot();
    ~script_snapshot();
    script_snapshot(const script_snapshot&) = delete;
    script_snapshot& operator=(const script_snapshot&) = delete;

    const std::vector<dynamic*>& objects() const { return *objects_; }
    bool present(const dynamic* object) const { return script_object_present(object, releases_); }

private:
    std::vector<dynamic*>* objects_;
    uint32_t releases_;
};

// Calls each(object) for every object of the loaded regions that is still present when its turn
// comes; `keep_going()` is asked before each and ends the walk when false.
template <class Each, class KeepGoing>
void script_for_each_object(const Each& each, const KeepGoing& keep_going)
{
    const script_snapshot snapshot;
    for (dynamic* object : snapshot.objects()) {
        if (!keep_going())
            return;
        if (snapshot.present(object))
            each(*object);
    }
}

template <class Each>
void script_for_each_object(const Each& each)
{
    script_for_each_object(each, [] { return true; });
}

// Puts a fired detection block back on guard: the trigger byte at the offset into the object's
// script turns from fired to armed. Gives the byte it found; 0 for no script or an offset outside
// it (offsets come from saved events).
uint8_t script_rearm_detect(dynamic* object, int32_t offset);

enum class script_blocks_run { first, all };

// Runs the owner's live blocks of the trigger byte for which match(block) holds, with `context`
// as the object their ids resolve against: only the first such block, or every one. The walk
// ends early when a block takes the owner out of the world. Gives whether any block ran.
template <class Match>
bool script_run_blocks(dynamic& owner, uint8_t trigger, script_blocks_run which, dynamic* context, const Match& match)
{
    const uint32_t releases = dynamic_release_count;
    const script_bytes bytes = script_bytes_of(owner);
    bool ran = false;
    for (const uint8_t* block = script_first_block(owner); block != nullptr; block = script_next_block(bytes, block)) {
        if (*block != trigger || script_next_instruction(bytes, block) == nullptr || !match(block))
            continue;
        script_run(context, bytes, block);
        ran = true;
        if (which == script_blocks_run::first || !script_object_present(&owner, releases))
            break;
    }
    return ran;
}
