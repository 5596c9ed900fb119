/*
 * Reads and writes the basic values of the save file, in pairs that must agree byte for byte.
 * Readers report a short or malformed image through their result and the reader's failure flag.
 * Pointers are stored as numbers. Region and anomaly references are turned back into pointers as
 * they are read, but object references wait as fix-ups, since the object may not be in place yet,
 * until save_resolve_fixups looks them all up.
 */
#include "mission/save_primitives.h"

#include <algorithm>
#include <cstring>

#include "core/region_table.h"
#include "objects/dynamic.h"
#include "world/anomalies.h"
#include "world/region_load.h"

namespace {

// The placed objects of each loaded region by their save number; the first object with a number
// wins, as a walk of the region would find it.
class save_object_index {
public:
    // Walks only the regions on the loaded list, so a reference into a region that is not loaded
    // finds nothing.
    save_object_index() : by_region_(region_count), indexed_(region_count, false)
    {
        for (region* where = loaded_regions; where != nullptr; where = where->next)
            add_region(*where);
    }

    dynamic* find(uint16_t region_index, int32_t number) const
    {
        if (region_index >= by_region_.size())
            return nullptr;
        const std::vector<dynamic*>& objects = by_region_[region_index];
        // A negative number turns into a huge size_t and fails the bound. Number 0 gives null
        // because add_region never fills that slot.
        return static_cast<size_t>(number) < objects.size() ? objects[static_cast<size_t>(number)] : nullptr;
    }

private:
    void add_region(region& where)
    {
        const auto index = static_cast<size_t>(where.index);
        // Skips an index outside the table and a region whose index was already walked.
        if (where.index < 0 || index >= by_region_.size() || indexed_[index])
            return;
        indexed_[index] = true;
        std::vector<dynamic*>& objects = by_region_[index];
        for (dynamic* object = where.first_object(); object != nullptr; object = where.next_object()) {
            if ((object->flags & DYN_FLAG_PLACED) == 0 || object->save_number <= 0)
                continue;
            const auto number = static_cast<size_t>(object->save_number);
            // The number is used directly as the position. With numbers 1 and 4 the vector has
            // five places, and 0, 2 and 3 stay null.
            if (objects.size() <= number)
                objects.resize(number + 1, nullptr);
            if (objects[number] == nullptr)
                objects[number] = object;
        }
    }

    // Outer position is the region index, inner position the save number.
    std::vector<std::vector<dynamic*>> by_region_;
    std::vector<bool> indexed_;
};

}  // namespace

void save_write_uint8(std::vector<uint8_t>& out, uint8_t value)
{
    write_u8(out, value);
}

void save_write_uint16(std::vector<uint8_t>& out, uint16_t value)
{
    write_u16(out, value);
}

void save_write_int32(std::vector<uint8_t>& out, int32_t value)
{
    write_i32(out, value);
}

void save_write_float32(std::vector<uint8_t>& out, float value)
{
    // The float's bit pattern is copied into an integer, which keeps the exact value and avoids
    // reading a float through a pointer of another type.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    write_u32(out, bits);
}

void save_write_float64(std::vector<uint8_t>& out, double value)
{
    uint8_t bytes[8];
    store_f64(bytes, value);
    out.insert(out.end(), bytes, bytes + sizeof bytes);
}

void save_write_vec3d(std::vector<uint8_t>& out, const vec3d& value)
{
    save_write_float64(out, value.x);
    save_write_float64(out, value.y);
    save_write_float64(out, value.z);
}

void save_write_frame3d(std::vector<uint8_t>& out, const frame3d& value)
{
    for (const auto& row : value.rotation) {
        for (const float cell : row)
            save_write_float32(out, cell);
    }
    save_write_vec3d(out, value.origin);
    save_write_uint8(out, value.changed);
}

void save_write_placement(std::vector<uint8_t>& out, const dynamic& object)
{
    save_write_vec3d(out, object.pos);
    save_write_float32(out, object.radius);
}

void save_write_pair(std::vector<uint8_t>& out, int16_t first, int16_t second)
{
    save_write_uint16(out, static_cast<uint16_t>(first));
    save_write_uint16(out, static_cast<uint16_t>(second));
}

void save_write_bytes(std::vector<uint8_t>& out, std::span<const uint8_t> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

bool save_read_uint8(save_reader& in, uint8_t& value)
{
    // The value is assigned even when the read fails, so callers must test the result or the
    // reader before relying on it.
    value = read_u8(in.in);
    return !in.failed();
}

bool save_read_uint8(save_reader& in, int8_t& value)
{
    value = static_cast<int8_t>(read_u8(in.in));
    return !in.failed();
}

bool save_read_uint16(save_reader& in, uint16_t& value)
{
    value = read_u16(in.in);
    return !in.failed();
}

bool save_read_uint16(save_reader& in, int16_t& value)
{
    value = read_i16(in.in);
    return !in.failed();
}

bool save_read_int32(save_reader& in, int32_t& value)
{
    value = read_i32(in.in);
    return !in.failed();
}

bool save_read_int32(save_reader& in, uint32_t& value)
{
    value = read_u32(in.in);
    return !in.failed();
}

bool save_read_float32(save_reader& in, float& value)
{
    const uint8_t* const at = read_bytes(in.in, 4);
    // A short read gives zero rather than leaving the old value.
    value = at != nullptr ? load_f32(at) : 0.0f;
    return at != nullptr;
}

bool save_read_float64(save_reader& in, double& value)
{
    const uint8_t* const at = read_bytes(in.in, 8);
    value = at != nullptr ? load_f64(at) : 0.0;
    return at != nullptr;
}

bool save_read_vec3d(save_reader& in, vec3d& value)
{
    save_read_float64(in, value.x);
    save_read_float64(in, value.y);
    // The last result stands for all three, which relies on the reader staying failed once a read
    // has run out of bytes.
    return save_read_float64(in, value.z);
}

bool save_read_frame3d(save_reader& in, frame3d& value)
{
    for (auto& row : value.rotation) {
        for (float& cell : row)
            save_read_float32(in, cell);
    }
    save_read_vec3d(in, value.origin);
    return save_read_uint8(in, value.changed);
}

bool save_read_placement(save_reader& in, dynamic& object)
{
    save_read_vec3d(in, object.pos);
    return save_read_float32(in, object.radius);
}

bool save_read_pair(save_reader& in, int16_t& first, int16_t& second)
{
    save_read_uint16(in, first);
    return save_read_uint16(in, second);
}

bool save_read_bytes(save_reader& in, std::span<uint8_t> bytes)
{
    const uint8_t* const at = read_bytes(in.in, bytes.size());
    // On a short read the destination keeps what it held.
    if (at != nullptr)
        std::copy_n(at, bytes.size(), bytes.begin());
    return at != nullptr;
}

void save_write_string(std::vector<uint8_t>& out, const char* text)
{
    // Null is written as an empty string, and longer text is cut. The limit has to fit the single
    // length byte.
    const size_t length = text != nullptr ? std::min(std::strlen(text), SAVE_STRING_MAX) : 0;
    save_write_uint8(out, static_cast<uint8_t>(length));
    // An empty string is just the length byte 0, with no terminator. "AB" becomes 2, 'A', 'B', 0.
    if (length == 0)
        return;
    out.insert(out.end(), text, text + length);
    save_write_uint8(out, 0);
}

bool save_read_string(save_reader& in, std::string& text)
{
    text.clear();
    uint8_t length = 0;
    // A zero length and a failed read both leave the text empty; the returned flag tells them
    // apart.
    if (!save_read_uint8(in, length) || length == 0)
        return !in.failed();
    const uint8_t* const at = read_bytes(in.in, size_t{length} + 1);
    if (at == nullptr)
        return false;
    // The terminator is counted in the read but not in the length. If it is not zero the string is
    // malformed and the whole read is marked failed.
    if (at[length] != 0) {
        in.in.failed = true;
        return false;
    }
    text.assign(reinterpret_cast<const char*>(at), length);
    return true;
}

bool save_skip_string(save_reader& in)
{
    std::string dropped;
    return save_read_string(in, dropped);
}

// Takes 4 bytes for null and 6 otherwise: number 7 in region 3 is a 32-bit 7 and then a 16-bit 3.
// The object must already carry a nonzero save_number, because the reader takes 0 as no object and
// reads no region after it.
void save_write_object_ref(std::vector<uint8_t>& out, const dynamic* object)
{
    if (object == nullptr) {
        save_write_int32(out, 0);
        return;
    }
    save_write_int32(out, object->save_number);
    save_write_uint16(out, static_cast<uint16_t>(object->save_region));
}

bool save_read_object_ref(save_reader& in, dynamic*& target)
{
    target = nullptr;
    int32_t number = 0;
    if (!save_read_int32(in, number) || number == 0)
        return !in.failed();
    uint16_t region_index = 0;
    if (!save_read_uint16(in, region_index))
        return false;
    if (number < 0 || region_index >= region_count) {
        in.in.failed = true;
        return false;
    }
    // The fix-up keeps the address of the caller's pointer, which stays null for now. That pointer
    // must not move before save_resolve_fixups runs, unless its fix-up is rebased.
    in.fixups.push_back({&target, number, region_index});
    return true;
}

bool save_read_leader_ref(save_reader& in, leader_link& link)
{
    const size_t queued = in.fixups.size();
    if (!save_read_object_ref(in, link.resolved_later()))
        return false;
    // A null reference queues nothing, and then the last fix-up belongs to some earlier reference
    // that must not be marked.
    if (in.fixups.size() > queued)
        in.fixups.back().names_leader = true;
    return true;
}

void save_resolve_fixups(save_reader& in)
{
    // Built once for the whole batch, so the regions must be loaded and hold their numbered
    // objects before this call.
    const save_object_index index;
    for (const save_fixup& fixup : in.fixups) {
        dynamic* const object = index.find(fixup.region, fixup.number);
        *fixup.target = object;
        // Marks the object found as being led to by this reference; an object that was not found
        // leaves the target null and nothing to mark.
        if (fixup.names_leader && object != nullptr)
            object->led.set();
    }
    // The stored addresses are dropped so that a later call cannot write through them again.
    in.fixups.clear();
}

void save_write_region_ref(std::vector<uint8_t>& out, const region* where)
{
    // The index is stored plus one so that 0 can mean no region: region 0 is written as 1.
    save_write_uint16(out, where != nullptr ? static_cast<uint16_t>(where->index + 1) : uint16_t{0});
}

bool save_read_region_ref(save_reader& in, region*& where)
{
    where = nullptr;
    uint16_t stored = 0;
    if (!save_read_uint16(in, stored) || stored == 0)
        return !in.failed();
    // A stored value equal to region_count is valid and names the last region.
    if (stored > region_count) {
        in.in.failed = true;
        return false;
    }
    where = &regions[stored - 1];
    return true;
}

void save_write_anomaly_ref(std::vector<uint8_t>& out, const anomaly* target)
{
    save_write_uint16(out, target != nullptr ? static_cast<uint16_t>(target->save_number) : uint16_t{0});
    // The second word follows only a nonzero number, matching the reader, which stops after 0. An
    // anomaly numbered 0 is thus written like null, in 2 bytes.
    if (target != nullptr && target->save_number != 0)
        save_write_uint16(out, 0);
}

bool save_read_anomaly_ref(save_reader& in, anomaly*& target, const region& where)
{
    target = nullptr;
    uint16_t number = 0;
    if (!save_read_uint16(in, number) || number == 0)
        return !in.failed();
    uint16_t unused = 0;
    if (!save_read_uint16(in, unused))
        return false;
    // The lookup happens at once, so the region's anomalies must be in its list before its
    // references are read. A number without a match leaves the target null and still counts as
    // success.
    for (anomaly* node = where.anomalies; node != nullptr; node = node->next) {
        if (static_cast<uint16_t>(node->save_number) == number) {
            target = node;
            break;
        }
    }
    return true;
}

// Callers go on as if this does not return: none of them handles the bad value afterwards.
void save_corrupt(const char* message)
{
    report_fatal_error(message);
    shutdown_and_exit(1);
}

bool save_check_count(save_reader& in, int32_t count, size_t entry_bytes, const char* message)
{
    // A negative count can't come from a file that merely ends early, so it is treated as
    // corruption.
    if (count < 0)
        save_corrupt(message);
    // With 20-byte entries, a count of 3 passes with 60 bytes left and fails with 59. This only
    // bounds the count; the entries must still be read and tested.
    if (static_cast<size_t>(count) * entry_bytes > in.in.remaining()) {
        in.in.failed = true;
        return false;
    }
    return !in.failed();
}
