// Detection: at the end of an object's threat scan its first armed detection block that finds one
// of its contacts runs once and retires until its re-arming event comes due.
#include <cstdio>

#include "core/class_registry.h"
#include "core/diagnostics.h"
#include "mission/script_bytecode.h"
#include "mission/script_dispatch.h"
#include "mission/script_ids.h"
#include "mission/script_object.h"
#include "mission/script_run.h"
#include "mission/script_run_state.h"
#include "mission/script_triggers.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"

namespace {

// Matches the objects a watcher has in contact against its script's detection blocks.
// script_fire_detect walks the live blocks, and detect_find searches the contacts either for one
// id or through a filter of ids, cargo, races, castes and classes. The first block with a match is
// retired and then run, with script_object, script_block_offset and script_detected_object set to
// tell the run who detected what, and from which block. A filter's counts are checked before its
// lists are read.
constexpr int detect_filter_list = 21;
constexpr int detect_verbose_level = 3;

// The four lists of a filter block, read from its counts; `valid` is false when the counts are
// negative or do not add up to the total the block's length was taken from.
struct detect_filter {
    // A mask of 0 sets no limit of its own, but with both masks 0 a contact can pass by id or
    // cargo alone.
    uint32_t races = 0;
    uint32_t castes = 0;
    // The list pointers lead into the script itself, so a filter is good only while that script
    // stays in memory.
    const uint8_t* ids = nullptr;
    int id_count = 0;
    // Its entries are stepped over to reach the classes; detect_passes looks only at whether the
    // count is zero.
    int second_count = 0;
    const uint8_t* classes = nullptr;
    int class_count = 0;
    const uint8_t* cargo = nullptr;
    int cargo_count = 0;
    bool valid = false;
};

// Made unsigned so that the top bit works as an ordinary mask bit.
uint32_t detect_u32(const uint8_t* block, int offset)
{
    return static_cast<uint32_t>(script_int32(block, offset));
}

detect_filter detect_read_filter(const uint8_t* block)
{
    detect_filter filter;
    filter.races = detect_u32(block, 3);
    filter.castes = detect_u32(block, 7);
    const int total = script_int16(block, 11);
    filter.id_count = script_int16(block, 13);
    filter.second_count = script_int16(block, 15);
    filter.class_count = script_int16(block, 17);
    filter.cargo_count = script_int16(block, 19);
    // Each count is tested for its sign because a negative one could hide a large one: 40 and -38
    // add up to just 2. Four int16 counts cannot overflow the int sum.
    filter.valid = filter.id_count >= 0 && filter.second_count >= 0 && filter.class_count >= 0 &&
                   filter.cargo_count >= 0 &&
                   filter.id_count + filter.second_count + filter.class_count + filter.cargo_count <= total;
    // The lists follow one another as int16 entries. With 2 ids, 1 second entry and 3 classes, ids
    // start at 21, classes at 27 and cargo at 33.
    filter.ids = block + detect_filter_list;
    filter.classes = filter.ids + 2 * (filter.id_count + filter.second_count);
    filter.cargo = filter.classes + 2 * filter.class_count;
    return filter;
}

// Does not check i; callers keep it below the list's count.
int16_t detect_entry(const uint8_t* list, int i)
{
    return script_int16(list, 2 * i);
}

bool detect_any_id(const dynamic& watcher, const dynamic& contact, const detect_filter& filter)
{
    for (int i = 0; i < filter.id_count; ++i) {
        if (script_id_matches(&watcher, &contact, detect_entry(filter.ids, i)))
            return true;
    }
    return false;
}

// Race 3 tests bit 3. The code wraps at 32, so 33 tests bit 1 and -1 tests bit 31.
bool detect_mask_admits(uint32_t mask, int code)
{
    return mask == 0 || (mask & (1u << (static_cast<unsigned>(code) % 32u))) != 0;
}

bool detect_class_listed(const dynamic& contact, const detect_filter& filter)
{
    if (contact.class_ref == nullptr)
        return false;
    for (int i = 0; i < filter.class_count; ++i) {
        if (contact.class_ref->id == detect_entry(filter.classes, i))
            return true;
    }
    return false;
}

// A listed id is enough by itself, and so is any listed cargo on board. Otherwise the contact must
// satisfy both masks and then the class list.
bool detect_passes(const dynamic& watcher, const dynamic& contact, const detect_filter& filter)
{
    if (detect_any_id(watcher, contact, filter))
        return true;
    if (contact.n_cargo != 0) {
        for (int i = 0; i < filter.cargo_count; ++i) {
            if (contact.cargo_count(detect_entry(filter.cargo, i)) != 0)
                return true;
        }
    }
    // Without a mask the class list is not consulted at all.
    if (filter.races == 0 && filter.castes == 0)
        return false;
    if (!detect_mask_admits(filter.races, contact.race) || !detect_mask_admits(filter.castes, contact.side))
        return false;
    // With both lists empty the masks decide alone. If only the second list has entries,
    // detect_class_listed finds nothing and the contact is refused.
    if (filter.class_count == 0 && filter.second_count == 0)
        return true;
    return detect_class_listed(contact, filter);
}

bool detect_live(const dynamic* contact)
{
    return contact != nullptr && (contact->flags & DYN_FLAG_LIVE) != 0;
}

// Writes only at a debug level above 3. The star marks contacts that match the id list; one that
// would pass by cargo or masks gets a blank.
void detect_log_search(const dynamic& watcher, const detect_filter& filter)
{
    if (debug_log == nullptr || debug_level <= detect_verbose_level)
        return;
    std::fprintf(debug_log, "%s searching in:\n", object_display_name(&watcher));
    for (int c = 0; c < watcher.n_contacts; ++c) {
        const dynamic* const contact = watcher.contacts[c];
        if (detect_live(contact))
            std::fprintf(debug_log, "%s(%d)%c\n", object_display_name(contact), contact->get_script_id(),
                         detect_any_id(watcher, *contact, filter) ? '*' : ' ');
    }
    std::fprintf(debug_log, "for:\n");
    for (int i = 0; i < filter.id_count; ++i)
        std::fprintf(debug_log, "%d ", detect_entry(filter.ids, i));
    std::fprintf(debug_log, "\n");
}

// The first live match in contact order wins, so the order of the contact list decides between
// several.
dynamic* detect_by_id(const dynamic& watcher, const uint8_t* block)
{
    const int id = script_int16(block, 3);
    for (int c = 0; c < watcher.n_contacts; ++c) {
        dynamic* const contact = watcher.contacts[c];
        if (detect_live(contact) && script_id_matches(&watcher, contact, id)) {
            script_log("%s detected %s as id:%d)\n", object_display_name(&watcher), object_display_name(contact), id);
            return contact;
        }
    }
    return nullptr;
}

dynamic* detect_by_filter(const dynamic& watcher, const uint8_t* block)
{
    const detect_filter filter = detect_read_filter(block);
    // A bad filter is logged and finds nothing, so the walk goes on to the object's next block.
    if (!filter.valid) {
        script_log("SCRIPT ERROR: detection filter of %s with lists past its total\n", object_display_name(&watcher));
        return nullptr;
    }
    detect_log_search(watcher, filter);
    for (int c = 0; c < watcher.n_contacts; ++c) {
        dynamic* const contact = watcher.contacts[c];
        if (detect_live(contact) && detect_passes(watcher, *contact, filter)) {
            script_log("%s detected %s\n", object_display_name(&watcher), object_display_name(contact));
            return contact;
        }
    }
    return nullptr;
}

// The fired trigger forms match neither test, which is what keeps a retired block quiet until
// script_rearm_detect restores its byte.
dynamic* detect_find(const dynamic& watcher, const uint8_t* block)
{
    if (*block == SCRIPT_ON_DETECT_ID)
        return detect_by_id(watcher, block);
    if (*block == SCRIPT_ON_DETECT)
        return detect_by_filter(watcher, block);
    return nullptr;
}

// The block retires: its trigger byte takes the fired form until re-armed.
void detect_retire(uint8_t* block)
{
    *block = *block == SCRIPT_ON_DETECT_ID ? SCRIPT_ON_DETECT_ID_DONE : SCRIPT_ON_DETECT_DONE;
}

}  // namespace

void script_fire_detect(dynamic* object)
{
    if (object == nullptr || object->contacts == nullptr)
        return;
    const script_bytes bytes = script_bytes_of(*object);
    for (const uint8_t* block = script_first_block(*object); block != nullptr; block = script_next_block(bytes, block)) {
        // Must come before detect_find, which reads the block's operands and lists without bounds
        // checks of its own.
        if (script_next_instruction(bytes, block) == nullptr)
            continue;
        dynamic* const found = detect_find(*object, block);
        if (found == nullptr)
            continue;
        // Trigger bytes are the one part of a script that changes while it runs.
        detect_retire(const_cast<uint8_t*>(block));
        script_object = object;
        // Kept as an offset into the script, the form script_rearm_detect takes to find the block
        // again.
        script_block_offset = static_cast<int32_t>(block - object->script);
        script_detected_object = found;
        // The block was retired before this call, so a detection fired from inside the run does
        // not pick it again. The run may also remove objects, so neither object nor block is
        // touched afterwards.
        script_run(object, bytes, block);
        // The context is valid only during the run; clearing it keeps later code from seeing this
        // detection.
        script_object = nullptr;
        script_detected_object = nullptr;
        // One block runs per call; other armed blocks wait for the next call.
        return;
    }
}
