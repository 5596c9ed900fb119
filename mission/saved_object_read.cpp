/*
 * Rebuilds an object from the save image in two steps: the header gives its type, model group and
 * pose, and the record, read once the object is set up for that type, fills in the rest. Row
 * functions drive a reader object whose methods take the next bytes and store them, so call order
 * is byte order. A read past the end yields zero and is mostly left for the end of the record to
 * report, while impossible values end the program. Object references stay null until the queued
 * fixups are resolved.
 */
#include "mission/saved_object.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <variant>

#include "ai/item_manager.h"
#include "ai/item_record.h"
#include "core/asset_manager.h"
#include "core/class_registry.h"
#include "core/diagnostics.h"
#include "core/item_defs.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "mission/save_primitives.h"
#include "mission/saved_object_parts.h"
#include "mission/saved_object_rows.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "ship/image_fields.h"
#include "ship/person.h"
#include "world/anomalies.h"
#include "world/attachments.h"
#include "world/object_groups.h"
#include "world/relations.h"

namespace {

constexpr uint8_t saved_read_script_end = 0xDD;
constexpr int saved_read_stance_swim = STANCE_SWIM;
constexpr uint16_t saved_read_bay_filler = 0xFFFF;
// The least bytes an entry of each list takes in the file: how many entries the rest of the
// image can hold at most.
constexpr size_t saved_read_ref_bytes = 4;
// A reference to no object takes 4 bytes and the offset vector 24.
constexpr size_t saved_read_attached_bytes = 28;
// 4 for the shortest reference, 1 for hostile, 4 each for tally and word_b.
constexpr size_t saved_read_relation_bytes = 13;
// 24 for the position, 4 for reach_id, 1 for kind.
constexpr size_t saved_read_route_point_bytes = 29;
constexpr size_t saved_read_pair_bytes = 4;
constexpr int32_t saved_read_body_types = 3;

// The last slot of each kind holds a taken-over craft, which keeps its own class.
bool saved_read_own_class_slot(int slot)
{
    return slot == 16 || slot == 32 || slot == 48;
}

// The equipment part of a vehicle that holds the player's kit, as the file stores it.
struct saved_read_kit {
    std::string model_name;
    int32_t body_type = 0;
    int32_t person_hull = 0;
    std::array<int16_t, item_def_count> inventory{};
};

// Body types 0-2 choose the kit's models; counts are never negative; the kit is the player's.
bool saved_read_kit_usable(const saved_read_kit& kit, const PERSON_CLASS* player)
{
    // The first problem found decides which line is logged. A true result also promises that
    // player is not null, which equipment_part relies on when it uses the player's inventory.
    const auto negative = std::find_if(kit.inventory.begin(), kit.inventory.end(), [](int16_t n) { return n < 0; });
    if (kit.body_type < 0 || kit.body_type >= saved_read_body_types) {
        if (debug_log != nullptr)
            std::fprintf(debug_log, "Equipment part refused: body type %d\n", kit.body_type);
    } else if (negative != kit.inventory.end()) {
        if (debug_log != nullptr)
            std::fprintf(debug_log, "Equipment part refused: item %d count %d\n",
                         static_cast<int>(negative - kit.inventory.begin()), *negative);
    } else if (player == nullptr) {
        if (debug_log != nullptr)
            std::fprintf(debug_log, "Equipment part refused: no player crew record\n");
    } else {
        return true;
    }
    return false;
}

template <class T>
void saved_read_replace(T*& block, T* fresh)
{
    // The old block must come from new[] or be null. The fresh block is allocated before this
    // call, so the two exist side by side for a moment.
    delete[] block;
    block = fresh;
}

char* saved_read_text_copy(const std::string& text)
{
    if (text.empty())
        return nullptr;
    // The extra byte is the terminator: save_alloc zeroes the block and the copy fills only the
    // characters. A text of 3 characters takes 4 bytes.
    char* const copy = save_alloc<char>(static_cast<int32_t>(text.size() + 1));
    std::copy(text.begin(), text.end(), copy);
    return copy;
}

// Handed to the row functions, which call it once per field or list. Its methods return nothing:
// after a failed read they store zeros or leave a list alone, and the caller finds out from the
// reader at the end. The fixup queue keeps the addresses of reference fields, so arrays and nodes
// filled here must not move or be freed before the references are resolved.
class saved_object_reader {
public:
    saved_object_reader(save_reader& in, saved_object_context& context) : in_(in), context_(context) {}

    template <class T>
    void u8(T& field)
    {
        // The value goes through a plain byte so that enum, bool and signed fields can share one
        // reader; after a failed read the field becomes zero.
        uint8_t value = 0;
        save_read_uint8(in_, value);
        field = static_cast<T>(value);
    }
    template <class T>
    void u16(T& field)
    {
        uint16_t value = 0;
        save_read_uint16(in_, value);
        field = static_cast<T>(value);
    }
    template <class T>
    void i32(T& field)
    {
        int32_t value = 0;
        save_read_int32(in_, value);
        field = static_cast<T>(value);
    }
    void i32_as(int32_t& member, int32_t stored)
    {
        (void)stored;
        // When reading, the stored argument has no use: the value from the file goes straight into
        // the member.
        i32(member);
    }
    void f32(float& field) { save_read_float32(in_, field); }
    void vec(vec3d& field) { save_read_vec3d(in_, field); }
    void ref(dynamic*& field) { save_read_object_ref(in_, field); }
    void ref(leader_link& field) { save_read_leader_ref(in_, field); }
    void region_ref(region*& field) { save_read_region_ref(in_, field); }
    void string(char*& field)
    {
        std::string text;
        save_read_string(in_, text);
        // An empty or unreadable string leaves the field null, and the text it held before is
        // freed either way.
        saved_read_replace(field, saved_read_text_copy(text));
    }
    void reserved(size_t bytes)
    {
        // The bytes are consumed and dropped, which keeps the next row at its right place in the
        // image.
        for (size_t i = 0; i < bytes; ++i) {
            uint8_t dropped = 0;
            save_read_uint8(in_, dropped);
        }
    }

    void class_index(dynamic& d)
    {
        int32_t index = 0;
        i32(index);
        if (index >= class_count)
            save_corrupt("Save file Corrupt, invalid class index");
        // A negative index means no stored class: class_ref keeps what the object's setup gave it.
        if (index >= 0)
            d.class_ref = &class_table[index];
    }

    void contacts(dynamic& d)
    {
        // The count is one signed byte, so 127 is the largest list and a stored 0x80 reads as -128
        // and is corrupt.
        int8_t count = 0;
        save_read_uint8(in_, count);
        if (count < 0)
            save_corrupt("Save file Corrupt, invalid max_tracked count");
        if (!save_check_count(in_, count, saved_read_ref_bytes, "Save file Corrupt, invalid max_tracked count"))
            return;
        // The array gets its full size before the first reference is read, because each queued
        // reference points at its slot in it.
        saved_read_replace(d.contacts, count > 0 ? save_alloc<dynamic*>(count) : nullptr);
        d.n_contacts = static_cast<uint8_t>(count);
        for (int i = 0; i < count; ++i)
            ref(d.contacts[i]);
    }

    // The owner is an object held untyped by the attachment code.
    void owner_ref(dynamic& d) { ref(*reinterpret_cast<dynamic**>(&d.attached_owner)); }

    void attached(dynamic& d)
    {
        int32_t count = 0;
        i32(count);
        if (!save_check_count(in_, count, saved_read_attached_bytes, "Save file Corrupt, invalid attached node count"))
            return;
        // All nodes are made first, each put in front of the last, so the first one made ends up
        // as the tail.
        for (int32_t i = 0; i < count; ++i) {
            auto* const node = new attach_node;
            node->next = d.attached;
            d.attached = node;
            if (d.attached_tail == nullptr)
                d.attached_tail = node;
        }
        // Filling starts at the head, which makes the list order the file order. One entry is read
        // per node found, so the list has to be empty when this method is called.
        for (attach_node* node = d.attached; node != nullptr; node = node->next) {
            ref(node->object);
            vec(node->offset);
        }
    }

    void order_params(dynamic& d)
    {
        uint32_t both = 0;
        save_read_int32(in_, both);
        // Two signed halves share one 32-bit value, the low half first: 0xFFFF0005 gives
        // order_param 5 and order_param2 -1.
        d.order_param = static_cast<int16_t>(both & 0xFFFF);
        d.order_param2 = static_cast<int16_t>(both >> 16);
    }

    // The type record follows the header's type index; the copy here is dropped.
    void type_again(dynamic& d)
    {
        uint16_t dropped = 0;
        save_read_uint16(in_, dropped);
        // The index is used without a check here; save_read_object_header has already held it
        // against object_type_count.
        d.objdef = &object_types[d.objdef_index];
        d.motion_def = d.objdef;
    }

    void strength(dynamic& d)
    {
        i32(d.jump_recharge);
        i32(d.gun_charge);
        i32(d.shield);
        i32(d.shield_max);
        i32(d.hull);
        i32(d.hull_max);
        // Both maxima must be read before this. Shield 500 with a maximum of 300 becomes 300, and
        // -20 becomes 0, as does any value under a negative maximum.
        d.shield = std::max(0, std::min(d.shield, d.shield_max));
        d.hull = std::max(0, std::min(d.hull, d.hull_max));
    }

    // The stored count may not exceed the bay array the type gave the object.
    void fighter_bays(dynamic& d)
    {
        const int launch_points = saved_bay_launch_points(d);
        for (int i = 0; i < launch_points; ++i)
            u16(d.bay_craft[i]);
        // Filler words may stand in front of the count and are skipped: FFFF FFFF 0004 gives 4. A
        // failed read also ends the loop, so a cut image cannot keep it running.
        uint16_t stored = saved_read_bay_filler;
        while (stored == saved_read_bay_filler && save_read_uint16(in_, stored)) {
        }
        if (in_.failed())
            return;
        const auto count = static_cast<int16_t>(stored);
        // n_fighters still holds the size from the object's setup here, so it has to be read as
        // the capacity before the stored count replaces it. Without a bay array only a count of 0
        // passes.
        const int capacity = d.bays != nullptr ? d.n_fighters : 0;
        if (count < 0 || count > capacity)
            save_corrupt("Save file Corrupt, invalid n_fighters count");
        d.n_fighters = count;
        for (int i = 0; i < count; ++i) {
            bay_entry& bay = d.bays[i];
            u16(bay.state);
            ref(bay.craft);
            u8(bay.flag);
            i32(bay.word);
        }
    }

    void tubes(dynamic& d)
    {
        // The file holds no tube count. The object's type decides how many entries are read, so
        // the type has to be in place first.
        for (int i = 0; i < saved_tube_count(d); ++i) {
            i32(d.tubes[i].acquire_ms);
            i32(d.tubes[i].reload_ms);
            ref(d.tubes[i].target);
        }
    }

    void missiles(dynamic& d)
    {
        if (!counted_list(d.missile_load, d.n_missile_kinds, d.missile_capacity, saved_read_pair_bytes,
                          "Save file Corrupt, invalid n_missiles count"))
            return;
        for (int i = 0; i < d.n_missile_kinds; ++i)
            save_read_pair(in_, d.missile_load[i].type, d.missile_load[i].count);
    }

    void turrets(dynamic& d)
    {
        for (int i = 0; i < saved_turret_count(d); ++i) {
            turret& mount = d.turrets[i];
            save_read_frame3d(in_, mount.frame);
            i32(mount.wait_ms);
            ref(mount.target);
            // These three timers are not in the file; each turret starts again with them at zero.
            mount.beam_ms = 0;
            mount.recharge = 0;
            mount.retarget_ms = 0;
        }
    }

    void cargo(dynamic& d)
    {
        // The count comes from n_cargo, which must be set before this method runs. With 0 nothing
        // is read and the present array stays.
        if (d.n_cargo == 0)
            return;
        if (!save_check_count(in_, d.n_cargo, saved_read_pair_bytes, "Save file Corrupt, invalid cargo count"))
            return;
        saved_read_replace(d.cargo, save_alloc<cargo_entry>(d.n_cargo));
        for (int i = 0; i < d.n_cargo; ++i)
            save_read_pair(in_, d.cargo[i].item, d.cargo[i].count);
        // Expansion waits until the whole list is in, and is skipped for a cut image, whose last
        // entries would be zeros.
        if (!in_.failed() && d.is_civilian_person())
            d.cargo_expand();
    }

    // Kept in the written order, so that a list survives any number of saves and loads as it is.
    void relations(dynamic& d)
    {
        uint16_t count = 0;
        u16(count);
        if (!save_check_count(in_, count, saved_read_relation_bytes, "Save file Corrupt, invalid relation count"))
            return;
        // tail points at the link to fill next, so new nodes go behind any already present without
        // a special case for an empty list.
        relation_node** tail = &d.relations;
        while (*tail != nullptr)
            tail = &(*tail)->next;
        for (int i = 0; i < count; ++i) {
            auto* const node = new relation_node;
            *tail = node;
            tail = &node->next;
            ref(node->other);
            u8(node->hostile);
            i32(node->tally);
            i32(node->word_b);
        }
    }

    void script(dynamic& d)
    {
        // Cleared first, so that the early return below leaves no pointer into an older script. A
        // size of 0 is followed by no bytecode and no positions.
        d.script = nullptr;
        d.move_pc = nullptr;
        d.script_pc2 = nullptr;
        d.script_blocks = nullptr;
        uint16_t size = 0;
        u16(size);
        d.script_size = static_cast<int16_t>(size);
        if (size == 0 || !save_check_count(in_, size, 1, "Save file Corrupt, invalid script size"))
            return;
        // One byte more than the stored size, for the end byte: a script of 20 bytes gets 21, with
        // the end byte at index 20.
        auto buffer = std::make_unique<uint8_t[]>(size + size_t{1});
        save_read_bytes(in_, {buffer.get(), size});
        buffer[size] = saved_read_script_end;
        d.script = buffer.get();
        // The three positions follow the bytecode in this order, and each is turned into a pointer
        // into the new buffer.
        d.move_pc = script_position(buffer.get(), size);
        d.script_pc2 = script_position(buffer.get(), size);
        d.script_blocks = script_position(buffer.get(), size);
        // Moving the owner does not move the bytes, so the pointers set above stay valid. The
        // object does not own them: context.scripts must outlive its use of the script.
        context_.scripts.push_back(std::move(buffer));
    }

    void anomaly(dynamic& d)
    {
        d.fx_timer = 0;
        // The anomaly is looked up at once instead of being queued, so the region's anomalies must
        // be loaded before its objects.
        save_read_anomaly_ref(in_, d.anomaly, context_.anomalies_of);
    }

    void known_regions(dynamic& d)
    {
        if (!counted_list(d.known_regions, d.n_known_regions, d.list_word_a, 2, "Save file Corrupt, invalid PZ count"))
            return;
        for (int i = 0; i < d.n_known_regions; ++i) {
            u16(d.known_regions[i]);
            // A cut image is excluded here so that it is reported through the return value and
            // does not end the program as corrupt.
            if (!in_.failed() && (d.known_regions[i] < 0 || d.known_regions[i] >= region_count))
                save_corrupt("Save file Corrupt, invalid region index");
        }
    }

    void order_list(dynamic& d)
    {
        if (!counted_list(d.order_list, d.list_word_b, d.list_word_c, saved_read_ref_bytes,
                          "Save file Corrupt, invalid PR count"))
            return;
        for (int i = 0; i < d.list_word_b; ++i)
            ref(d.order_list[i]);
    }

    void route_list(route_point*& points, int16_t& count, int16_t& index, const char* message)
    {
        if (!counted_list(points, count, index, saved_read_route_point_bytes, message))
            return;
        for (int i = 0; i < count; ++i) {
            vec(points[i].pos);
            i32(points[i].reach_id);
            u8(points[i].kind);
        }
    }

    void craft_record(dynamic& d)
    {
        // The old record goes first, so every early return below leaves a null record and kind 0,
        // which agree with each other.
        delete d.saved_record;
        d.saved_record = nullptr;
        d.saved_record_kind = 0;
        d.class_override = -1;
        if (saved_read_own_class_slot(d.slot))
            d.class_override = asset_class_index(asset_class_of_type(d.objdef_index));
        int32_t kind = 0;
        i32(kind);
        const size_t size = saved_craft_record_size(kind);
        // An object without a craft record, or with an unknown kind, has size 0: nothing after the
        // kind is read. Otherwise the size is tested before the buffer is made.
        if (size == 0 || !save_check_count(in_, static_cast<int32_t>(size), 1, "Save file Corrupt, invalid table kind"))
            return;
        std::vector<uint8_t> image(size);
        if (!save_read_bytes(in_, image))
            return;
        auto record = std::make_unique<saved_craft_record>();
        // The alternative must be chosen before decoding, because its type selects the decode that
        // matches the bytes.
        record->record = saved_read_craft_alternative(kind);
        std::visit([&](auto& held) { record_image::decode(held, image.data()); }, record->record);
        // Ownership passes to the object only after decoding, and the kind is set together with
        // it.
        d.saved_record = record.release();
        d.saved_record_kind = kind;
    }

    void parts(dynamic& d)
    {
        uint8_t switch_byte = 0;
        u8(switch_byte);
        // The flags come back before the part that follows, and the same byte says whether that
        // part holds an equipment record.
        saved_switch_restore(d, switch_byte);
        if (d.damage_skin >= 0 && d.status == STATUS_VANISHED && d.dormant_ms != 0)
            d.apply_damage_skin();
        d.fp_anim = -1;
        const bool has_items = (switch_byte & saved_switch_items) != 0;
        // A person has a part in the file with or without equipment; other objects have one only
        // when the items bit is set.
        if (d.is_person())
            person_part(d, has_items);
        else if (has_items)
            equipment_part(d);
        // Done last, so that whatever reading or equipping left in these fields is cleared too.
        clear_action_state(d);
    }

private:
    // A list's int16 count and the 16-bit word stored beside it: a negative count is corrupt, and
    // the object's array is replaced by one of that many entries. False when the rest of the image
    // cannot hold them.
    template <class T, class W>
    bool counted_list(T*& array, int16_t& count, W& word, size_t entry_bytes, const char* message)
    {
        int16_t stored = 0;
        // Both words are taken before any check. The array and count change together, and only
        // after the count has passed, so a refused list leaves the old pair matching.
        u16(stored);
        u16(word);
        if (stored < 0)
            save_corrupt(message);
        if (!save_check_count(in_, stored, entry_bytes, message))
            return false;
        saved_read_replace(array, stored > 0 ? save_alloc<T>(stored) : nullptr);
        count = stored;
        return true;
    }

    // The low 16 bits of a stored distance that is not negative, inside the bytecode or at its end
    // byte; -1 gives null.
    const uint8_t* script_position(const uint8_t* buffer, uint16_t size)
    {
        int32_t stored = -1;
        i32(stored);
        // A null position is stored as a negative value. A failed read gives 0, which would
        // otherwise point at the start of the script.
        if (in_.failed() || stored < 0)
            return nullptr;
        const auto distance = static_cast<int16_t>(stored & 0xFFFF);
        // For a script of 20 bytes, 20 is allowed and points at the end byte, while 21 is corrupt.
        // A low half of 0x8000 or more turns negative and is corrupt as well.
        if (distance < 0 || distance > size)
            save_corrupt("Save file Corrupt, invalid script position");
        return buffer + distance;
    }

    static std::variant<SC_CLASS, FC_CLASS, OC_CLASS> saved_read_craft_alternative(int kind)
    {
        switch (kind) {
        case SAVED_RECORD_SHUTTLE:
            return SC_CLASS{};
        case SAVED_RECORD_FIGHTER:
            return FC_CLASS{};
        default:
            return OC_CLASS{};
        }
    }

    // The record is there when the file says the person had equipment: a manager is made when
    // equipping made none, so the stream stays in step either way.
    void person_part(dynamic& d, bool has_items)
    {
        saved_person_rows_before(*this, d);
        // Equipping comes after the first rows and before the record, which is then loaded over
        // the equipment made here.
        d.fp_equip();
        if (has_items)
            equipment_record(d);
        // Tested after the record, so it sees the stance the manager ends up with and puts the
        // person itself into it.
        if (d.items != nullptr && d.items->stance() == saved_read_stance_swim)
            d.fp_set_stance(saved_read_stance_swim);
        saved_person_rows_after(*this, d);
    }

    // The kit the player's person left in this vehicle. It works on the player's crew record, as
    // the person did: the player record, saved with the game, holds the same counts as the stored
    // table. A kit that cannot be right is refused (the person is equipped afresh when he steps
    // out); its record is still read so the stream stays in step.
    void equipment_part(dynamic& d)
    {
        saved_read_kit kit;
        save_read_string(in_, kit.model_name);
        i32(kit.body_type);
        i32(kit.person_hull);
        for (int16_t& count : kit.inventory)
            u16(count);
        // Leaves before anything is changed, so a cut image touches neither the vehicle's kit nor
        // the person's slot.
        if (in_.failed())
            return;
        PERSON_CLASS* const player = crew_member(0);
        if (!saved_read_kit_usable(kit, player)) {
            // A throwaway manager takes in the record, which moves the stream on to the next row;
            // the vehicle keeps what it had.
            dvItemMgr refused;
            load_record(refused);
            return;
        }
        craft_slot& person = craft_slots[saved_own_person_slot];
        // A stored hull below zero is brought up to 0.
        person.hull = std::max(kit.person_hull, 0);
        // The old kit is dropped before the pointer to it is overwritten. Setup then comes before
        // the record, because a refused record leaves the manager as setup made it.
        d.drop_kit();
        d.items = new dvItemMgr;
        d.items->setup(player->inventory, true, kit.body_type, &person);
        if (!kit.model_name.empty())
            d.items->setBodyModel(new dvModel((kit.model_name + ".3d").c_str(), nullptr, false));
        load_record(*d.items);
    }

    void equipment_record(dynamic& d)
    {
        if (in_.failed())
            return;
        if (d.items == nullptr)
            d.items = new dvItemMgr;
        load_record(*d.items);
    }

    // A refused record leaves the manager with the equipment it was just set up with.
    void load_record(dvItemMgr& items)
    {
        // A corrupt result from an image that ran out is not fatal here: the failed reader makes
        // save_read_dynamic return false instead.
        if (item_record_load(in_.in, items) == item_record_result::corrupt && !in_.failed())
            save_corrupt("Save file Corrupt, invalid equipment record");
    }

    // A loaded person starts with no action under way.
    static void clear_action_state(dynamic& d)
    {
        d.fp_throw_ms = 0;
        d.fp_fuse_ms = 0;
        d.fp_word_c = 0;
        d.fp_timer_a = 0;
        d.pain_ms = 0;
        d.fp_action = 0;
        d.fp_gesture_ms = 0;
        d.fp_selected = -1;
        d.fp_byte_j = 0;
        d.fp_ride = 0;
        // The name is owned by the object and must come from new[]; deleting null does nothing.
        delete[] d.fp_weapon_name;
        d.fp_weapon_name = nullptr;
    }

    save_reader& in_;
    saved_object_context& context_;
};

// The header's fields; the group name and type index are kept for the checks after them.
struct saved_header_reader {
    explicit saved_header_reader(save_reader& reader) : in(reader) {}

    void group(const dynamic&) { save_read_string(in, group_name); }
    void type(const dynamic&) { save_read_uint16(in, type_index); }
    template <class T>
    void u8(T& field)
    {
        save_read_uint8(in, field);
    }
    void i32(int32_t& field) { save_read_int32(in, field); }
    void frame(frame3d& field) { save_read_frame3d(in, field); }
    void placement(dynamic& d) { save_read_placement(in, d); }

    save_reader& in;
    std::string group_name;
    uint16_t type_index = 0;
};

// After a load an object in transit is back inside its anomaly, and a cloak that was changing
// settles.
void saved_read_settle(dynamic& d)
{
    // The state is changed in the region's anomaly itself, so every object that refers to it sees
    // the new one.
    if (d.anomaly != nullptr) {
        if (d.anomaly->state == 2)
            d.anomaly->state = ANOMALY_IN_TRANSIT;
        else if (d.anomaly->state == 5)
            d.anomaly->state = ANOMALY_REMOVE;
    }
    d.cloak_after_load();
}

}  // namespace

bool save_read_object_header(save_reader& in, dynamic& object)
{
    saved_header_reader reader(in);
    saved_object_header_rows(reader, object);
    // Tested before the type, since a failed read leaves type index 0, which could pass as a real
    // type. The other fields may already be partly filled, so a false result means the object is
    // not usable.
    if (in.failed())
        return false;
    if (reader.type_index >= object_type_count)
        save_corrupt("Save file Corrupt, invalid object type");
    object.objdef_index = static_cast<int16_t>(reader.type_index);
    // An empty name stands for no group and is not looked up.
    object.model_group = reader.group_name.empty() ? nullptr : find_group(reader.group_name.c_str());
    object.group_member = nullptr;
    return true;
}

bool save_read_dynamic(save_reader& in, dynamic& object, saved_object_context& context)
{
    saved_object_reader reader(in, context);
    saved_object_rows(reader, object);
    uint8_t marker = 0;
    // This one test covers the whole record, because the rows above do not report their own
    // failures.
    if (!save_read_uint8(in, marker))
        return false;
    if (marker != saved_end_marker)
        save_corrupt("Save file Corrupt, invalid Dynamic end marker");
    // Reached only after a correct end marker. The object's references still wait for
    // save_resolve_fixups, so settling must not depend on them.
    saved_read_settle(object);
    return true;
}
