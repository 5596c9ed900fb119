#include "ship/atv_records.h"

namespace {

// TODO(stand-in): the player record does not hold its ground-unit records yet; these zeroed
// records stand in for them.
uint8_t atv_record_store[atv_unit_count][atv_record_size];

}  // namespace

uint8_t* atv_record_at(int unit)
{
    if (unit < 0 || unit >= atv_unit_count)
        return nullptr;
    return atv_record_store[unit];
}
