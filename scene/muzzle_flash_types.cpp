/*
 * Reads a type's muzzle-flash settings from the variables of its class. The getters differ in the
 * tag they pass to the one shared lookup and in the default they use when it finds nothing.
 */
#include "scene/muzzle_flash_types.h"

#include <optional>

#include "core/class_registry.h"

namespace {

constexpr int class_var_flash_kind = 30;
constexpr int class_var_gun_flash_scale = 31;
constexpr int class_var_turret_flash_scale = 32;
// The scales are stored in hundredths.
constexpr float flash_scale_unit = 0.01f;

std::optional<int> flash_class_number(int type, int tag)
{
    const class_var* const var = class_find_var(class_find_by_index(type), tag);
    if (var == nullptr)
        return std::nullopt;
    // The stored type decides which payload member is read; a variable that is neither integer
    // type counts as missing.
    if (var->value.type == CLASS_VALUE_INT16)
        return var->value.payload.int16;
    if (var->value.type == CLASS_VALUE_INT32)
        return var->value.payload.int32;
    return std::nullopt;
}

float flash_scale(int type, int tag)
{
    const std::optional<int> hundredths = flash_class_number(type, tag);
    // A stored 150 gives 1.5. A stored 0 gives 0.0 and not the default, which applies only when no
    // number is found.
    return hundredths ? static_cast<float>(*hundredths) * flash_scale_unit : 1.0f;
}

}  // namespace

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
