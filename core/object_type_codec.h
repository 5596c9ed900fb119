// The stored form of the object-type table, "objdefs.dat" (little-endian, no padding):
//   u16 type count N, u16 unused,
//   N records of 213 bytes in type-index order,
//   N entries in the same order: model file name (text), display name (text), u32 type flags,
//   u16 index of the derelict type.
// A text is an i16 length L, the L characters and a zero byte. The tag-table pointer slots of a
// record are written as 0 and never read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/object_types.h"

inline constexpr size_t objdef_record_size = 213;

// Decodes one stored record (objdef_record_size bytes); the tag-table pointers stay none.
objdef objdef_decode(const uint8_t* record);

// Encodes one record into objdef_record_size bytes; unused bytes and pointer slots are 0.
void objdef_encode(const objdef& def, uint8_t* record);

// One type as a table writer describes it.
struct object_type_source {
    objdef def;
    std::string model_file;
    std::string display_name;
    uint32_t type_flags = 0;
};

// Builds a whole objdefs.dat image. False when the types do not fit the format (more than 65535
// types, a text longer than 32767 characters).
bool objdefs_encode_image(std::span<const object_type_source> types, uint16_t derelict_type, std::vector<uint8_t>& image);
