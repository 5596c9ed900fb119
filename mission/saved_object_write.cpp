/*
 * Turns a live game object into the bytes of a save, appended to one vector that the caller owns.
 * Two small visitors are handed to the shared row templates, one for the object header and one for
 * the long body; the templates set the order and the visitors decide how each value is stored.
 * Pointers go out as references, names, table positions or offsets. Lists carry a count in front,
 * except where the number follows from the object or went out earlier. The body can call back into
 * the person rows, and a marker byte closes it.
 */
#include "mission/saved_object.h"

#include <array>
#include <variant>

#include "ai/item_manager.h"
#include "ai/item_record.h"
#include "core/class_registry.h"
#include "core/item_defs.h"
#include "mission/save_primitives.h"
#include "mission/saved_object_parts.h"
#include "mission/saved_object_rows.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "world/object_groups.h"
#include "ship/craft_records.h"
#include "ship/image_fields.h"
#include "world/attachments.h"
#include "world/relations.h"

namespace {

// Has the member functions that saved_object_rows calls. The template binds them by name, so a
// renamed or missing one fails to compile. The output vector is its only state, and bytes go out
// in call order.
class saved_object_writer {
public:
    explicit saved_object_writer(std::vector<uint8_t>& out) : out_(out) {}

    // The cast keeps the low eight bits, so bools and small enums fit as they are, -1 is stored as
    // 255 and 300 would become 44.
    template <class T>
    void u8(T value)
    {
        save_write_uint8(out_, static_cast<uint8_t>(value));
    }
    template <class T>
    void u16(T value)
    {
        save_write_uint16(out_, static_cast<uint16_t>(value));
    }
    template <class T>
    void i32(T value)
    {
        save_write_int32(out_, static_cast<int32_t>(value));
    }
    // Takes the member only so that the row can name it; the fixed value is what reaches the file.
    void i32_as(int32_t member, int32_t stored)
    {
        (void)member;
        i32(stored);
    }
    void f32(float value) { save_write_float32(out_, value); }
    void vec(const vec3d& value) { save_write_vec3d(out_, value); }
    void ref(const dynamic* object) { save_write_object_ref(out_, object); }
    void region_ref(const region* where) { save_write_region_ref(out_, where); }
    void string(const char* text) { save_write_string(out_, text); }
    void reserved(size_t bytes) { out_.insert(out_.end(), bytes, uint8_t{0}); }

    // Pointer subtraction gives the element number, which holds only while class_ref points into
    // class_table: its fourth entry gives 3.
    void class_index(const dynamic& d) { i32(d.class_ref != nullptr ? d.class_ref - class_table : -1); }

    void contacts(const dynamic& d)
    {
        // A missing list counts as empty whatever n_contacts says, so the loop does not touch a
        // null array.
        const int count = d.contacts != nullptr ? d.n_contacts : 0;
        u8(count);
        for (int i = 0; i < count; ++i)
            ref(d.contacts[i]);
    }

    void owner_ref(const dynamic& d) { ref(static_cast<const dynamic*>(d.attached_owner)); }

    // Entries without an object are left out.
    void attached(const dynamic& d)
    {
        // The list is walked once to count and once to write. Both walks have to skip the same
        // nodes, or the count would not match the entries behind it.
        int32_t count = 0;
        for (const attach_node* node = d.attached; node != nullptr; node = node->next)
            count += node->object != nullptr ? 1 : 0;
        i32(count);
        for (const attach_node* node = d.attached; node != nullptr; node = node->next) {
            if (node->object == nullptr)
                continue;
            ref(node->object);
            vec(node->offset);
        }
    }

    void order_params(const dynamic& d)
    {
        // Two 16-bit values share one word, order_param in the low half. The casts to uint16_t
        // come first so that a negative low half does not spread its sign over the upper one: -1
        // and 2 give 0x0002FFFF.
        i32(static_cast<uint16_t>(d.order_param) | static_cast<uint32_t>(static_cast<uint16_t>(d.order_param2)) << 16);
    }

    void type_again(const dynamic& d) { u16(d.objdef_index); }

    void strength(const dynamic& d)
    {
        i32(d.jump_recharge);
        i32(d.gun_charge);
        i32(d.shield);
        i32(d.shield_max);
        i32(d.hull);
        i32(d.hull_max);
    }

    void fighter_bays(const dynamic& d)
    {
        // The launch point slots come first and without a count, since their number is worked out
        // from the object; the bay entries behind them carry one.
        const int launch_points = saved_bay_launch_points(d);
        for (int i = 0; i < launch_points; ++i)
            u16(d.bay_craft[i]);
        const int count = d.bays != nullptr ? d.n_fighters : 0;
        u16(count);
        for (int i = 0; i < count; ++i) {
            const bay_entry& bay = d.bays[i];
            u16(bay.state);
            ref(bay.craft);
            u8(bay.flag);
            i32(bay.word);
        }
    }

    void tubes(const dynamic& d)
    {
        for (int i = 0; i < saved_tube_count(d); ++i) {
            i32(d.tubes[i].acquire_ms);
            i32(d.tubes[i].reload_ms);
            ref(d.tubes[i].target);
        }
    }

    void missiles(const dynamic& d)
    {
        const int count = d.missile_load != nullptr ? d.n_missile_kinds : 0;
        u16(count);
        // Written even when there is no load, so both words are there for any object and only the
        // pairs vary.
        u16(d.missile_capacity);
        for (int i = 0; i < count; ++i)
            save_write_pair(out_, d.missile_load[i].type, d.missile_load[i].count);
    }

    void turrets(const dynamic& d)
    {
        for (int i = 0; i < saved_turret_count(d); ++i) {
            save_write_frame3d(out_, d.turrets[i].frame);
            i32(d.turrets[i].wait_ms);
            ref(d.turrets[i].target);
        }
    }

    // The count went out in front of the links; a list that is missing gives empty entries.
    void cargo(const dynamic& d)
    {
        for (int i = 0; i < d.n_cargo; ++i) {
            const cargo_entry entry = d.cargo != nullptr ? d.cargo[i] : cargo_entry{};
            save_write_pair(out_, entry.item, entry.count);
        }
    }

    void relations(const dynamic& d)
    {
        uint16_t count = 0;
        for (const relation_node* node = d.relations; node != nullptr; node = node->next)
            ++count;
        u16(count);
        for (const relation_node* node = d.relations; node != nullptr; node = node->next) {
            ref(node->other);
            u8(node->hostile);
            i32(node->tally);
            i32(node->word_b);
        }
    }

    void script(const dynamic& d)
    {
        const int size = d.script != nullptr ? static_cast<uint16_t>(d.script_size) : 0;
        u16(size);
        // An empty script ends here: the bytes and the three positions are present only after a
        // size above zero.
        if (size == 0)
            return;
        save_write_bytes(out_, {d.script, static_cast<size_t>(size)});
        // Pointers into the script become distances from its start: one at the thirteenth byte is
        // stored as 12, a null one as -1. The order of the three is part of the layout.
        for (const uint8_t* at : {d.move_pc, d.script_pc2, d.script_blocks})
            i32(at != nullptr ? at - d.script : -1);
    }

    void anomaly(const dynamic& d) { save_write_anomaly_ref(out_, d.anomaly); }

    void known_regions(const dynamic& d)
    {
        const int count = d.known_regions != nullptr ? d.n_known_regions : 0;
        u16(count);
        u16(d.list_word_a);
        for (int i = 0; i < count; ++i)
            u16(d.known_regions[i]);
    }

    void order_list(const dynamic& d)
    {
        const int count = d.order_list != nullptr ? d.list_word_b : 0;
        u16(count);
        u16(d.list_word_c);
        for (int i = 0; i < count; ++i)
            ref(d.order_list[i]);
    }

    void route_list(const route_point* points, int16_t count, int16_t index, const char* message)
    {
        (void)message;
        // Without points the count is 0, but the index still goes out as it stands.
        const int stored = points != nullptr ? count : 0;
        u16(stored);
        u16(index);
        for (int i = 0; i < stored; ++i) {
            vec(points[i].pos);
            i32(points[i].reach_id);
            u8(points[i].kind);
        }
    }

    void craft_record(const dynamic& d)
    {
        const int kind = d.saved_record != nullptr ? d.saved_record_kind : 0;
        const size_t size = saved_craft_record_size(kind);
        // A kind without a size is stored as 0, the same as having no record, so a nonzero kind in
        // the file has a record image behind it.
        i32(size != 0 ? kind : 0);
        if (size == 0)
            return;
        // The position is noted before the vector grows and data() is asked for afterwards,
        // because resize may move the storage. The visit picks the encode for the record type
        // held, which fills the new bytes in place, so the size for the kind has to agree with
        // that type.
        const size_t at = out_.size();
        out_.resize(at + size);
        std::visit([&](const auto& record) { record_image::encode(record, out_.data() + at); }, d.saved_record->record);
    }

    void parts(const dynamic& d)
    {
        // This byte goes out for every object. A person then gets both halves of its rows, with
        // the item record between them if it has one. Other objects get the equipment part if they
        // have items, and nothing more if they do not.
        u8(saved_switch_byte(d));
        if (d.is_person()) {
            saved_person_rows_before(*this, d);
            if (d.items != nullptr)
                item_record_save(out_, *d.items);
            saved_person_rows_after(*this, d);
        } else if (d.items != nullptr) {
            equipment_part(d);
        }
    }

private:
    // The kit the player's person left in this vehicle: the body it is drawn on, its body type,
    // the person's armour (the person is out of the world meanwhile) and the inventory it works on.
    void equipment_part(const dynamic& d)
    {
        const dvItemMgr& items = *d.items;
        const dvModel* const body = items.bodyModel();
        string(body != nullptr ? body->name.c_str() : nullptr);
        i32(items.bodyType());
        i32(craft_slots[saved_own_person_slot].hull);
        inventory_table(items.inventory());
        item_record_save(out_, items);
    }

    void inventory_table(const int16_t* inventory)
    {
        // Writes item_def_count entries either way, zeros when there is no inventory, so the table
        // needs no count in front.
        for (int id = 0; id < item_def_count; ++id)
            u16(inventory != nullptr ? inventory[id] : 0);
    }

    // Borrowed, not owned: the vector has to outlive the writer.
    std::vector<uint8_t>& out_;
};

// The header's own visitor, with just the calls that saved_object_header_rows makes.
struct saved_header_writer {
    void group(const dynamic& d) { save_write_string(out, d.model_group != nullptr ? d.model_group->file_name : nullptr); }
    void type(const dynamic& d) { save_write_uint16(out, static_cast<uint16_t>(d.objdef_index)); }
    template <class T>
    void u8(T value)
    {
        save_write_uint8(out, static_cast<uint8_t>(value));
    }
    void i32(int32_t value) { save_write_int32(out, value); }
    void frame(const frame3d& value) { save_write_frame3d(out, value); }
    void placement(const dynamic& d) { save_write_placement(out, d); }

    std::vector<uint8_t>& out;
};

}  // namespace

// Writes the header alone, with no end marker; the body is a call of its own.
void save_write_object_header(std::vector<uint8_t>& out, const dynamic& object)
{
    saved_header_writer writer{out};
    saved_object_header_rows(writer, object);
}

// Writes the body only. The marker has to stay last, behind the final reserved bytes.
void save_write_dynamic(std::vector<uint8_t>& out, const dynamic& object)
{
    saved_object_writer writer(out);
    saved_object_rows(writer, object);
    save_write_uint8(out, saved_end_marker);
}
