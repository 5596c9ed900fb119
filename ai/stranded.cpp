/*
 * Tells whether an object is stuck where it is: disabled, sunk and beached ones are, while those
 * afloat or on the seabed are stuck unless their type is built for it.
 */
#include <cstdint>

#include "core/object_types.h"
#include "objects/dynamic.h"

namespace {

// objdef.flags: built to float; submersible.
constexpr int32_t stranded_floats = 0x80000;
constexpr int32_t stranded_submersible = 0x10;

// Without a type record no flag counts as set.
bool stranded_type_has(const dynamic& object, int32_t flag)
{
    const ::objdef* const type = object.type_record();
    return type != nullptr && (type->flags & flag) != 0;
}

}  // namespace

bool dynamic::stranded_in_mode() const
{
    if (disabled != 0 || move_mode == MOVE_SUNK || move_mode == MOVE_BEACHED)
        return true;
    if (move_mode == MOVE_FLOATING)
        return !stranded_type_has(*this, stranded_floats);
    if (move_mode == MOVE_ON_SEABED)
        return !stranded_type_has(*this, stranded_submersible);
    return false;
}
