// The lowest layer of the save file: little-endian fixed-width values with no padding, counted
// strings (also the section markers), and references to objects, regions and anomalies.
// The writer appends to an image in memory that its caller writes out whole. The reader decodes a
// whole image held in memory and is bounded: a read past the end fails the reader and yields zero,
// so a loader reads a record and tests the reader once; nothing is read from beyond the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/table_codec.h"
#include "core/vec3d.h"

struct anomaly;
struct dynamic;
class leader_link;
struct region;

// Counted strings hold at most this many characters; the writer cuts a longer text there.
inline constexpr size_t SAVE_STRING_MAX = 255;
inline constexpr size_t SAVE_FRAME3D_BYTES = 61;
inline constexpr size_t SAVE_PLACEMENT_BYTES = 28;

inline constexpr const char* SAVE_ALLOC_ERROR = "Allocation Error loading save game";

// An object reference read before its object exists: resolved by save_resolve_fixups.
struct save_fixup {
    dynamic** target = nullptr;
    int32_t number = 0;
    uint16_t region = 0;
    // A leader link's reference: the object found is marked as led.
    bool names_leader = false;
};

// A save image being decoded, with the object references waiting for their objects.
struct save_reader {
    table_cursor in;
    std::vector<save_fixup> fixups;

    explicit save_reader(std::span<const uint8_t> image) : in(image) {}

    bool failed() const { return in.failed; }
};

// Writers: each appends exactly the bytes of its kind. Signed values go in as their bit pattern.
void save_write_uint8(std::vector<uint8_t>& out, uint8_t value);
void save_write_uint16(std::vector<uint8_t>& out, uint16_t value);
void save_write_int32(std::vector<uint8_t>& out, int32_t value);
void save_write_float32(std::vector<uint8_t>& out, float value);
void save_write_float64(std::vector<uint8_t>& out, double value);
void save_write_vec3d(std::vector<uint8_t>& out, const vec3d& value);
// 61 bytes: the nine rotation floats row by row, the origin, the changed flag.
void save_write_frame3d(std::vector<uint8_t>& out, const frame3d& value);
// 28 bytes: the object's pos and radius.
void save_write_placement(std::vector<uint8_t>& out, const dynamic& object);
// Two 16-bit values, as the cargo and missile lists store their entries.
void save_write_pair(std::vector<uint8_t>& out, int16_t first, int16_t second);
void save_write_bytes(std::vector<uint8_t>& out, std::span<const uint8_t> bytes);

// Readers: true when the whole value was read; otherwise the value is zero and the reader failed.
// The overloads for signed fields read the same bytes and sign-extend them.
bool save_read_uint8(save_reader& in, uint8_t& value);
bool save_read_uint8(save_reader& in, int8_t& value);
bool save_read_uint16(save_reader& in, uint16_t& value);
bool save_read_uint16(save_reader& in, int16_t& value);
bool save_read_int32(save_reader& in, int32_t& value);
bool save_read_int32(save_reader& in, uint32_t& value);
bool save_read_float32(save_reader& in, float& value);
bool save_read_float64(save_reader& in, double& value);
bool save_read_vec3d(save_reader& in, vec3d& value);
bool save_read_frame3d(save_reader& in, frame3d& value);
bool save_read_placement(save_reader& in, dynamic& object);
bool save_read_pair(save_reader& in, int16_t& first, int16_t& second);
// Fills the whole span, or leaves it untouched when the image holds fewer bytes.
bool save_read_bytes(save_reader& in, std::span<uint8_t> bytes);

// A counted string: length byte n, then (for n > 0) the n characters and a zero byte. A null and
// an empty text both give the single byte 0. Section markers are counted strings too.
void save_write_string(std::vector<uint8_t>& out, const char* text);
// Fails the reader (text left empty) when the bytes run out or the stored zero byte is missing.
bool save_read_string(save_reader& in, std::string& text);
// Reads a counted string and drops it: the section markers and the marker in front of each object.
bool save_skip_string(save_reader& in);

// Object reference: int32 save_number, 0 for none; a nonzero number is followed by the uint16
// save_region.
void save_write_object_ref(std::vector<uint8_t>& out, const dynamic* object);
// Sets target to null and queues the reference for save_resolve_fixups. A negative number or a
// region index outside the region table fails the reader.
bool save_read_object_ref(save_reader& in, dynamic*& target);
// As save_read_object_ref, for an object's formation leader.
bool save_read_leader_ref(save_reader& in, leader_link& link);
// Points every queued reference at the placed object of the loaded region that has its number
// now (null when there is none) and empties the queue. The caller has numbered the loaded objects
// the writer's way first.
void save_resolve_fixups(save_reader& in);

// Region reference: uint16 0 for none, else the region's index plus 1. An index outside the
// region table fails the reader.
void save_write_region_ref(std::vector<uint8_t>& out, const region* where);
bool save_read_region_ref(save_reader& in, region*& where);

// Anomaly reference: uint16 save_number, 0 for none; a nonzero number is followed by a uint16 0.
// The reader takes the first anomaly of `where` with that number, or null when none has it.
void save_write_anomaly_ref(std::vector<uint8_t>& out, const anomaly* target);
bool save_read_anomaly_ref(save_reader& in, anomaly*& target, const region& where);

// A damaged save: shows the message in the fatal-error box, logs it and exits with code 1.
[[noreturn]] void save_corrupt(const char* message);

// A count read from the file for a list whose entries take at least `entry_bytes` each: a
// negative count is corrupt (message, exit 1); a count the rest of the image cannot hold fails the
// reader (false), so nothing is allocated for a cut file.
bool save_check_count(save_reader& in, int32_t count, size_t entry_bytes, const char* message);

// A zeroed array for a count read from the file; a negative count is corrupt.
template <class T>
T* save_alloc(int32_t count)
{
    if (count < 0)
        save_corrupt(SAVE_ALLOC_ERROR);
    T* const block = new (std::nothrow) T[static_cast<size_t>(count)]();
    if (block == nullptr)
        alloc_failed("loadsave", __LINE__);
    return block;
}
