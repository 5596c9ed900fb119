// Handler blocks chosen by an event and run: the walk over one object's own blocks and the walk
// over every object of the loaded regions, both safe against blocks that remove objects.
#pragma once

#include <cstdint>
#include <vector>

#include "mission/script_bytecode.h"
#include "mission/script_run.h"
#include "objects/object_lifetime.h"

struct dynamic;

// Every object of every loaded region, in list order.
void script_objects_snapshot(std::vector<dynamic*>& out);
// Whether an object seen when dynamic_release_count was `releases` is still in the world.
bool script_object_present(const dynamic* object, uint32_t releases);

// Puts a fired detection block back on guard: the trigger byte at the offset into the object's
// script turns from fired to armed. Gives the byte it found; 0 for no script or an offset outside
// it (offsets come from saved events).
uint8_t script_rearm_detect(dynamic* object, int32_t offset);

enum class script_blocks_run { first, all };

// Runs the owner's live blocks of the trigger byte for which match(block) holds, with `context`
// as the object their ids resolve against: only the first such block, or every one. The walk
// ends early when a block takes the owner out of the world.
template <class Match>
void script_run_blocks(dynamic& owner, uint8_t trigger, script_blocks_run which, dynamic* context, const Match& match)
{
    const uint32_t releases = dynamic_release_count;
    const script_bytes bytes = script_bytes_of(owner);
    for (const uint8_t* block = script_first_block(owner); block != nullptr; block = script_next_block(bytes, block)) {
        if (*block != trigger || script_next_instruction(bytes, block) == nullptr || !match(block))
            continue;
        script_run(context, bytes, block);
        if (which == script_blocks_run::first || !script_object_present(&owner, releases))
            return;
    }
}
