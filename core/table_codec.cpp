/*
 * Values are put together from single bytes with shifts and taken apart the same way, so neither
 * the host's byte order nor alignment matters. Cursor reads go through read_bytes, which either
 * advances by the full width or marks the cursor failed, and then decode what it returned. Writers
 * wider than a byte encode into a small buffer and append that to the vector. Signed and floating
 * values travel as the bit pattern of the unsigned integer of the same width.
 */
#include "core/table_codec.h"

#include <bit>

namespace {

uint32_t load_u32(const uint8_t* at)
{
    // Each byte is widened first, which keeps the shifts unsigned: bytes 78 56 34 12 give
    // 0x12345678.
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

uint64_t load_u64(const uint8_t* at)
{
    // The high half must be 64 bits wide before it is shifted by 32. The low half is unsigned, so
    // its top bit does not spread upwards.
    return static_cast<uint64_t>(load_u32(at)) | static_cast<uint64_t>(load_u32(at + 4)) << 32;
}

void store_u32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void store_u64(uint8_t* at, uint64_t value)
{
    store_u32(at, static_cast<uint32_t>(value));
    store_u32(at + 4, static_cast<uint32_t>(value >> 32));
}

void append(std::vector<uint8_t>& out, const uint8_t* bytes, size_t count)
{
    out.insert(out.end(), bytes, bytes + count);
}

}  // namespace

const uint8_t* read_bytes(table_cursor& cursor, size_t count)
{
    // Failure sticks and pos stays put: with 3 bytes left a read_u32 fails, and a read_u8 after it
    // also yields 0 instead of a byte from the wrong field.
    if (cursor.failed || cursor.remaining() < count) {
        cursor.failed = true;
        return nullptr;
    }
    const uint8_t* at = cursor.pos;
    cursor.pos += count;
    return at;
}

uint8_t read_u8(table_cursor& cursor)
{
    const uint8_t* at = read_bytes(cursor, 1);
    return at ? at[0] : 0;
}

uint16_t read_u16(table_cursor& cursor)
{
    const uint8_t* at = read_bytes(cursor, 2);
    // The cast undoes the sign: bytes FF FF load as -1 and come back as 65535.
    return at ? static_cast<uint16_t>(load_i16(at)) : 0;
}

int16_t read_i16(table_cursor& cursor)
{
    const uint8_t* at = read_bytes(cursor, 2);
    return at ? load_i16(at) : 0;
}

int32_t read_i32(table_cursor& cursor)
{
    const uint8_t* at = read_bytes(cursor, 4);
    return at ? load_i32(at) : 0;
}

uint32_t read_u32(table_cursor& cursor)
{
    const uint8_t* at = read_bytes(cursor, 4);
    return at ? load_u32(at) : 0;
}

float read_f32(table_cursor& cursor)
{
    const uint8_t* at = read_bytes(cursor, 4);
    return at ? load_f32(at) : 0.0f;
}

vec3d read_vec3d(table_cursor& cursor)
{
    // Taken as one block, so a cut-off vector comes back all zero, never half filled.
    const uint8_t* at = read_bytes(cursor, 24);
    if (!at)
        return vec3d{};
    return vec3d{load_f64(at), load_f64(at + 8), load_f64(at + 16)};
}

int16_t load_i16(const uint8_t* at)
{
    // The bytes combine as an int and then wrap: FE FF is 65534, which becomes -2.
    return static_cast<int16_t>(at[0] | at[1] << 8);
}

int32_t load_i32(const uint8_t* at)
{
    return static_cast<int32_t>(load_u32(at));
}

float load_f32(const uint8_t* at)
{
    return std::bit_cast<float>(load_u32(at));
}

double load_f64(const uint8_t* at)
{
    return std::bit_cast<double>(load_u64(at));
}

void store_i16(uint8_t* at, int16_t value)
{
    const auto bits = static_cast<uint16_t>(value);
    at[0] = static_cast<uint8_t>(bits);
    at[1] = static_cast<uint8_t>(bits >> 8);
}

void store_i32(uint8_t* at, int32_t value)
{
    store_u32(at, static_cast<uint32_t>(value));
}

void store_f32(uint8_t* at, float value)
{
    store_u32(at, std::bit_cast<uint32_t>(value));
}

void store_f64(uint8_t* at, double value)
{
    store_u64(at, std::bit_cast<uint64_t>(value));
}

void write_u8(std::vector<uint8_t>& out, uint8_t value)
{
    out.push_back(value);
}

void write_u16(std::vector<uint8_t>& out, uint16_t value)
{
    write_i16(out, static_cast<int16_t>(value));
}

void write_i16(std::vector<uint8_t>& out, int16_t value)
{
    uint8_t bytes[2];
    store_i16(bytes, value);
    append(out, bytes, sizeof bytes);
}

void write_i32(std::vector<uint8_t>& out, int32_t value)
{
    write_u32(out, static_cast<uint32_t>(value));
}

void write_u32(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t bytes[4];
    store_u32(bytes, value);
    append(out, bytes, sizeof bytes);
}

void write_vec3d(std::vector<uint8_t>& out, const vec3d& value)
{
    uint8_t bytes[24];
    store_f64(bytes, value.x);
    store_f64(bytes + 8, value.y);
    store_f64(bytes + 16, value.z);
    append(out, bytes, sizeof bytes);
}

void write_table_text(std::vector<uint8_t>& out, std::string_view text)
{
    // The length leaves out the closing zero: "AB" is written as 02 00 41 42 00.
    write_i16(out, static_cast<int16_t>(text.size()));
    append(out, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    out.push_back(0);
}
