// The stored image of a craft slot: the 5131 bytes a save file writes for each slot (its dynamic
// record in bytes 0-4052, its control tail in 4053-5130), little-endian and unpadded, produced and
// read field by field from one offset table.
//
// Pointer fields occupy 4-byte slots in the image. What a slot holds is decided by a pointer rule,
// so that the save file can write references it knows how to re-establish; the default rule
// writes 0 for null and 1 for any other pointer and reads every slot back as null. Decoding keeps
// the slot's own mtd states whatever the image holds there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct craft_slot;
struct dynamic;

inline constexpr size_t dynamic_image_size = 4053;
inline constexpr size_t craft_slot_image_size = 5131;

// Offsets of the image that other code reads directly.
inline constexpr size_t slot_image_mtd_states_offset = 4763;

class slot_pointer_rule
{
public:
    virtual ~slot_pointer_rule() = default;
    // The stored word for the pointer held at `offset` of the image; null must give 0.
    virtual uint32_t store(size_t offset, const void* pointer) const;
    // The pointer to hold at `offset` for a stored word.
    virtual void* load(size_t offset, uint32_t stored) const;
};

const slot_pointer_rule& default_slot_pointer_rule();

// Writes the slot's image.
void craft_slot_encode(const craft_slot& slot, std::span<uint8_t, craft_slot_image_size> image,
                       const slot_pointer_rule& rule = default_slot_pointer_rule());

// Reads an image over the slot. Whatever the slot owned must have been released first (its
// pointer fields are replaced by what the rule gives); its mtd states stay.
void craft_slot_decode(craft_slot& slot, std::span<const uint8_t, craft_slot_image_size> image,
                       const slot_pointer_rule& rule = default_slot_pointer_rule());

// Reads the fields of an object record that lie wholly inside the leading bytes of its image (a
// scene file stores only the first bytes of each instance); the other members stay as they are,
// pointer slots read as null.
void dynamic_image_decode_prefix(dynamic& object, std::span<const uint8_t> prefix);

// Walks the offset table: the first offset at which a field does not start where the one before
// it ends, or where the image does not end after the last field; -1 when the table is whole.
long craft_slot_image_layout_error();
