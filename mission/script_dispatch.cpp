#include "mission/script_dispatch.h"

#include <deque>

#include "core/region_table.h"
#include "mission/script_signals.h"
#include "mission/script_start_services.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "world/region_load.h"

namespace {

// One buffer per nesting depth; a deque keeps the outer buffers in place while a nested dispatch
// adds one.
std::deque<std::vector<dynamic*>> dispatch_buffers;
size_t dispatch_depth = 0;

// Compares addresses only: the object may have been given back.
bool dispatch_is_craft_slot(const dynamic* object)
{
    for (int slot = 0; slot < craft_slot_count; ++slot) {
        if (static_cast<const dynamic*>(&craft_slots[slot]) == object)
            return true;
    }
    return false;
}

}  // namespace

script_snapshot::script_snapshot() : releases_(dynamic_release_count)
{
    if (dispatch_depth == dispatch_buffers.size())
        dispatch_buffers.emplace_back();
    objects_ = &dispatch_buffers[dispatch_depth++];
    objects_->clear();
    for (region* where = loaded_regions; where != nullptr; where = where->next) {
        for (dynamic* object = where->objects; object != nullptr; object = object->next)
            objects_->push_back(object);
    }
}

script_snapshot::~script_snapshot()
{
    --dispatch_depth;
}

// Craft slots are never given back; any other object is present while a loaded region lists it.
bool script_object_present(const dynamic* object, uint32_t releases)
{
    if (releases == dynamic_release_count || dispatch_is_craft_slot(object))
        return true;
    for (const region* where = loaded_regions; where != nullptr; where = where->next) {
        for (const dynamic* listed = where->objects; listed != nullptr; listed = listed->next) {
            if (listed == object)
                return true;
        }
    }
    return false;
}

uint8_t script_rearm_detect(dynamic* object, int32_t offset)
{
    if (object == nullptr || object->script == nullptr || offset < 0 || offset >= object->script_size)
        return 0;
    // Trigger bytes are the one part of a script that changes while it runs; the code is the
    // mission's own writable buffer.
    uint8_t& trigger = const_cast<uint8_t*>(object->script)[offset];
    const uint8_t found = trigger;
    if (trigger == SCRIPT_ON_DETECT_DONE)
        trigger = SCRIPT_ON_DETECT;
    else if (trigger == SCRIPT_ON_DETECT_ID_DONE)
        trigger = SCRIPT_ON_DETECT_ID;
    return found;
}

void script_fire_signal(int16_t key)
{
    script_for_each_object([key](dynamic& owner) {
        script_run_blocks(owner, SCRIPT_ON_SIGNAL, script_blocks_run::all, &owner,
                          [key](const uint8_t* block) { return script_int16(block, 3) == key; });
    });
}

void script_fire_start(dynamic* object)
{
    if (object != nullptr)
        script_run_blocks(*object, SCRIPT_ON_START, script_blocks_run::first, object, [](const uint8_t*) { return true; });
}
