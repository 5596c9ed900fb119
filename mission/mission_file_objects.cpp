#include "mission/mission_file_objects.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/class_registry.h"
#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/table_codec.h"
#include "mission/mission_file.h"
#include "mission/script_bytecode.h"
#include "model/model_registry.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "objects/object_names.h"
#include "world/object_groups.h"

namespace {

// A script longer than this does not fit the object's signed 16-bit size.
constexpr size_t mission_script_limit = 32767;

// The bytecode of every mission object; objects only point into it.
std::vector<std::unique_ptr<uint8_t[]>> mission_scripts;

struct mission_object_record {
    uint16_t script_id = 0;
    int32_t class_ref = 0;                         // 1 + class index; 0 or less: none
    std::array<std::unique_ptr<char[]>, 5> texts;  // model, pilot, label, then the two names
    int8_t shield_percent = 0;
    int8_t hull_percent = 0;
    std::array<uint8_t, 4> levels{};
    uint8_t cloaked = 0;
    uint16_t type = 0;
    uint8_t race = 0;
    uint8_t side = 0;
    std::span<const uint8_t> code;
};

// dynamic::init needs a class whose concrete index is the type; a file may name any number.
bool mission_type_has_class(int type)
{
    if (type >= object_type_count)
        return false;
    for (int i = 0; i < class_count; ++i) {
        if (class_table[i].concrete_index == type)
            return true;
    }
    return false;
}

// One record; false (with the reason) when it runs past the section or names what does not exist.
bool mission_read_record(table_cursor& in, mission_object_record& record, const char*& why)
{
    record.script_id = read_u16(in);
    record.class_ref = read_i32(in);
    for (auto& text : record.texts)
        text.reset(script_read_string(in));
    record.shield_percent = static_cast<int8_t>(read_u8(in));
    record.hull_percent = static_cast<int8_t>(read_u8(in));
    for (uint8_t& level : record.levels)
        level = read_u8(in);
    record.cloaked = read_u8(in);
    record.type = read_u16(in);
    record.race = read_u8(in);
    record.side = read_u8(in);
    read_u8(in);
    const uint16_t length = read_u16(in);
    const uint8_t* const code = read_bytes(in, length);
    why = "object record past the end of the file";
    if (in.failed)
        return false;
    record.code = {code, length};
    why = "script longer than an object holds";
    if (length > mission_script_limit)
        return false;
    why = "object of a type without a class";
    if (!mission_type_has_class(record.type))
        return false;
    why = "class reference outside the class table";
    return record.class_ref <= class_count;
}

// Every record of the section, or false when one is damaged.
bool mission_read_section(table_cursor& in, std::vector<mission_object_record>& records, const char*& why)
{
    const uint16_t count = read_u16(in);
    why = "object count past the end of the file";
    if (in.failed)
        return false;
    records.resize(count);
    for (mission_object_record& record : records) {
        if (!mission_read_record(in, record, why))
            return false;
    }
    return true;
}

// The bytecode with the end byte after it, kept with the mission.
const uint8_t* mission_keep_script(std::span<const uint8_t> code)
{
    auto buffer = std::make_unique<uint8_t[]>(code.size() + 1);
    if (!code.empty())
        std::memcpy(buffer.get(), code.data(), code.size());
    buffer[code.size()] = SCRIPT_END;
    mission_scripts.push_back(std::move(buffer));
    return mission_scripts.back().get();
}

// An object whose model file the data lacks would have no size to fly or collide with: it is
// refused with a logged line.
bool mission_refuses_modelless(const dynamic& object, const mission_object_record& record)
{
    const char* const model = object.model_group != nullptr ? object.model_group->file_name : nullptr;
    if (!model_file_missing(model))
        return false;
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Mission object %d refused: model %s missing\n", record.script_id, model);
    return true;
}

// False when the object was refused.
bool mission_create_object(region& where, mission_object_record& record)
{
    dynamic* const object = dynamic_allocate();
    object->init(&where, record.type, nullptr, false);
    if (mission_refuses_modelless(*object, record)) {
        object->free_parts(false);
        dynamic_release(object);
        return false;
    }
    if (record.class_ref > 0)
        object->class_ref = &class_table[record.class_ref - 1];
    object->race = record.race;
    object->side = record.side;
    object->set_script_ids(static_cast<int16_t>(record.script_id), 0);
    object->model_name = record.texts[0].release();
    object->pilot_name = record.texts[1].release();
    object->label_name = record.texts[2].release();
    object->name_c = record.texts[3].release();
    object->name_d = record.texts[4].release();
    object->script = mission_keep_script(record.code);
    object->script_size = static_cast<int16_t>(record.code.size());
    object->shield = muldiv(object->shield_max, record.shield_percent, 100);
    object->hull = muldiv(object->hull_max, record.hull_percent, 100);
    object->level_a = record.levels[0];
    object->level_b = record.levels[1];
    object->health = record.levels[2];
    object->level_c = record.levels[3];
    object->ai_flags = record.cloaked != 0 ? 1 : 0;
    if (record.cloaked != 0)
        object->cloak_complete();
    if (objdef_is_person(*object->objdef))
        object->fp_equip();
    where.insert_object(object, nullptr);
    if (debug_log != nullptr && debug_level > 0)
        std::fprintf(debug_log, "Mission object %d %s loaded in %s\n", record.script_id, object_display_name(object),
                     where.name != nullptr ? where.name : "");
    return true;
}

}  // namespace

bool region_has_script_id(const region& where, int id)
{
    for (const dynamic* o = where.objects; o != nullptr; o = o->next) {
        if (static_cast<uint16_t>(o->get_script_id()) == static_cast<uint16_t>(id))
            return true;
    }
    return false;
}

int mission_objects_load_image(std::span<const uint8_t> image, const char* file_name, region& where)
{
    const size_t slot = MISSION_REGION_SLOTS + 4 * static_cast<size_t>(where.index);
    // A region added to the world after the mission was written has no slot, and no objects.
    if (where.index >= 0 && slot < image.size() && slot + 4 > mission_region_slots_end(image))
        return 0;
    table_cursor at(image);
    read_bytes(at, slot);
    const int32_t offset = read_i32(at);
    if (at.failed || where.index < 0) {
        mission_file_refused(file_name, "region slot past the end of the file");
        return -1;
    }
    if (offset == 0)
        return 0;
    table_cursor in = mission_section(image, slot);
    std::vector<mission_object_record> records;
    const char* why = "object section past the end of the file";
    if (in.failed || !mission_read_section(in, records, why)) {
        mission_file_refused(file_name, why);
        return -1;
    }
    int created = 0;
    for (mission_object_record& record : records) {
        if (region_has_script_id(where, record.script_id))
            continue;
        if (mission_create_object(where, record))
            ++created;
    }
    return created;
}

void script_load_region_objects(region* where)
{
    if (where == nullptr)
        return;
    const auto image = mission_file_read(".MIS", "SCRIPT_BAD_MISSION");
    if (!image)
        return;
    char name[64];
    mission_file_name(name, sizeof name, ".MIS");
    mission_objects_load_image(*image, name, *where);
}

void mission_scripts_free()
{
    mission_scripts.clear();
}
