#include "core/object_types.h"
#include "objects/dynamic.h"

bool dynamic::is_station() const
{
    return objdef != nullptr && objdef->type == OBJTYPE_STATION;
}

void dynamic::dock(dynamic* other)
{
    (void)other;
}

bool dynamic::check_tow_docking(dynamic* goal)
{
    (void)goal;
    return true;
}

bool dynamic::tow_is_recovery(const dynamic* towed, const dynamic* goal) const
{
    (void)towed;
    (void)goal;
    return false;
}
