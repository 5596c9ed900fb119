/*
 * Serialises a tree of nodes depth first into one byte vector. group_file_image writes the magic
 * number and the root's name, then group_writer_node emits a node's size word, header and payload
 * and walks its members, calling itself for nested nodes. A node's name is written by its caller,
 * ahead of the node. Header and payload are built in buffers of their own because the size word in
 * front of them depends on the payload's length.
 */
#include "tools/data_writers/group_file_writer.h"

#include <algorithm>

#include "core/table_codec.h"

namespace {

// A uint16 length, the characters and a zero byte; no text is a length 0 and one skipped byte.
void group_writer_text(std::vector<uint8_t>& out, const std::string& text)
{
    // The length word holds 16 bits, so a text must stay below 65536 bytes.
    write_u16(out, static_cast<uint16_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    write_u8(out, 0);
}

bool group_writer_is_model(const group_node_source& member)
{
    return member.name.find(".3D") != std::string::npos;
}

std::vector<uint8_t> group_writer_instance(const group_instance_source& instance)
{
    // Bytes that no store below touches stay zero.
    std::vector<uint8_t> image(GROUP_INSTANCE_BYTES, 0);
    store_i32(image.data() + GROUP_INSTANCE_FLAGS, static_cast<int32_t>(instance.flags));
    uint8_t* const pos = image.data() + GROUP_INSTANCE_POS;
    store_f64(pos, instance.orient.origin.x);
    store_f64(pos + 8, instance.orient.origin.y);
    store_f64(pos + 16, instance.orient.origin.z);
    store_f32(image.data() + GROUP_INSTANCE_RADIUS, instance.radius);
    store_i32(image.data() + GROUP_INSTANCE_MEMBER, instance.member);
    uint8_t* const orient = image.data() + GROUP_INSTANCE_ORIENT;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            store_f32(orient + (row * 3 + column) * 4, instance.orient.rotation[row][column]);
    }
    // The position is stored a second time, behind the nine rotation floats, 9 * 4 = 36 bytes in.
    // Three doubles later the changed byte lands at 60, which is 54 + 60 = 114 in the image, just
    // before the objdef slot.
    store_f64(orient + 36, instance.orient.origin.x);
    store_f64(orient + 44, instance.orient.origin.y);
    store_f64(orient + 52, instance.orient.origin.z);
    orient[60] = instance.orient.changed;
    store_i16(image.data() + GROUP_INSTANCE_OBJDEF, static_cast<int16_t>(instance.objdef_index));
    image[GROUP_INSTANCE_STATUS] = instance.status;
    image[GROUP_INSTANCE_HIT_POINTS] = instance.hit_points;
    return image;
}

// The header image and the body of a node after its size word.
void group_writer_node(std::vector<uint8_t>& out, const group_node_source& node, size_t header_bytes)
{
    // The stored fields end at byte 76, so the longer header of a nested node only adds zeros.
    std::vector<uint8_t> header(header_bytes, 0);
    store_i16(header.data(), node.entry_count);
    store_i16(header.data() + 2, static_cast<int16_t>(node.instances.size()));
    store_i16(header.data() + 4, static_cast<int16_t>(node.members.size()));
    store_f64(header.data() + GROUP_HEADER_OFFSET, node.offset.x);
    store_f64(header.data() + GROUP_HEADER_OFFSET + 8, node.offset.y);
    store_f64(header.data() + GROUP_HEADER_OFFSET + 16, node.offset.z);
    store_f32(header.data() + GROUP_HEADER_RADIUS, node.radius);
    store_i16(header.data() + GROUP_HEADER_FLAGS, node.flags);

    // The payload opens with zeros for the entries and four bytes per member: 2 entries and 3
    // members give 48 + 12 = 60. A negative entry count adds nothing here.
    std::vector<uint8_t> payload(GROUP_ENTRY_BYTES * static_cast<size_t>(std::max<int16_t>(node.entry_count, 0)) +
                                     4 * node.members.size(),
                                 0);
    for (const group_instance_source& instance : node.instances) {
        const std::vector<uint8_t> image = group_writer_instance(instance);
        write_i16(payload, static_cast<int16_t>(image.size()));
        payload.insert(payload.end(), image.begin(), image.end());
    }
    // The size word counts the header and the payload, not the instances' length words.
    write_i32(out, static_cast<int32_t>(GROUP_ROOT_HEADER_BYTES + payload.size() - 2 * node.instances.size()));
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), payload.begin(), payload.end());
    for (const group_node_source& member : node.members) {
        group_writer_text(out, member.name);
        if (!group_writer_is_model(member))
            group_writer_node(out, member, GROUP_NODE_HEADER_BYTES);
    }
}

}  // namespace

std::vector<uint8_t> group_file_image(const group_node_source& root)
{
    std::vector<uint8_t> out;
    write_i32(out, GROUP_FILE_MAGIC);
    group_writer_text(out, root.name);
    group_writer_node(out, root, GROUP_ROOT_HEADER_BYTES);
    return out;
}
