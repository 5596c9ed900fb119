/*
 * Turns an event queue into the bytes of a saved game and back. Saving walks the list, skips
 * events that would do nothing, writes kind and due time followed by a body whose layout depends
 * on the kind, and fills in the count last. Loading frees the old queue, checks the count, then
 * appends nodes one by one and reads each body in the same layout. Pointers are not stored:
 * generators go as region and position, objects as region and script id, so the regions must be
 * filled before a queue is read. The write and read switches must change together.
 */
#include "world/event_codec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "core/table_codec.h"
#include "objects/dynamic.h"
#include "world/event_queue.h"
#include "world/event_sounds.h"
#include "world/region_load.h"
#include "world/wings.h"

namespace {

// Kind and due time: the least an event takes in the section.
constexpr size_t event_codec_min_node_size = 8;
constexpr int event_codec_name_log_level = 2;

[[noreturn]] void event_codec_fatal(const char* text)
{
    report_fatal_error(text);
    shutdown_and_exit(1);
}

// Because events without an object are turned away here, event_codec_write_object_ref can
// dereference the object without a check of its own.
bool event_codec_writes(const event& node)
{
    switch (node.kind) {
    case EVENT_RESUPPLY:
    case EVENT_RST_DETECT:
        return node.payload.object != nullptr;
    case EVENT_SET_SOUND:
        return node.repeats >= 0;
    default:
        return true;
    }
}

// Minute events keep their absolute game minute. For the millisecond queue the subtraction is done
// in 64 bits so it cannot wrap: at game_ms 4200, a due time of 5000 is saved as 800 and one of
// 4000 as 0.
int32_t event_codec_saved_due(const event& node, bool ms_queue)
{
    if (!ms_queue)
        return node.due;
    const int64_t left = static_cast<int64_t>(node.due) - game_ms;
    return static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX));
}

void event_codec_write_generator(std::vector<uint8_t>& out, const wing_generator& generator)
{
    write_i16(out, generator.region);
    // The position comes from pointer subtraction, so the generator must be an element of its own
    // region's array; a copy kept elsewhere would give a meaningless number.
    write_i32(out, static_cast<int32_t>(&generator - regions[generator.region].generators));
}

void event_codec_write_object_ref(std::vector<uint8_t>& out, const event& node)
{
    const dynamic& object = *node.payload.object;
    // Region -1 marks an object that is in no region. The reader finds nothing for it and leaves
    // the event's object null.
    write_i16(out, object.region != nullptr ? object.region->index : int16_t{-1});
    write_i16(out, object.get_script_id());
    write_i32(out, node.value);
}

void event_codec_write_sound(std::vector<uint8_t>& out, const event& node)
{
    // The size includes the zero byte, so a four-letter name is written as 5 and then five bytes.
    // The reader insists on that last zero.
    const size_t size = std::strlen(node.payload.sound_name) + 1;
    write_i32(out, static_cast<int32_t>(size));
    out.insert(out.end(), node.payload.sound_name, node.payload.sound_name + size);
    write_i32(out, node.value);
    // The one 16-bit field of the saved form carries the volume, the value the sound plays with.
    write_i16(out, node.volume);
}

void event_codec_write(std::vector<uint8_t>& out, const event& node, bool ms_queue)
{
    write_i32(out, node.kind);
    write_i32(out, event_codec_saved_due(node, ms_queue));
    switch (node.kind) {
    case EVENT_AG:
        event_codec_write_generator(out, *node.payload.generator);
        break;
    case EVENT_ONE_OFF:
        write_i16(out, node.key);
        break;
    case EVENT_CYCLIC:
        write_i32(out, node.value);
        write_i16(out, node.key);
        break;
    case EVENT_SET_SOUND:
        event_codec_write_sound(out, node);
        break;
    case EVENT_RESUPPLY:
    case EVENT_RST_DETECT:
        event_codec_write_object_ref(out, node);
        break;
    default:
        break;
    }
}

// A short read returns null and leaves it to in.failed to refuse the section. A region or position
// out of range ends the program here, even when the call came through events_read.
const wing_generator* event_codec_read_generator(table_cursor& in)
{
    const int16_t region_index = read_i16(in);
    const int32_t position = read_i32(in);
    if (in.failed)
        return nullptr;
    char text[256];
    if (region_index < 0 || region_index >= region_count) {
        std::snprintf(text, sizeof text, "Loading out of bounds region (%d of %d)", region_index, region_count);
        event_codec_fatal(text);
    }
    const region& where = regions[region_index];
    if (debug_log != nullptr && debug_level > event_codec_name_log_level)
        std::fprintf(debug_log, "Event %d in %s\n", position, region_name(&where));
    if (position < 0 || position >= where.generator_count || where.generators == nullptr) {
        std::snprintf(text, sizeof text, "Loading out of bounds index (%d,%s,%d)", position, region_name(&where),
                      where.generator_count);
        event_codec_fatal(text);
    }
    return &where.generators[position];
}

// The first object in list order with the script id wins. A null result is kept in the event and
// is not treated as damage.
dynamic* event_codec_find_object(int16_t region_index, int16_t script_id)
{
    if (region_index < 0 || region_index >= region_count)
        return nullptr;
    for (dynamic* object = regions[region_index].objects; object != nullptr; object = object->next) {
        if (object->get_script_id() == script_id)
            return object;
    }
    return nullptr;
}

void event_codec_read_object_ref(table_cursor& in, event& node)
{
    const int16_t region_index = read_i16(in);
    const int16_t script_id = read_i16(in);
    node.value = read_i32(in);
    if (!in.failed)
        node.payload.object = event_codec_find_object(region_index, script_id);
}

// False when the name's length does not fit what is left or the name lacks its zero byte.
bool event_codec_read_sound(table_cursor& in, event& node)
{
    const int32_t size = read_i32(in);
    // The size is known to be at least 1 before the cast, so a negative one cannot turn into a
    // huge unsigned value, and name[size - 1] below stays inside the bytes read.
    if (in.failed || size < 1 || static_cast<size_t>(size) > in.remaining())
        return false;
    const char* const name = reinterpret_cast<const char*>(read_bytes(in, static_cast<size_t>(size)));
    if (name[size - 1] != '\0')
        return false;
    // The event needs its own copy from new[], because event_release frees the name with delete[].
    node.payload.sound_name = event_copy_sound_name(name);
    // These two reads may still run out of data; event_codec_read_body tests in.failed after them.
    node.value = read_i32(in);
    node.volume = read_i16(in);
    return true;
}

// False when the section is cut short or inconsistent.
bool event_codec_read_body(table_cursor& in, event& node)
{
    switch (node.kind) {
    case EVENT_AG:
        node.payload.generator = event_codec_read_generator(in);
        break;
    case EVENT_ONE_OFF:
        node.key = read_i16(in);
        break;
    case EVENT_CYCLIC:
        node.value = read_i32(in);
        node.key = read_i16(in);
        break;
    case EVENT_SET_SOUND:
        if (!event_codec_read_sound(in, node))
            return false;
        break;
    case EVENT_RESUPPLY:
    case EVENT_RST_DETECT:
        event_codec_read_object_ref(in, node);
        break;
    default:
        break;
    }
    return !in.failed;
}

}  // namespace

void events_save(std::vector<uint8_t>& out, event* const* queue)
{
    // The queues are told apart by the address of their head, so the caller must pass &ms_events
    // itself and not the address of a copied pointer.
    const bool ms_queue = queue == &ms_events;
    // The count is known only after the walk, since skipped events are not counted, so a zero
    // holds its place. An offset is kept because the vector may move its bytes as it grows.
    const size_t count_at = out.size();
    write_i32(out, 0);
    int32_t count = 0;
    for (const event* node = *queue; node != nullptr; node = node->next) {
        if (!event_codec_writes(*node))
            continue;
        event_codec_write(out, *node, ms_queue);
        ++count;
    }
    store_i32(out.data() + count_at, count);
}

bool events_read(table_cursor& in, event** queue)
{
    // Done before any check, so a refused section leaves no old events behind.
    events_free(queue);
    const int32_t count = read_i32(in);
    // Every event takes at least its kind and due time: a count beyond that is not believed.
    if (in.failed || count < 0 || static_cast<size_t>(count) > in.remaining() / event_codec_min_node_size)
        return false;
    // Nodes are appended, not passed to event_insert, which would reverse events that share a due
    // time. Nothing is sorted here: the list is in order only because events_save writes a sorted
    // queue in order, and clamping overdue times to 0 keeps it so.
    event** tail = queue;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t kind = read_i32(in);
        const int32_t due = read_i32(in);
        // Linked before it is filled: the queue owns it whatever happens next.
        event* const node = event_create(kind, due);
        *tail = node;
        tail = &node->next;
        if (in.failed || !event_codec_read_body(in, *node))
            return false;
    }
    return true;
}

void events_load(table_cursor& in, event** queue)
{
    if (!events_read(in, queue))
        event_codec_fatal("Damaged events in the saved game");
}
