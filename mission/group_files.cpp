/*
 * Reads a binary group file into a tree of object groups and makes that tree the scene of a
 * region. The reader follows the file strictly in order through one cursor: a dropped name, then
 * for each node its size, header, skipped tables, instances and members, where a member may be a
 * nested node. Once a node's members exist, its placed instances are tied to them by index. The
 * finished root then gives the region's items their objects before it is linked. Damaged images
 * come back as null, while an unreadable file, an unknown model or an item without an object ends
 * the program.
 */
#include "mission/group_files.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "core/region_table.h"
#include "core/table_codec.h"
#include "core/text_table.h"
#include "mission/script_start_services.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "objects/slot_image.h"
#include "world/object_groups.h"

namespace {

constexpr int32_t group_file_magic = 0x0B6AD3D5;
constexpr size_t group_root_header_bytes = 84;
constexpr size_t group_node_header_bytes = 96;
constexpr size_t group_entry_bytes = 24;
// Three doubles from 46 end at 70, the float at 74 and the flags at 76, so these fields lie within
// both header sizes.
constexpr size_t group_header_offset = 46;
constexpr size_t group_header_radius = 70;
constexpr size_t group_header_flags = 74;
// The instance's member index, in its object record's model-group slot.
constexpr size_t group_instance_member = 50;
// An instance's image holds at least its link slot.
constexpr int16_t group_instance_min_bytes = 4;
// Only the base record is taken from an instance image: the later members are counts and lists
// whose storage a file cannot carry.
constexpr size_t group_instance_decoded_bytes = 198;
// Item numbers lie below this; larger type indexes are never items.
constexpr int group_item_number_limit = 2048;
// Deeper trees than any scene needs are taken for damage rather than followed.
constexpr int group_max_depth = 32;
// Item types whose object is sized from the item record, in millions of metres.
constexpr float group_item_size_scale = 1000000.0f;
// A file's stored flags can say the group is linked or its bounds known; neither is true yet.
constexpr int16_t group_file_flag_mask = ~(OBJECT_GROUP_LINKED | OBJECT_GROUP_BOUNDS_DONE | OBJECT_GROUP_HAS_BOUNDS);

// Does not return, so callers use the pointer they tested without another check.
[[noreturn]] void group_file_fatal(const char* text_key, const char* name)
{
    char text[512];
    std::snprintf(text, sizeof text, "%s %s", text_lookup(text_key), name);
    report_fatal_error(text);
    shutdown_and_exit(1);
}

class group_file_reader {
public:
    explicit group_file_reader(std::span<const uint8_t> image) : in_(image) {}

    // The root node after the magic; null when the image is damaged.
    object_group* read_root(const char* file_name);

private:
    bool read_text(std::string& text);
    // The size word, the header image (84 or 96 bytes) and the node's body.
    bool read_node(object_group& group, size_t header_bytes, int depth);
    bool read_instances(object_group& group, std::vector<int32_t>& member_indexes, int64_t& image_bytes);
    bool read_members(object_group& group, int depth);

    // Shared by all the read methods, nested nodes included, so the order of the calls is the
    // file's layout.
    table_cursor in_;
};

// A uint16 length, the characters and a zero byte; a length 0 is followed by one skipped byte.
bool group_file_reader::read_text(std::string& text)
{
    const uint16_t length = read_u16(in_);
    // Length 3 takes six bytes in all: two for the length, three characters and the zero byte. The
    // sum is made in size_t, so length 65535 does not wrap.
    const uint8_t* const at = read_bytes(in_, size_t{length} + 1);
    if (at == nullptr)
        return false;
    text.assign(reinterpret_cast<const char*>(at), length);
    return true;
}

// The name stored in the file is read just to move past it; the group is named after file_name.
object_group* group_file_reader::read_root(const char* file_name)
{
    std::string dropped_name;
    if (!read_text(dropped_name))
        return nullptr;
    object_group* const group = group_create(file_name);
    group->owns_instances = true;
    if (!read_node(*group, group_root_header_bytes, 0)) {
        // The partly read tree hangs from this root, so it is released through it.
        group_free_member(group);
        return nullptr;
    }
    return group;
}

// Placed instances name their member by index; the others keep no group.
bool group_bind_members(object_group& group, const std::vector<int32_t>& member_indexes)
{
    size_t i = 0;
    // The index moves on for unplaced instances too, because member_indexes has one entry for each
    // instance in list order.
    for (dynamic* object = group.instances; object != nullptr; object = object->next, ++i) {
        if ((object->flags & DYN_FLAG_PLACED) == 0)
            continue;
        const int32_t member = member_indexes[i];
        // An index outside the members fails the whole load instead of reading past the array.
        if (member < 0 || member >= group.member_count)
            return false;
        object->model_group = group.members[member];
    }
    return true;
}

bool group_file_reader::read_node(object_group& group, size_t header_bytes, int depth)
{
    const int32_t size = read_i32(in_);
    const uint8_t* const header = read_bytes(in_, header_bytes);
    // The root has depth 0, so depth 32 is still read and 33 is refused. This bounds the recursion
    // on a damaged file.
    if (header == nullptr || depth > group_max_depth)
        return false;
    const int16_t entries = load_i16(header);
    const int16_t instances = load_i16(header + 2);
    const int16_t members = load_i16(header + 4);
    // A negative count would become a huge size in the casts below.
    if (entries < 0 || instances < 0 || members < 0)
        return false;
    group.offset = {load_f64(header + group_header_offset), load_f64(header + group_header_offset + 8),
                    load_f64(header + group_header_offset + 16)};
    group.radius = load_f32(header + group_header_radius);
    group.flags = static_cast<int16_t>(load_i16(header + group_header_flags) & group_file_flag_mask);
    // The entries and the member array's slots mean nothing outside the process that wrote them.
    const size_t skipped = group_entry_bytes * static_cast<size_t>(entries) + 4 * static_cast<size_t>(members);
    // Two entries and three members skip 2 * 24 + 3 * 4 = 60 bytes.
    if (read_bytes(in_, skipped) == nullptr)
        return false;
    group.instance_count = instances;
    std::vector<int32_t> member_indexes;
    int64_t image_bytes = 0;
    if (!read_instances(group, member_indexes, image_bytes))
        return false;
    // The size word counts an 84-byte header even for member nodes with 96 bytes, and leaves out
    // the length word before each instance. With 60 skipped bytes and images of 198 and 200 bytes
    // it must be 84 + 60 + 398 = 542. The sums use 64 bits so that a damaged size cannot overflow
    // them.
    if (int64_t{size} - static_cast<int64_t>(group_root_header_bytes) != static_cast<int64_t>(skipped) + image_bytes)
        return false;
    group.member_count = members;
    // The members are read first, since binding copies their pointers into the instances.
    return read_members(group, depth) && group_bind_members(group, member_indexes);
}

bool group_file_reader::read_instances(object_group& group, std::vector<int32_t>& member_indexes,
                                       int64_t& image_bytes)
{
    // Points at the slot for the next object, so instances are appended and the list keeps the
    // file order that group_bind_members counts on.
    dynamic** link = &group.instances;
    for (int i = 0; i < group.instance_count; ++i) {
        const int16_t length = read_i16(in_);
        if (length < group_instance_min_bytes)
            return false;
        const size_t stored = static_cast<size_t>(length);
        const uint8_t* const image = read_bytes(in_, stored);
        if (image == nullptr)
            return false;
        dynamic* const object = dynamic_allocate();
        *link = object;
        link = &object->next;
        // A longer image is cut to the base record, and a shorter one fills just the part it has.
        // The cursor has already passed the full stored length.
        dynamic_image_decode_prefix(*object, {image, std::min(stored, group_instance_decoded_bytes)});
        // The index takes bytes 50 to 53, so an image shorter than 54 bytes gets member 0.
        member_indexes.push_back(stored >= group_instance_member + 4 ? load_i32(image + group_instance_member) : 0);
        image_bytes += length;
    }
    return true;
}

bool group_file_reader::read_members(object_group& group, int depth)
{
    // The parentheses set each slot to null, so a load that fails midway leaves no stray pointers
    // in the array.
    if (group.member_count > 0)
        group.members = new object_group*[static_cast<size_t>(group.member_count)]();
    for (int i = 0; i < group.member_count; ++i) {
        std::string name;
        if (!read_text(name))
            return false;
        // A name with ".3D" in it, in capitals, refers to a group found by name and has no node in
        // the file. Other names are followed by their own node.
        if (name.find(".3D") != std::string::npos) {
            group.members[i] = find_group(name.c_str());
            if (group.members[i] == nullptr)
                group_file_fatal("ERROR_LOADING", name.c_str());
            continue;
        }
        object_group* const member = group_create(name.c_str());
        member->owns_instances = true;
        // Stored before its body is read, so that a failure inside the node leaves it reachable
        // from the root for release.
        group.members[i] = member;
        if (!read_node(*member, group_node_header_bytes, depth + 1))
            return false;
    }
    return true;
}

bool group_item_sized_by_record(int16_t type)
{
    return type == REGION_ITEM_PLANET || type == REGION_ITEM_MOON || type == REGION_ITEM_BODY3 ||
           type == REGION_ITEM_DEBRIS || type == REGION_ITEM_GAS;
}

// The region item an instance stands for, or null for an ordinary scene object.
region_item* group_instance_item(region& where, const dynamic& object)
{
    // The cast turns a negative index such as -1 into 65535, which the limit rejects. With a first
    // item of 100 and five items, number 102 is item 2 and 105 is no item.
    const int number = static_cast<uint16_t>(object.objdef_index);
    const int k = number - where.first_item;
    if (number < where.first_item || number >= group_item_number_limit || k >= where.item_count)
        return nullptr;
    return &where.items[k];
}

// Needs model_group to be set already, which group_bind_members does for placed instances.
void group_bind_item(region_item& item, dynamic& object)
{
    object.pos = object.orient.origin;
    item.object = &object;
    object.radius = group_item_sized_by_record(item.type)
                        ? std::bit_cast<float>(item.value_d) * group_item_size_scale
                        : object.model_group->radius;
}

void group_make_scene(object_group& group, region& where)
{
    where.scene = &group;
    where.statics = nullptr;
    // Old object pointers are cleared first, because the check at the end takes a null pointer to
    // mean that the file had no instance for the item.
    for (int k = where.item_count - 1; k >= 0; --k) {
        where.items[k].object = nullptr;
        where.items[k].announced = 0;
    }
    for (dynamic* object = group.instances; object != nullptr; object = object->next) {
        // Unplaced instances stay in the group's list but get no region and cannot stand for an
        // item.
        if ((object->flags & DYN_FLAG_PLACED) == 0)
            continue;
        object->region = &where;
        if (region_item* const item = group_instance_item(where, *object))
            group_bind_item(*item, *object);
    }
    // The first item left without an object ends the program, with the region and the item named
    // in the message.
    for (int k = 0; k < where.item_count; ++k) {
        if (where.items[k].object != nullptr)
            continue;
        char text[512];
        std::snprintf(text, sizeof text, "%s %s %s", where.name != nullptr ? where.name : "",
                      text_lookup("SCRIPT_REGION_STATIC_ERR"), where.items[k].name != nullptr ? where.items[k].name : "");
        report_fatal_error(text);
        shutdown_and_exit(1);
    }
}

}  // namespace

object_group* load_group_file(const char* file_name, region* where)
{
    if (debug_log != nullptr && debug_level > 3)
        std::fprintf(debug_log, "Loading group %s\n", file_name);
    VfsFile file(file_name);
    // A file that cannot be opened and one that cannot be read end the same way, as an empty
    // optional.
    const auto image = file.isOpen() ? file.readAll() : std::nullopt;
    if (!image)
        group_file_fatal("SCRIPT_BAD_GROUP", file_name);
    return load_group_image(*image, file_name, where);
}

object_group* load_group_image(std::span<const uint8_t> image, const char* file_name, region* where)
{
    table_cursor magic(image);
    // The read comes before the test of failed, so an image shorter than four bytes is refused
    // here and subspan(4) below stays within the image.
    if (read_i32(magic) != group_file_magic || magic.failed)
        return nullptr;
    group_file_reader reader(image.subspan(4));
    object_group* const group = reader.read_root(file_name);
    if (group == nullptr)
        return nullptr;
    // Without a region the tree is released again, so the result is null even when the image was
    // read in full.
    if (where == nullptr) {
        group_free_member(group);
        return nullptr;
    }
    group_make_scene(*group, *where);
    group_link(group);
    return group;
}

// A null region is an empty walk. The next pointer is read after script_place_object returns, so
// that call must leave the object's link usable.
void mission_place_scripted(region* where)
{
    for (dynamic* object = where != nullptr ? where->objects : nullptr; object != nullptr; object = object->next) {
        if (object->script != nullptr)
            script_place_object(where, object);
    }
}
