// Little-endian reading and writing of the binary start-up tables (objdefs.dat, connect.dat).
// Reads are bounded by the image: a read past its end marks the cursor failed and yields zero,
// so a loader reads a whole record and tests the cursor once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/vec3d.h"

// A read position inside a file image held in memory.
struct table_cursor {
    const uint8_t* pos;
    const uint8_t* end;
    bool failed = false;

    explicit table_cursor(std::span<const uint8_t> image) : pos(image.data()), end(image.data() + image.size()) {}

    size_t remaining() const { return static_cast<size_t>(end - pos); }
};

// The next `count` bytes, or null (and the cursor failed) when fewer remain.
const uint8_t* read_bytes(table_cursor& cursor, size_t count);

uint8_t read_u8(table_cursor& cursor);
uint16_t read_u16(table_cursor& cursor);
int16_t read_i16(table_cursor& cursor);
int32_t read_i32(table_cursor& cursor);
uint32_t read_u32(table_cursor& cursor);
float read_f32(table_cursor& cursor);
vec3d read_vec3d(table_cursor& cursor);

// Values at a fixed place of a record already known to be in range.
int16_t load_i16(const uint8_t* at);
int32_t load_i32(const uint8_t* at);
float load_f32(const uint8_t* at);
double load_f64(const uint8_t* at);

void store_i16(uint8_t* at, int16_t value);
void store_i32(uint8_t* at, int32_t value);
void store_f32(uint8_t* at, float value);
void store_f64(uint8_t* at, double value);

// Appends values to a file image being built.
void write_u8(std::vector<uint8_t>& out, uint8_t value);
void write_u16(std::vector<uint8_t>& out, uint16_t value);
void write_i16(std::vector<uint8_t>& out, int16_t value);
void write_i32(std::vector<uint8_t>& out, int32_t value);
void write_u32(std::vector<uint8_t>& out, uint32_t value);
void write_vec3d(std::vector<uint8_t>& out, const vec3d& value);

// A table string: i16 length L, the L characters and a zero byte. Texts longer than 32767
// characters do not fit the length field; the writer of such a table must refuse them first.
void write_table_text(std::vector<uint8_t>& out, std::string_view text);
