/*
 * Answers how the shots of an object type look, from two sources: numbers held in the type's
 * class, and a picture name taken from the tags of its model. The class numbers are looked up at
 * each call, while the names are kept in a table indexed by type. A lookup that finds nothing ends
 * in a default or null.
 */
#include "objects/muzzle_flash_types.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/class_registry.h"
#include "core/object_types.h"
#include "model/dv_model.h"
#include "model/model_tag.h"
#include "world/object_groups.h"

namespace {

constexpr int class_var_flash_kind = 30;
constexpr int class_var_gun_flash_scale = 31;
constexpr int class_var_turret_flash_scale = 32;
// The scales are stored in hundredths.
constexpr float flash_scale_unit = 0.01f;

// Reads 16-bit and 32-bit integers only; a variable of another kind counts as missing, so the
// caller's default applies.
std::optional<int> flash_class_number(int type, int tag)
{
    const class_var* const var = class_find_var(class_find_by_index(type), tag);
    if (var == nullptr)
        return std::nullopt;
    if (var->value.type == CLASS_VALUE_INT16)
        return var->value.payload.int16;
    if (var->value.type == CLASS_VALUE_INT32)
        return var->value.payload.int32;
    return std::nullopt;
}

float flash_scale(int type, int tag)
{
    const std::optional<int> hundredths = flash_class_number(type, tag);
    // A stored 150 gives 1.5; a stored 0 gives 0.0, not the default.
    return hundredths ? static_cast<float>(*hundredths) * flash_scale_unit : 1.0f;
}

// A type's projectile picture as read; `def` tells which table it was read for.
struct SingleFrameName {
    const objdef* def = nullptr;
    char name[sizeof(ModelTag::frameName) + 4] = {};
};

void read_single_frame_name(int type, SingleFrameName& entry)
{
    const char* const file = object_type_files != nullptr ? object_type_files[type].model_file : nullptr;
    const object_group* const group = file != nullptr ? find_group(file) : nullptr;
    const dvModel* const model = group != nullptr ? group->model : nullptr;
    if (model == nullptr)
        return;
    for (const ModelTag* tag = model->tags; tag != nullptr; tag = tag->next) {
        // There is no break, so a later tag overwrites an earlier one. The precision caps the read
        // at 39 characters, 43 with the suffix.
        if (tag->kind == TAG_SINGLEFRAME)
            std::snprintf(entry.name, sizeof entry.name, "%.39s.tga", tag->frameName);
    }
    for (char& c : entry.name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

const char* objdef_single_frame_texture(const objdef& def, int type)
{
    if (type < 0 || type >= object_type_count)
        return nullptr;
    static std::vector<SingleFrameName> names;
    // Returned names point into this table, so they stop being valid when object_type_count
    // changes or the same type is asked for with another def.
    if (names.size() != static_cast<size_t>(object_type_count))
        names.assign(static_cast<size_t>(object_type_count), {});
    SingleFrameName& entry = names[static_cast<size_t>(type)];
    // A type without a name is read again: its model may not have been loaded the last time.
    if (entry.def != &def || entry.name[0] == '\0') {
        entry = {};
        entry.def = &def;
        read_single_frame_name(type, entry);
    }
    return entry.name[0] != '\0' ? entry.name : nullptr;
}

int objdef_flash_kind(int type)
{
    return flash_class_number(type, class_var_flash_kind).value_or(0);
}

float objdef_gun_flash_scale(int type)
{
    return flash_scale(type, class_var_gun_flash_scale);
}

float objdef_turret_flash_scale(int type)
{
    return flash_scale(type, class_var_turret_flash_scale);
}
