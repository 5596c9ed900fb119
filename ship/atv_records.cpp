/*
 * Returns pointers into the player record, which keeps ownership of them.
 */
#include "ship/atv_records.h"

#include "ship/gamer.h"

TEAM_CLASS* atv_record_at(int unit)
{
    if (gamer == nullptr || unit < 0 || unit >= atv_unit_count)
        return nullptr;
    return &gamer->teams[unit];
}
