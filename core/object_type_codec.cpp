/*
 * Converts object-type records between objdef values and their stored bytes, and assembles whole
 * table images. One field list, visit_objdef_fields, drives both directions: objdef_decode runs it
 * with a reader and objdef_encode with a writer, so the two cannot disagree about an offset.
 * objdefs_encode_image checks the format's limits first, then appends the header, the records, the
 * text entries and the derelict index to a byte vector.
 */
#include "core/object_type_codec.h"

#include <cstring>
#include <limits>

#include "core/table_codec.h"

namespace {

// Reads each visited field from its offset in a stored record.
struct record_reader {
    // Borrowed, and read without bounds checks: it must cover objdef_record_size bytes.
    const uint8_t* record;

    void field(size_t offset, uint8_t& value) const { value = record[offset]; }
    void field(size_t offset, int16_t& value) const { value = load_i16(record + offset); }
    void field(size_t offset, int32_t& value) const { value = load_i32(record + offset); }
    void field(size_t offset, float& value) const { value = load_f32(record + offset); }
    void field(size_t offset, vec3d& value) const
    {
        // Three doubles take 24 bytes, so gun_aim_offset at 4 ends where life_ms begins at 28.
        value = vec3d{load_f64(record + offset), load_f64(record + offset + 8), load_f64(record + offset + 16)};
    }
    // The stride of 4 fits only 4-byte element types. spin at 98 reads offsets 98, 102 and 106,
    // and rates follows at 110.
    template <typename T>
    void field(size_t offset, T (&values)[3]) const
    {
        for (size_t i = 0; i < 3; ++i)
            field(offset + 4 * i, values[i]);
    }
};

// Writes each visited field at its offset in a stored record.
struct record_writer {
    uint8_t* record;

    void field(size_t offset, uint8_t value) const { record[offset] = value; }
    void field(size_t offset, int16_t value) const { store_i16(record + offset, value); }
    void field(size_t offset, int32_t value) const { store_i32(record + offset, value); }
    void field(size_t offset, float value) const { store_f32(record + offset, value); }
    void field(size_t offset, const vec3d& value) const
    {
        store_f64(record + offset, value.x);
        store_f64(record + offset + 8, value.y);
        store_f64(record + offset + 16, value.z);
    }
    template <typename T>
    void field(size_t offset, const T (&values)[3]) const
    {
        for (size_t i = 0; i < 3; ++i)
            field(offset + 4 * i, values[i]);
    }
};

// The stored layout, one line per field, shared by decoding and encoding. Offsets 146-149,
// the pointer slots and the last 20 bytes are not part of the record's meaning.
template <typename Codec, typename Def>
void visit_objdef_fields(const Codec& codec, Def& def)
{
    // The member's type picks the overload and with it the stored width: type at 40 is an int16_t,
    // so flags starts at 42. Changing a member's type in objdef therefore changes the file format.
    codec.field(0, def.energy);
    codec.field(4, def.gun_aim_offset);
    codec.field(28, def.life_ms);
    codec.field(32, def.shield_max);
    codec.field(36, def.hull_max);
    codec.field(40, def.type);
    codec.field(42, def.flags);
    codec.field(46, def.value);
    codec.field(50, def.dormant_ms);
    codec.field(54, def.ground_height);
    codec.field(58, def.min_altitude);
    codec.field(62, def.ceiling);
    codec.field(66, def.arrive_range);
    codec.field(70, def.accel);
    codec.field(74, def.decel);
    codec.field(78, def.vmax);
    codec.field(82, def.vcruise);
    codec.field(86, def.vmin);
    codec.field(90, def.jump_time);
    codec.field(94, def.jump_recharge_ms);
    codec.field(98, def.spin);
    codec.field(110, def.rates);
    codec.field(122, def.bounce);
    codec.field(126, def.service_base);
    codec.field(130, def.gun_range);
    codec.field(134, def.gun_charge);
    codec.field(138, def.reload_ms);
    codec.field(142, def.acquire_ms);
    codec.field(150, def.min_range);
    codec.field(154, def.max_range);
    codec.field(158, def.subtype);
    // The five counts lie six bytes apart: two bytes of count, then a four-byte pointer slot that
    // is skipped, so 159 is followed by 165.
    codec.field(159, def.turret_count);
    codec.field(165, def.gun_count);
    codec.field(171, def.tube_count);
    codec.field(177, def.bay_count);
    codec.field(183, def.pod_count);
}

// The length is stored as an i16. 32768 characters would come back as a negative length, which
// read_pool_text refuses.
bool fits_text(const std::string& text)
{
    return text.size() <= static_cast<size_t>(std::numeric_limits<int16_t>::max());
}

}  // namespace

objdef objdef_decode(const uint8_t* record)
{
    objdef def;
    visit_objdef_fields(record_reader{record}, def);
    return def;
}

void objdef_encode(const objdef& def, uint8_t* record)
{
    // The field list leaves gaps, so the clearing has to come first to give the unvisited bytes a
    // defined value.
    std::memset(record, 0, objdef_record_size);
    visit_objdef_fields(record_writer{record}, def);
}

bool objdefs_encode_image(std::span<const object_type_source> types, uint16_t derelict_type, std::vector<uint8_t>& image)
{
    // All checks come before image is touched, so a refused call leaves the caller's bytes as they
    // were.
    if (types.size() > std::numeric_limits<uint16_t>::max())
        return false;
    for (const object_type_source& type : types) {
        if (!fits_text(type.model_file) || !fits_text(type.display_name))
            return false;
    }
    image.clear();
    write_u16(image, static_cast<uint16_t>(types.size()));
    write_u16(image, 0);
    for (const object_type_source& type : types) {
        // An offset is kept, not a pointer, because resize may move the buffer. With the 4-byte
        // header, record 0 starts at 4 and record 1 at 217.
        const size_t at = image.size();
        image.resize(at + objdef_record_size);
        objdef_encode(type.def, image.data() + at);
    }
    // A second pass, because the entries follow the whole block of records. The loader pairs the
    // two by position, so both loops must keep the same order.
    for (const object_type_source& type : types) {
        write_table_text(image, type.model_file);
        write_table_text(image, type.display_name);
        write_u32(image, type.type_flags);
    }
    // Must lie below the type count when there are types, or objdefs_load_image rejects the image.
    write_u16(image, derelict_type);
    return true;
}
